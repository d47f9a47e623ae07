#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "handles.h"
#include "store/property_library.h"

class QKeyEvent;
class QLineEdit;

namespace qm {

class WindowState;

/// The custom properties panel (Panel4): the thirteen property rows and the editor of the property
/// library. Its hidden copy Panel13 is bound to the same actions, which act on Panel4's controls.
class PropertiesPanel : public QObject {
    Q_OBJECT
public:
    PropertiesPanel(WindowState& state, const PropertiesHandles& ui, const PropertiesHandles& copy,
                    QObject* parent = nullptr);

    /// Creation step: loads the property library into the editor and the thirteen rows.
    void loadLibraryAtStart();
    /// Creation step: ticks "Pouze vložit", greys and disables the editor list.
    void setInsertMode();

    /// One line (key text + value text) per ticked row, in row order (Windows-1250).
    std::vector<std::string> rowLines() const;
    /// The value field of row `row` (from 0); the book settings keep the first five.
    std::string rowValue(std::size_t row) const;
    void setRowValue(std::size_t row, const std::string& cp1250);
    /// Ticks one row per line whose key the library knows; returns the lines it does not know.
    std::vector<std::string> loadRows(const std::vector<std::string>& lines);

    /// A key pressed anywhere in the window, before it acts on its field; it is never swallowed.
    void keyPressed(QObject* watched, QKeyEvent* event);

public slots:
    void open();              // "vlastní vlastnosti"
    void close();             // "Zavři"; the question keeps its own flag
    void closeWithQuestion(); // the panel and the wipe question, when the book creator formats or saves
    void switchEditorMode();  // "Pouze vložit" switches the editor between insert and edit mode
    void showEditorChoice();  // the user changed the editor list: its text goes to the editor field
    void saveKey();           // "Uložit" of the editor
    void deleteKey();         // "Vymazat"
    void askDeleteAll();      // "Vymazat vše" asks first
    void deleteAll();         // "ano": empties the library
    void closeQuestion();     // "ne" (also Esc)
    void saveRows();          // "Uložit" of the rows

private:
    void editorKey(int key);
    void checkRowValue(QLineEdit* edit);
    void fillLibraryControls(const LibraryControls& controls);
    bool editLibrary(bool saveEntry, bool deleteEntry, bool deleteAll);
    bool libraryWriteRefused();

    WindowState& m_state;
    PropertiesHandles m_ui;
    PropertiesHandles m_copy; // Panel13
    PropertyLibrary m_library;
    QString m_loadError; ///< why the library could not be read at start; every write is refused then
};

} // namespace qm
