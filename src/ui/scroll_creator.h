#pragma once

#include <QObject>

#include "compile/target.h"
#include "handles.h"
#include "script_check.h"

class QTabWidget;

namespace qm {

class Hints;
class PropertiesPanel;
class WindowState;
struct LoadedScroll;

/// The scroll creator: its settings (Panel10) and its text area (Panel11), the scroll script and its
/// server check. The property rows are the book creator's properties panel's.
class ScrollCreator : public QObject {
    Q_OBJECT
public:
    ScrollCreator(WindowState& state, const ScrollHandles& ui, const TextViews& views, const CheckHandles& check,
                  const PropertiesPanel& properties, Hints& hints, QObject* parent = nullptr);

    ScriptCheck& check() { return m_check; }
    /// A scroll read back from a file into the text and the fields; the lines of its property rows are
    /// the properties panel's to load.
    void showLoaded(const LoadedScroll& scroll);
    void showTextPage(); // the "Text" page, as a loaded scroll opens

public slots:
    void open();            // "Vytvoř Svitek"
    void close();           // "Zpět"
    void confirm();         // "Potvrdit nast.."
    void format();          // "Formátovat"
    void stripDiacritics(); // "Bez diakritiky" of the scroll text

signals:
    void titleChanged(const QString& title);
    /// A script was made: it can be saved from now on.
    void scriptMade();

private:
    void followTarget(Target before, Target after);

    WindowState& m_state;
    ScrollHandles m_ui;
    Memo* m_text;   // Memo3
    Memo* m_script; // Memo4
    QTabWidget* m_notebook;
    const PropertiesPanel& m_properties;
    ScriptCheck m_check;
};

} // namespace qm
