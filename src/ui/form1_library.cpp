// The "Knihovna" (library) page: every book and scroll of a server's script files in one table, read on
// a worker thread so that a large library never holds the window up. A double click opens an entry
// through the same loading as "Načíst knihu", and saving it goes through the save panel's replace.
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
#include "form1.h"
#include "library_table.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "platform/file_lists.h"
#include "server/script_sections.h"
#include "store/script_file.h"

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

void TForm1::connectLibrary()
{
    onClick(m_ui.menu.library, &TForm1::libraryButtonClick);
    onClick(m_ui.library.back, &TForm1::libraryBackClick);
    onClick(m_ui.library.choose, &TForm1::libraryChooseClick);
    onClick(m_ui.library.newBook, &TForm1::libraryNewClick);

    m_libraryReader = [](const std::filesystem::path& root, const LibraryReadOptions& options) {
        return readLibrary(root, options);
    };
    m_libraryModel = new LibraryTableModel(this);
    QTableView* table = m_ui.library.table;
    table->setModel(m_libraryModel);
    QHeaderView* header = table->horizontalHeader();
    const int widths[] = { 44, 120, 170, 100, 40, 150 };
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        header->resizeSection(column, widths[column]);
    header->setStretchLastSection(true);
    header->setSortIndicator(-1, Qt::AscendingOrder); // the load order until a header is clicked
    table->setSortingEnabled(true);
    connect(table, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { openLibraryEntry(index.row()); });
    connect(m_ui.library.folder, &QLineEdit::returnPressed, this, &TForm1::libraryFolderEntered);
    connect(m_ui.library.search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_libraryModel->setQuery(text);
        showLibraryStatus();
    });
    m_ui.library.folder->setText(QSettings().value(QLatin1String(kFolderKey)).toString());
}

void TForm1::libraryButtonClick()
{
    m_ui.menu.panel->hide();
    m_ui.library.panel->show();
    setTitle(tr("Knihovna"));
    const QString folder = typedFolder(m_startFolder, m_ui.library.folder->text());
    if (folder.isEmpty()) {
        m_ui.library.status->setText(tr("Vyberte složku serveru nebo složku se skripty."));
        return;
    }
    // Read anew each time: a book saved from the creator shows as it is now.
    openLibrary(folder);
}

void TForm1::libraryBackClick()
{
    m_ui.library.panel->hide();
    m_ui.menu.panel->show();
    setTitle(QStringLiteral("Quillmark"));
}

void TForm1::libraryChooseClick()
{
    const QString current = typedFolder(m_startFolder, m_ui.library.folder->text());
    const std::optional<QString> folder
        = m_dialogs->chooseFolder(tr("Složka serveru"), current.isEmpty() ? m_startFolder : current);
    if (folder)
        openLibrary(*folder);
}

void TForm1::libraryFolderEntered()
{
    // Remembered in full: the next start may begin in another folder.
    if (const QString folder = typedFolder(m_startFolder, m_ui.library.folder->text()); !folder.isEmpty())
        openLibrary(folder);
}

void TForm1::openLibrary(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) {
        m_dialogs->message(tr("Složku „%1“ nelze otevřít.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    m_ui.library.folder->setText(folder);
    QSettings().setValue(QLatin1String(kFolderKey), folder);

    cancelLibraryReading();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_libraryCancel = cancel;
    const quint64 run = ++m_libraryRun;
    libraryProgress(run, 0);
    m_ui.library.status->setText(tr("Načítám knihovnu…"));

    // The worker touches no widget: its progress and its result reach the window as queued calls,
    // which the window's thread runs. The window waits for the worker before it is destroyed.
    QThread* thread = QThread::create([this, reader = m_libraryReader, root = toPath(folder), cancel, run] {
        LibraryReadOptions options;
        options.progress = [this, cancel, run, shownPercent = -1](std::size_t done, std::size_t total) mutable {
            const int percent = total ? static_cast<int>(done * 100 / total) : 100;
            if (percent != shownPercent) {
                shownPercent = percent;
                QMetaObject::invokeMethod(
                    this, [this, run, percent] { libraryProgress(run, percent); }, Qt::QueuedConnection);
            }
            return !cancel->load();
        };
        std::optional<Library> library = reader(root, options);
        std::shared_ptr<const Library> result;
        if (library && !cancel->load())
            result = std::make_shared<const Library>(std::move(*library));
        QMetaObject::invokeMethod(
            this, [this, run, result] { libraryRead(run, result); }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    std::erase_if(m_libraryThreads, [](const QPointer<QThread>& t) { return t.isNull(); });
    m_libraryThreads.emplace_back(thread);
    thread->start();
}

void TForm1::cancelLibraryReading()
{
    if (m_libraryCancel)
        m_libraryCancel->store(true);
    m_libraryCancel.reset();
}

void TForm1::libraryProgress(quint64 run, int percent)
{
    if (run != m_libraryRun)
        return; // a cancelled reading's last report
    m_ui.library.gauge->setValue(percent);
}

void TForm1::libraryRead(quint64 run, std::shared_ptr<const Library> library)
{
    if (run != m_libraryRun || !library)
        return; // cancelled: a later reading follows, or the window closes
    m_libraryCancel.reset();
    m_libraryModel->setLibrary(std::move(library));
    libraryProgress(run, 100);
    showLibraryStatus();
}

void TForm1::showLibraryStatus()
{
    QLabel* status = m_ui.library.status;
    const Library* library = m_libraryModel->library();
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
    QString text = tr("Položek: %1").arg(library->entries.size());
    if (m_libraryModel->rowCount() != static_cast<int>(library->entries.size()))
        text += tr(", nalezeno: %1").arg(m_libraryModel->rowCount());
    text += tr(", skrytých: %1, nenačtených souborů: %2").arg(hidden).arg(unloaded);
    if (quiet)
        text += tr(" (+%1 bez knih)").arg(quiet);
    if (library->orderAssumed)
        text += tr(" (bez sphere.ini)");
    status->setText(text);
}

void TForm1::openLibraryEntry(int row)
{
    const Library* library = m_libraryModel->library();
    const LibraryEntry* entry = m_libraryModel->entryAt(row);
    if (!library || !entry)
        return;
    std::string text;
    if (const Result read = readScriptFile(entry->file, text); !read) {
        showError(read.message);
        return;
    }
    const bool utf8 = toScriptFileText(text);
    text = textForLoading(std::move(text), utf8);
    // A later copy of the name in the same file replaces this one as the file is read: the text
    // before that copy holds this one as its last, which is what loading takes.
    if (const std::size_t next = nextCopyLine(*library, *entry))
        text.resize(lineOffset(text, next));

    const bool book = entry->kind == LibraryEntry::Kind::Book;
    const QString name = QString::fromUtf8(entry->name.data(), static_cast<qsizetype>(entry->name.size()));
    const TextEncoding encoding = book ? bookEncoding(m_target) : scrollEncoding(m_target);
    const std::vector<ScriptEntry> entries = scriptEntries(text);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const ScriptEntry& candidate) {
        return (candidate.kind == ScriptEntry::Kind::Book) == book
            && fromEncoding(candidate.name, encoding).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == entries.end()) {
        m_dialogs->message(tr("„%1“ se v souboru „%2“ nepodařilo najít.")
                               .arg(name, QDir::toNativeSeparators(displayPath(entry->file))));
        return;
    }
    // Saving offers to replace the old copy (askAboutDuplicates) when the save lists show its file.
    // A file the lists cannot show (a name that is no UTF-8) leaves nothing selected there, never
    // another file that a save would then change.
    FolderBrowser* lists = book ? m_saveLists : m_scrollSaveLists;
    const bool selected = lists->selectFile(displayPath(entry->file));
    if (!selected)
        lists->rereadFiles();
    libraryBackClick();
    loadScriptEntry(text, *found);
    if (!selected)
        m_dialogs->message(tr("Soubor „%1“ se nepodařilo vybrat k uložení; vyberte ho na panelu ukládání.")
                               .arg(QDir::toNativeSeparators(displayPath(entry->file))));
}

void TForm1::libraryNewClick()
{
    const std::string pattern = namePattern(m_ui.settings.scriptName->text());
    const Library* library = m_libraryModel->library();
    const std::string name = library ? nextFreeName(*library, pattern) : nextFreeName(Library {}, pattern);
    libraryBackClick();
    Button28Click();
    m_ui.views.bookText->setText(std::string());
    m_ui.settings.scriptName->setText(QString::fromStdString(name)); // Edit3Change: the ITEMDEF line follows
    m_ui.settings.bookTitle->clear();
}

} // namespace qm
