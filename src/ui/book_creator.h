#pragma once

#include <string>

#include <QObject>

#include "compile/target.h"
#include "handles.h"
#include "script_check.h"

namespace qm {

class Hints;
class SettingsPanel;
class WindowState;

/// The book creator's text area (GroupBox3): the source and the script views, "formátuj", the source
/// backup, "Bez diakritiky", the preview and the server check of the book's script. Its settings and
/// item fields are the settings panel's.
class BookCreator : public QObject {
    Q_OBJECT
public:
    BookCreator(WindowState& state, const BookHandles& ui, const TextViews& views, const CheckHandles& check,
                const SettingsPanel& settings, Hints& hints, QObject* parent = nullptr);

    ScriptCheck& check() { return m_check; }
    /// Replaces the source text (a book loaded back, a new book).
    void setSource(const std::string& text);

public slots:
    void open();            // with the settings panel
    void close();           // with the settings panel
    void format();          // "formátuj"
    void askToKeepSource(); // "Uschovej"
    void keepSource();      // "OK" of the backup question
    void closeQuestion();   // "Zpět" of the backup question
    void restoreSource();   // "Obnov"
    void stripDiacritics(); // "Bez diakritiky" of the book text
    void enableFormat();    // the settings were saved, or a book was loaded
    void checkSource();     // after confirmed settings: a source too short to format is refused
    void hideForSaving();   // the save panel opens in its place
    void showAfterSaving(); // and closes
    void showTextPage();    // the "Text" page, as a loaded book opens

signals:
    /// Before a run: the panels over the text area close.
    void formatting();
    /// The settings do not allow a run: the settings panel is shown.
    void settingsNeeded();
    /// A script was made: it can be saved from now on.
    void scriptMade();
    /// The source is too short to format, found after the settings were confirmed.
    void sourceMissing();

private:
    void followTarget(Target before, Target after);
    void preview(std::string_view script);

    WindowState& m_state;
    BookHandles m_ui;
    Memo* m_source; // Memo1
    Memo* m_script; // Memo2
    const SettingsPanel& m_settings;
    ScriptCheck m_check;
};

} // namespace qm
