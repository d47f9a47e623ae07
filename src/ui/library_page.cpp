// The "Knihovna" (library) page: every book and scroll of a server's script files in one table, read on
// a worker thread so that a large library never holds the window up. A double click opens an entry
// through the same loading as "Načíst knihu", and saving it goes through the save panel's replace.
// A row's menu and two buttons change the files through the library mender: each change is tried dry
// first, and the user sees what it will write where before anything is written.
#include "library_page.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QThread>

#include "compile/script_content.h"
#include "library_table.h"
#include "memo.h"
#include "mend/library_mend.h"
#include "platform/dialogs.h"
#include "platform/file_lists.h"
#include "save_panel.h"
#include "script_loader.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "settings_panel.h"
#include "store/atomic_write.h"
#include "store/file_system.h"
#include "store/script_file.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
const char kFolderKey[] = "libraryFolder";

/// The line of the next copy of `entry`'s name in its own file, 0 when there is none.
std::size_t nextCopyLine(const Library& library, const LibraryEntry& entry)
{
    std::size_t next = 0;
    for (const LibraryEntry& other : library.entries) {
        if (other.kind == entry.kind && other.line > entry.line && other.file == entry.file
            && sameResourceName(other.name, entry.name) && (next == 0 || other.line < next))
            next = other.line;
    }
    return next;
}

/// Where 1-based line `line` of `text` begins (the server's lines end at LF); the end when it has
/// fewer lines.
std::size_t lineOffset(std::string_view text, std::size_t line)
{
    std::size_t offset = 0;
    for (std::size_t n = 1; n < line; ++n) {
        const std::size_t end = text.find('\n', offset);
        if (end == std::string_view::npos)
            return text.size();
        offset = end + 1;
    }
    return offset;
}

/// A name pattern for nextFreeName from the script name the creator holds: its last run of digits
/// numbered, else a number after it.
std::string namePattern(const QString& scriptName)
{
    const std::string name = scriptName.trimmed().toStdString();
    if (name.empty())
        return "Kniha_{NNN}";
    const std::size_t last = name.find_last_of("0123456789");
    if (last == std::string::npos)
        return name + "_{NNN}";
    std::size_t first = last;
    while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9')
        --first;
    return name.substr(0, first) + '{' + std::string(last - first + 1, 'N') + '}' + name.substr(last + 1);
}

/// The folder the library's field names, as a full path: "~/" is the home folder, and a relative path
/// starts where the program started, as in the shell it was started from. Empty for an empty field.
QString typedFolder(const QString& startFolder, const QString& field)
{
    QString typed = QDir::fromNativeSeparators(field.trimmed());
    if (typed.isEmpty())
        return typed;
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed.replace(0, 1, QDir::homePath());
    const QString full = QDir(startFolder).absoluteFilePath(typed);
    // "." goes; a ".." stays for the system to resolve, as the folder before it may be a link.
    return full.split(QLatin1Char('/')).contains(QLatin1String("..")) ? full : QDir::cleanPath(full);
}

std::filesystem::path toPath(const QString& folder)
{
    return QFile::encodeName(folder).toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A file's bytes as they are now; none when nothing is there.
std::optional<std::string> bytesNow(const std::filesystem::path& file, Result& failed)
{
    if (files::kindOf(file) == files::Kind::Nothing)
        return std::nullopt;
    std::string bytes;
    if (const files::Outcome read = files::readRegularFile(file, bytes); !read)
        failed = resultOf(read, Failure::Unreadable);
    return bytes;
}
} // namespace

LibraryPage::LibraryPage(WindowState& state, const LibraryHandles& ui, ScriptLoader& loader, SavePanel& save,
                         const SettingsPanel& settings, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
    , m_loader(loader)
    , m_save(save)
    , m_settings(settings)
{
    connect(m_ui.back, &QAbstractButton::clicked, this, &LibraryPage::close);
    connect(m_ui.choose, &QAbstractButton::clicked, this, &LibraryPage::chooseFolder);
    connect(m_ui.newBook, &QAbstractButton::clicked, this, &LibraryPage::newBook);
    connect(m_ui.removeHidden, &QAbstractButton::clicked, this, &LibraryPage::removeHidden);
    connect(m_ui.undo, &QAbstractButton::clicked, this, &LibraryPage::undo);
    m_ui.undo->setEnabled(false);

    m_reader = [](const std::filesystem::path& root, const LibraryReadOptions& options) {
        return readLibrary(root, options);
    };
    m_model = new LibraryTableModel(this);
    QTableView* table = m_ui.table;
    table->setModel(m_model);
    QHeaderView* header = table->horizontalHeader();
    const int widths[] = { 44, 120, 170, 100, 40, 150 };
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        header->resizeSection(column, widths[column]);
    header->setStretchLastSection(true);
    header->setSortIndicator(-1, Qt::AscendingOrder); // the load order until a header is clicked
    table->setSortingEnabled(true);
    connect(table, &QAbstractItemView::activated, this, [this](const QModelIndex& index) { openEntry(index.row()); });
    m_rowMenu = new QMenu(table);
    m_rowMenu->setObjectName(QStringLiteral("libraryRowMenu"));
    m_rename = m_rowMenu->addAction(QString(), this, &LibraryPage::renameEntry);
    m_rename->setObjectName(QStringLiteral("libraryRename"));
    m_move = m_rowMenu->addAction(QString(), this, &LibraryPage::moveEntry);
    m_move->setObjectName(QStringLiteral("libraryMove"));
    m_retitle = m_rowMenu->addAction(QString(), this, &LibraryPage::retitleEntry);
    m_retitle->setObjectName(QStringLiteral("libraryRetitle"));
    m_renumber = m_rowMenu->addAction(QString(), this, &LibraryPage::renumberSeries);
    m_renumber->setObjectName(QStringLiteral("libraryRenumber"));
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &LibraryPage::showRowMenu);
    connect(m_ui.folder, &QLineEdit::returnPressed, this, &LibraryPage::folderEntered);
    connect(m_ui.search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setQuery(text);
        showStatus();
    });
    m_ui.folder->setText(QSettings().value(QLatin1String(kFolderKey)).toString());
}

LibraryPage::~LibraryPage()
{
    cancelReading();
    // A worker still reading holds this page: it must end before the page does.
    for (const QPointer<QThread>& thread : m_threads) {
        if (thread)
            thread->wait();
    }
}

void LibraryPage::open()
{
    emit opened();
    m_ui.panel->show();
    emit titleChanged(windowText("Knihovna"));
    const QString folder = typedFolder(m_state.startFolder, m_ui.folder->text());
    if (folder.isEmpty()) {
        m_ui.status->setText(windowText("Vyberte složku serveru nebo složku se skripty."));
        return;
    }
    // Read anew each time: a book saved from the creator shows as it is now.
    openLibrary(folder);
}

void LibraryPage::close()
{
    m_ui.panel->hide();
    emit closed();
    emit titleChanged(QStringLiteral("Quillmark"));
}

void LibraryPage::chooseFolder()
{
    const QString current = typedFolder(m_state.startFolder, m_ui.folder->text());
    const std::optional<QString> folder = m_state.dialogs->chooseFolder(
        windowText("Složka serveru"), current.isEmpty() ? m_state.startFolder : current);
    if (folder)
        openLibrary(*folder);
}

void LibraryPage::folderEntered()
{
    // Remembered in full: the next start may begin in another folder.
    if (const QString folder = typedFolder(m_state.startFolder, m_ui.folder->text()); !folder.isEmpty())
        openLibrary(folder);
}

void LibraryPage::openLibrary(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) {
        m_state.message(windowText("Složku „%1“ nelze otevřít.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    m_ui.folder->setText(folder);
    QSettings().setValue(QLatin1String(kFolderKey), folder);

    cancelReading();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    const quint64 run = ++m_run;
    progress(run, 0);
    m_ui.status->setText(windowText("Načítám knihovnu…"));

    // The worker touches no widget: its progress and its result reach the page as queued calls,
    // which the window's thread runs. The page waits for the worker before it is destroyed.
    QThread* thread = QThread::create([this, reader = m_reader, root = toPath(folder), cancel, run] {
        LibraryReadOptions options;
        options.progress = [this, cancel, run, shownPercent = -1](std::size_t done, std::size_t total) mutable {
            const int percent = total ? static_cast<int>(done * 100 / total) : 100;
            if (percent != shownPercent) {
                shownPercent = percent;
                QMetaObject::invokeMethod(
                    this, [this, run, percent] { progress(run, percent); }, Qt::QueuedConnection);
            }
            return !cancel->load();
        };
        std::optional<Library> library = reader(root, options);
        std::shared_ptr<const Library> result;
        if (library && !cancel->load())
            result = std::make_shared<const Library>(std::move(*library));
        QMetaObject::invokeMethod(
            this, [this, run, result] { read(run, result); }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    std::erase_if(m_threads, [](const QPointer<QThread>& t) { return t.isNull(); });
    m_threads.emplace_back(thread);
    thread->start();
}

void LibraryPage::cancelReading()
{
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
}

void LibraryPage::progress(quint64 run, int percent)
{
    if (run != m_run)
        return; // a cancelled reading's last report
    m_ui.gauge->setValue(percent);
}

void LibraryPage::read(quint64 run, std::shared_ptr<const Library> library)
{
    if (run != m_run || !library)
        return; // cancelled: a later reading follows, or the window closes
    m_cancel.reset();
    const std::filesystem::path root = library->root;
    m_model->setLibrary(std::move(library));
    progress(run, 100);
    showStatus();
    offerToFinishMove(root);
}

void LibraryPage::offerToFinishMove(const std::filesystem::path& root)
{
    const std::string unfinished = unfinishedMove(root);
    if (unfinished.empty() || unfinished == m_declinedMove)
        return;
    if (!m_state.dialogs->question(
            windowText("Přesun z minula nebyl dokončen:\n%1\n\nDokončit ho teď?").arg(fromUtf8(unfinished)))) {
        m_declinedMove = unfinished; // asked again at the next start, not at every reading
        return;
    }
    std::string said;
    const Result finished = finishUnfinishedMove(root, said);
    m_state.message(fromUtf8(finished ? said : finished.message));
    if (finished)
        openLibrary(m_ui.folder->text());
}

void LibraryPage::showRowMenu(const QPoint& at)
{
    QTableView* table = m_ui.table;
    const QModelIndex index = table->indexAt(at);
    const LibraryEntry* entry = m_model->entryAt(index.row());
    if (!index.isValid() || !entry || reading())
        return;
    table->setCurrentIndex(index);
    m_rename->setText(windowText("Přejmenovat…"));
    m_move->setText(windowText("Přesunout do souboru…"));
    m_retitle->setText(windowText("Změnit název a autora…"));
    m_retitle->setEnabled(entry->kind == LibraryEntry::Kind::Book); // a scroll has neither
    m_renumber->setText(windowText("Přečíslovat řadu…"));
    m_rowMenu->popup(table->viewport()->mapToGlobal(at));
}

const LibraryEntry* LibraryPage::currentEntry()
{
    const LibraryEntry* entry = reading() ? nullptr : m_model->entryAt(m_ui.table->currentIndex().row());
    if (!entry)
        m_state.message(windowText("Vyberte v tabulce knihu nebo svitek."));
    return entry;
}

void LibraryPage::renameEntry()
{
    // The mender finds the copy among the library's entries by its address: the reading is held
    // while the boxes are open.
    const std::shared_ptr<const Library> library = m_model->shared();
    const LibraryEntry* entry = currentEntry();
    if (!entry)
        return;
    const std::optional<QString> name = m_state.dialogs->inputQuery(
        windowText("Přejmenovat"), windowText("Nové jméno pro „%1“:").arg(fromUtf8(entry->name)), fromUtf8(entry->name),
        0);
    if (!name || name->trimmed() == fromUtf8(entry->name))
        return;
    // The mender refuses a name the server would not take; the typed text goes to it unchanged.
    const std::string typed = name->trimmed().toStdString();
    runChange(library, [&](LibraryMender& mender) { return mender.rename(*entry, typed); });
}

void LibraryPage::moveEntry()
{
    // The mender finds the copy among the library's entries by its address: the reading is held
    // while the boxes are open.
    const std::shared_ptr<const Library> library = m_model->shared();
    const LibraryEntry* entry = currentEntry();
    if (!entry)
        return;
    const std::optional<QString> target = m_state.dialogs->inputQuery(
        windowText("Přesunout do souboru"),
        windowText("Soubor .scp ve složce serveru, do kterého se „%1“ přesune (i nový):").arg(fromUtf8(entry->name)),
        displayPath(entry->file.lexically_relative(library->root)), 0);
    if (!target)
        return;
    const std::string typed = QDir::fromNativeSeparators(target->trimmed()).toStdString();
    runChange(library, [&](LibraryMender& mender) { return mender.move(*entry, typed); });
}

void LibraryPage::retitleEntry()
{
    // The mender finds the copy among the library's entries by its address: the reading is held
    // while the boxes are open.
    const std::shared_ptr<const Library> library = m_model->shared();
    const LibraryEntry* entry = currentEntry();
    if (!entry)
        return;
    if (entry->kind != LibraryEntry::Kind::Book) {
        m_state.message(windowText("Svitek nemá název ani autora."));
        return;
    }
    const QString oldTitle = fromUtf8(entry->title), oldAuthor = fromUtf8(entry->author);
    const std::optional<QString> title = m_state.dialogs->inputQuery(
        windowText("Změnit název a autora"), windowText("Název knihy „%1“:").arg(fromUtf8(entry->name)), oldTitle, 0);
    if (!title)
        return;
    const std::optional<QString> author = m_state.dialogs->inputQuery(
        windowText("Změnit název a autora"), windowText("Autor knihy „%1“:").arg(fromUtf8(entry->name)), oldAuthor, 0);
    if (!author)
        return;
    std::optional<std::string> newTitle, newAuthor;
    if (*title != oldTitle)
        newTitle = title->toStdString();
    if (*author != oldAuthor)
        newAuthor = author->toStdString();
    if (!newTitle && !newAuthor)
        return;
    runChange(library, [&](LibraryMender& mender) { return mender.retitle(*entry, newTitle, newAuthor); });
}

void LibraryPage::renumberSeries()
{
    const std::shared_ptr<const Library> library = m_model->shared();
    const LibraryEntry* entry = currentEntry();
    if (!entry)
        return;
    // The row's name with its last number as the series' place: "Kniha_007_kestrin" -> "Kniha_{NNN}_kestrin".
    const std::optional<QString> pattern = m_state.dialogs->inputQuery(
        windowText("Přečíslovat řadu"),
        windowText("Vzor jmen řady; {NNN} je místo čísla (Kniha_{NNN}_kestrin). Mezery v číslování se zavřou:"),
        fromUtf8(namePattern(fromUtf8(entry->name))), 0);
    if (!pattern || pattern->trimmed().isEmpty())
        return;
    const std::string typed = pattern->trimmed().toStdString();
    runChange(
        library, [&](LibraryMender& mender) { return mender.renumber(typed); },
        windowText("Řada „%1“ nemá v číslování mezery: není co přečíslovat.").arg(pattern->trimmed()));
}

void LibraryPage::removeHidden()
{
    const std::shared_ptr<const Library> library = reading() ? nullptr : m_model->shared();
    if (!library)
        return;
    runChange(
        library, [](LibraryMender& mender) { return mender.removeHidden(); },
        windowText("Knihovna nemá žádné skryté kopie."));
}

void LibraryPage::runChange(const std::shared_ptr<const Library>& library, const Change& change,
                            const QString& nothingToDo)
{
    LibraryMender dry(*library, true);
    if (const Result planned = change(dry); !planned) {
        m_state.message(fromUtf8(planned.message));
        return;
    }
    if (dry.plan().files.empty()) {
        if (!nothingToDo.isEmpty())
            m_state.message(nothingToDo);
        return;
    }
    QString question = windowText("Tato změna zapíše:");
    for (const std::string& step : dry.plan().steps)
        question += QStringLiteral("\n• ") + fromUtf8(step);
    for (const std::string& note : dry.plan().notes)
        question += QStringLiteral("\n\n") + fromUtf8(note);
    question += QStringLiteral("\n\n") + windowText("Provést?");
    if (!m_state.dialogs->question(question))
        return;

    std::vector<TouchedFile> kept;
    for (const std::filesystem::path& path : dry.plan().files) {
        Result failed;
        std::optional<std::string> before = bytesNow(path, failed);
        if (!failed) {
            m_state.message(fromUtf8(failed.message));
            return;
        }
        kept.push_back(TouchedFile { path, std::move(before), std::nullopt });
    }
    LibraryMender real(*library, false);
    const Result done = change(real);
    // What the change wrote, also when it stopped part way: the files it did change can be undone.
    m_undo.clear();
    for (TouchedFile& file : kept) {
        Result read;
        file.after = bytesNow(file.path, read);
        if (!read || file.after != file.before)
            m_undo.push_back(std::move(file));
    }
    m_ui.undo->setEnabled(!m_undo.empty());
    if (!done)
        m_state.message(fromUtf8(done.message));
    openLibrary(m_ui.folder->text());
}

void LibraryPage::undo()
{
    if (m_undo.empty() || reading())
        return;
    // Only when every file still holds what the change wrote: anything changed since is never lost.
    QStringList changed;
    for (const TouchedFile& file : m_undo) {
        Result failed;
        if (bytesNow(file.path, failed) != file.after || !failed)
            changed << QDir::toNativeSeparators(displayPath(file.path));
    }
    if (!changed.isEmpty()) {
        m_state.message(
            windowText("Poslední změnu nelze vrátit: od té doby se změnil soubor „%1“.").arg(changed.first()));
        return;
    }
    QStringList failures;
    for (const TouchedFile& file : m_undo) {
        Result r;
        if (file.before && file.after) {
            r = rewriteScriptFile(file.path, [&](std::string_view current, std::string& next) {
                if (current != *file.after)
                    return Result::fail(Failure::Invalid, {});
                next = *file.before;
                return Result::success();
            });
        } else if (file.before) {
            r = replaceFileAtomically(file.path, *file.before); // taken away by the change: made again
        } else {
            // Made by the change: removed under its lock, as it holds what the change wrote.
            files::FileLock lock;
            Result failed;
            if (const files::Outcome locked = lock.lock(file.path, scriptLockWait()); !locked)
                r = Result::fail(Failure::Unwritable, locked.message);
            else if (bytesNow(file.path, failed) != file.after || !failed)
                r = Result::fail(Failure::Invalid, {});
            else if (std::error_code error; !std::filesystem::remove(file.path, error))
                r = Result::fail(Failure::Unwritable, error.message());
        }
        if (!r)
            failures << QDir::toNativeSeparators(displayPath(file.path))
                    + (r.message.empty() ? QString() : QStringLiteral(": ") + fromUtf8(r.message));
    }
    m_undo.clear();
    m_ui.undo->setEnabled(false);
    if (!failures.isEmpty())
        m_state.message(windowText("Tyto soubory se nepodařilo vrátit:\n%1").arg(failures.join(QLatin1Char('\n'))));
    openLibrary(m_ui.folder->text());
}

void LibraryPage::showStatus()
{
    QLabel* status = m_ui.status;
    const Library* library = m_model->library();
    if (!library)
        return;
    std::size_t hidden = 0;
    for (const LibraryEntry& entry : library->entries)
        hidden += entry.loaded && entry.hiddenBy ? 1 : 0;
    // As the command line counts them: files left out on purpose, with no book or scroll, only in brackets.
    std::size_t unloaded = 0, quiet = 0;
    for (const LibraryFile& file : library->files) {
        if (file.state != LibraryFile::State::Loaded)
            (unloadedFileMatters(file) ? unloaded : quiet) += 1;
    }
    QString text = windowText("Položek: %1").arg(library->entries.size());
    if (m_model->rowCount() != static_cast<int>(library->entries.size()))
        text += windowText(", nalezeno: %1").arg(m_model->rowCount());
    text += windowText(", skrytých: %1, nenačtených souborů: %2").arg(hidden).arg(unloaded);
    if (quiet)
        text += windowText(" (+%1 bez knih)").arg(quiet);
    if (library->orderAssumed)
        text += windowText(" (bez sphere.ini)");
    status->setText(text);
}

void LibraryPage::openEntry(int row)
{
    const Library* library = m_model->library();
    const LibraryEntry* entry = m_model->entryAt(row);
    if (!library || !entry)
        return;
    std::string text;
    if (const Result read = readScriptFile(entry->file, text); !read) {
        m_state.message(read.message);
        return;
    }
    const bool utf8 = toScriptFileText(text);
    text = m_loader.textForLoading(std::move(text), utf8);
    // A later copy of the name in the same file replaces this one as the file is read: the text
    // before that copy holds this one as its last, which is what loading takes.
    if (const std::size_t next = nextCopyLine(*library, *entry))
        text.resize(lineOffset(text, next));

    const bool book = entry->kind == LibraryEntry::Kind::Book;
    const QString name = QString::fromUtf8(entry->name.data(), static_cast<qsizetype>(entry->name.size()));
    const TextEncoding encoding = book ? bookEncoding(m_state.target) : scrollEncoding(m_state.target);
    const std::vector<ScriptEntry> entries = scriptEntries(text);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const ScriptEntry& candidate) {
        return (candidate.kind == ScriptEntry::Kind::Book) == book
            && fromEncoding(candidate.name, encoding).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == entries.end()) {
        m_state.message(windowText("„%1“ se v souboru „%2“ nepodařilo najít.")
                            .arg(name, QDir::toNativeSeparators(displayPath(entry->file))));
        return;
    }
    // Saving offers to replace the old copy (SavePanel::askAboutDuplicates) when the save lists show its file.
    // A file the lists cannot show (a name that is no UTF-8) leaves nothing selected there, never
    // another file that a save would then change.
    FolderBrowser& lists = book ? m_save.lists() : m_save.scrollLists();
    const bool selected = lists.selectFile(displayPath(entry->file));
    if (!selected)
        lists.rereadFiles();
    close();
    m_loader.loadEntry(text, *found);
    if (!selected)
        m_state.message(windowText("Soubor „%1“ se nepodařilo vybrat k uložení; vyberte ho na panelu ukládání.")
                            .arg(QDir::toNativeSeparators(displayPath(entry->file))));
}

void LibraryPage::newBook()
{
    const std::string pattern = namePattern(m_settings.scriptName());
    const Library* library = m_model->library();
    const std::string name = library ? nextFreeName(*library, pattern) : nextFreeName(Library {}, pattern);
    close();
    emit newBookRequested(QString::fromStdString(name));
}

} // namespace qm
