// The "Knihovna" (library) page: every book and scroll of a server's script files in one table, read on
// a worker thread so that a large library never holds the window up. A double click opens an entry
// through the same loading as "Načíst knihu", and saving it goes through the save panel's replace.
#include "library_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QThread>

#include "compile/script_content.h"
#include "library_table.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "platform/file_lists.h"
#include "save_panel.h"
#include "script_loader.h"
#include "server/script_sections.h"
#include "settings_panel.h"
#include "store/script_file.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
const char kFolderKey[] = "libraryFolder";

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

/// The line of the next copy of `entry`'s name in its own file, 0 when there is none.
std::size_t nextCopyLine(const Library& library, const LibraryEntry& entry)
{
    std::size_t next = 0;
    for (const LibraryEntry& other : library.entries) {
        if (other.kind == entry.kind && other.line > entry.line && other.file == entry.file
            && sameName(other.name, entry.name) && (next == 0 || other.line < next))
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
    m_model->setLibrary(std::move(library));
    progress(run, 100);
    showStatus();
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
