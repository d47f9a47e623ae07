#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>

namespace qm {

class BookCreator;
class PropertiesPanel;
class ScrollCreator;
class SettingsPanel;
class WindowState;
struct LoadedBook;
struct LoadedScroll;
struct ScriptEntry;

/// Loading a book or scroll back from a script file into its creator ("Načíst knihu" on the save
/// panel, and a double click on the library page). Nothing is written until the user saves.
class ScriptLoader : public QObject {
    Q_OBJECT
public:
    ScriptLoader(WindowState& state, BookCreator& book, SettingsPanel& settings, ScrollCreator& scroll,
                 PropertiesPanel& properties, QObject* parent = nullptr);

    /// A script file's text as the creators' views hold it for the target.
    std::string textForLoading(std::string text, bool utf8) const;
    /// Loads `entry` of the script `text` into its creator.
    void loadEntry(std::string_view text, const ScriptEntry& entry);

public slots:
    /// A book or scroll of the file at `path`; the user picks one when it holds several.
    void loadFile(const QString& path);

signals:
    /// A book is in the book creator's fields: the creator shows again.
    void bookLoaded();
    /// A scroll is in the scroll creator's: it opens in place of the book creator.
    void scrollLoaded();

private:
    void loadBook(const LoadedBook& book);
    void loadScroll(const LoadedScroll& scroll);

    WindowState& m_state;
    BookCreator& m_book;
    SettingsPanel& m_settings;
    ScrollCreator& m_scroll;
    PropertiesPanel& m_properties;
};

} // namespace qm
