#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "handles.h"
#include "server/library.h"
#include "store/result.h"

class QAction;
class QMenu;
class QThread;

namespace qm {

class LibraryTableModel;
class SavePanel;
class ScriptLoader;
class LibraryMender;
class SettingsPanel;
class WindowState;

/// The "Knihovna" (library) page: every book and scroll of a server's script files in one table, read
/// on a worker thread so that a large library never holds the window up.
class LibraryPage : public QObject {
    Q_OBJECT
public:
    LibraryPage(WindowState& state, const LibraryHandles& ui, ScriptLoader& loader, SavePanel& save,
                const SettingsPanel& settings, QObject* parent = nullptr);
    /// Waits for the workers still reading: they hold this page.
    ~LibraryPage() override;

    /// Reads the library of `folder` on a worker thread into the table; a reading under way is
    /// cancelled. The folder is remembered for the next start.
    void openLibrary(const QString& folder);
    /// Opens the book or scroll shown in the table's `row` in its creator, as "Načíst knihu" does, with
    /// the save lists on its file, so that saving offers to replace it there.
    void openEntry(int row);
    const LibraryTableModel& model() const { return *m_model; }
    /// True while a reading started by openLibrary has not handed its result over.
    bool reading() const { return m_cancel != nullptr; }
    /// Replaces how the worker reads a library (readLibrary); tests hold a reading up with it.
    using Reader = std::function<std::optional<Library>(const std::filesystem::path&, const LibraryReadOptions&)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }

public slots:
    void open();          // "Knihovna" on the main menu: the page, the remembered folder read anew
    void close();         // "Zpět"
    void chooseFolder();  // "Vybrat složku.."
    void folderEntered(); // Enter in the folder field: the folder typed there
    void newBook();       // "Nová kniha": the book creator with the library's next free name
    // The changes: each one shows what it will write where, asks, writes, and reads the library anew.
    void renameEntry();    // "Přejmenovat…" on a row's menu
    void moveEntry();      // "Přesunout do souboru…"
    void retitleEntry();   // "Změnit název a autora…"
    void renumberSeries(); // "Přečíslovat řadu…": the gaps of the row's series closed
    void removeHidden();   // "Odstranit skryté kopie"
    void undo();           // "Vrátit poslední změnu": the files of the last change as they were before it

signals:
    void opened();
    void closed();
    void titleChanged(const QString& title);
    /// "Nová kniha": an empty book named `scriptName` in the book creator.
    void newBookRequested(const QString& scriptName);

private:
    /// A file a change touched: its bytes before (none: the change made it) and after the change.
    struct TouchedFile {
        std::filesystem::path path;
        std::optional<std::string> before;
        std::optional<std::string> after;
    };
    using Change = std::function<Result(LibraryMender&)>;
    /// Runs `change` as a dry run, asks with its plan, then runs it, keeping the bytes of the files the
    /// plan names for undo, and reads the library anew. `nothingToDo`: the message when the plan writes
    /// nothing (none: such a change is not offered).
    void runChange(const std::shared_ptr<const Library>& library, const Change& change,
                   const QString& nothingToDo = {});
    /// The entry of the table's current row, with a message when there is none.
    const LibraryEntry* currentEntry();
    void showRowMenu(const QPoint& at);
    void offerToFinishMove(const std::filesystem::path& root);
    void progress(quint64 run, int percent);
    void read(quint64 run, std::shared_ptr<const Library> library);
    void cancelReading();
    void showStatus();

    WindowState& m_state;
    LibraryHandles m_ui;
    ScriptLoader& m_loader;
    SavePanel& m_save;
    const SettingsPanel& m_settings;
    LibraryTableModel* m_model = nullptr;
    Reader m_reader;
    std::shared_ptr<std::atomic<bool>> m_cancel; ///< the reading under way's; null when none
    quint64 m_run = 0;                           ///< the number of the last reading started
    std::vector<QPointer<QThread>> m_threads;
    QMenu* m_rowMenu = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_move = nullptr;
    QAction* m_retitle = nullptr;
    QAction* m_renumber = nullptr;
    std::vector<TouchedFile> m_undo; ///< the last change's files; empty when there is nothing to undo
    std::string m_declinedMove;      ///< the unfinished move the user chose not to finish now
};

} // namespace qm
