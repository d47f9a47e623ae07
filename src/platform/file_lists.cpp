/*
 * Lists drives, folders and script files, and keeps a drive box, a folder list and a file list in
 * step with one current folder. After construction m_folder changes only in enterFolder(), which
 * tests the folder first and then refills the widgets from it; a chosen drive, an opened item and
 * selectFile() all go through it. Paths are held absolute, cleaned and with "/" because they are
 * compared as strings; native separators appear only in texts shown to the user.
 */
#include "file_lists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QStorageInfo>
#include <QStyle>

namespace qm {

namespace {
// Holds an item's full path, since the text shown is only a folder name or a path with native
// separators.
constexpr int kPathRole = Qt::UserRole;

QString cleanAbsolute(const QString& path)
{
    // "/a/./b/../c/" becomes "/a/c"; symbolic links stay in the path unresolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool canEnter(const QString& folder)
{
    // On Unix, read permission lists the names and execute permission reaches what lies behind
    // them, so both are asked for.
    const QFileInfo info(folder);
    return info.isDir() && info.isExecutable() && info.isReadable();
}

// The folders from the root down to `folder`, `folder` last.
QStringList wayFromRoot(const QString& folder)
{
    QStringList levels { folder };
    for (QString level = folder;;) {
        // The root is its own parent, which ends the loop: "/a/b" yields "/", "/a", "/a/b".
        const QString parent = QFileInfo(level).absolutePath();
        if (parent == level)
            break;
        levels.prepend(parent);
        level = parent;
    }
    return levels;
}
} // namespace

QStringList driveRoots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Single files bound into place (as containers do) are no drives.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << cleanAbsolute(volume.rootPath());
    }
    roots.removeDuplicates();
    roots.sort();
    return roots;
}

QString driveOf(const QString& folder, const QStringList& roots)
{
    QString best;
    for (const QString& root : roots) {
        // The closing "/" keeps the root "/home" from claiming "/home2". With "/" and "/home" as
        // roots, "/home/a" matches both and the longer "/home" wins.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((folder == root || folder.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best;
}

QString driveShownFor(const QString& folder, const QStringList& roots)
{
    QString drive = driveOf(folder, roots);
    if (drive.isEmpty()) {
        drive = cleanAbsolute(QStorageInfo(folder).rootPath());
        // The volume's root counts only if it is a prefix of the folder's path; a path that leads
        // through a symbolic link may lie on a volume mounted elsewhere. The first level of the
        // path holds the folder in any case.
        if (drive.isEmpty() || driveOf(folder, { drive }).isEmpty())
            drive = wayFromRoot(folder).first();
    }
    return drive;
}

QStringList scriptFileNames(const QString& folder)
{
    // Without QDir::CaseSensitive the pattern also finds "A.SCP", and without QDir::Hidden hidden
    // files stay out.
    return QDir(folder).entryList({ QStringLiteral("*.scp") }, QDir::Files | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

FolderBrowser::FolderBrowser(QComboBox* drives, QListWidget* folders, QListWidget* files, const QString& startFolder,
                             QObject* parent)
    : QObject(parent)
    , m_drives(drives)
    , m_folders(folders)
    , m_files(files)
    , m_folder(cleanAbsolute(startFolder))
{
    m_drives->setEditable(false);
    m_folders->setSelectionMode(QAbstractItemView::SingleSelection);
    m_folders->setIconSize(QSize(16, 16)); // the open and the closed folder alike
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QString& root : driveRoots())
        m_drives->addItem(QDir::toNativeSeparators(root), root);

    // activated comes only from the user's choice, so setCurrentIndex() in fillDrives() does not
    // lead back into driveChosen().
    connect(m_drives, &QComboBox::activated, this, &FolderBrowser::driveChosen);
    // Opening by double click and Enter only: a style that activates on a single click must not
    // change the folder.
    connect(m_folders, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_folders->setCurrentItem(item);
        openMarkedFolder();
    });
    m_folders->installEventFilter(this);

    fillDrives();
    fillFolders();
    rereadFiles();
}

QString FolderBrowser::selectedFile() const
{
    const QList<QListWidgetItem*> selected = m_files->selectedItems();
    if (selected.isEmpty())
        return {};
    // In the root folder "/" this gives "/a.scp" rather than "//a.scp".
    const QString separator = m_folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return m_folder + separator + selected.first()->text();
}

bool FolderBrowser::enterFolder(const QString& path)
{
    const QString folder = cleanAbsolute(path);
    if (!canEnter(folder)) {
        if (m_report)
            m_report(QCoreApplication::translate("Dialogs", "Složku „%1“ nelze otevřít.")
                         .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // Set before the three fills, which all read m_folder; a refused folder has returned above
    // with the lists untouched.
    m_folder = folder;
    fillDrives();
    fillFolders();
    rereadFiles();
    return true;
}

bool FolderBrowser::selectFile(const QString& path)
{
    const QFileInfo file(path);
    if (!enterFolder(file.absolutePath()))
        return false;
    // From here on the folder has been changed, and it stays so even when the file is not found
    // and the result is false.
    const QList<QListWidgetItem*> items = m_files->findItems(file.fileName(), Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    m_files->setCurrentItem(items.first());
    return true;
}

void FolderBrowser::rereadFiles()
{
    m_files->clear();
    m_files->addItems(scriptFileNames(m_folder));
    m_files->setCurrentItem(nullptr);
    m_files->clearSelection();
}

void FolderBrowser::openMarkedFolder()
{
    // The path is copied out of the item first, because fillFolders() deletes every item of the
    // list while enterFolder() runs.
    if (const QListWidgetItem* item = m_folders->currentItem())
        enterFolder(item->data(kPathRole).toString());
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_folders && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            openMarkedFolder();
    }
    // The key is never swallowed, so the list still gets Enter and all other keys for its own
    // handling.
    return false;
}

// Shows the drive of the current folder, listing it when the mount list lacked it.
void FolderBrowser::fillDrives()
{
    QStringList roots;
    for (int i = 0; i < m_drives->count(); ++i)
        roots << m_drives->itemData(i).toString();
    // The roots come from the box itself, so a drive added here earlier is found again and not
    // added twice.
    const QString drive = driveShownFor(m_folder, roots);
    if (!roots.contains(drive))
        m_drives->addItem(QDir::toNativeSeparators(drive), drive);
    // Recorded on each folder change, so that driveChosen() can return to this folder when the
    // user comes back to the drive.
    m_lastFolderOnDrive.insert(drive, m_folder);
    m_drives->setCurrentIndex(m_drives->findData(drive));
}

void FolderBrowser::fillFolders()
{
    const QIcon open = m_folders->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = m_folders->style()->standardIcon(QStyle::SP_DirIcon);
    m_folders->clear();
    const QStringList levels = wayFromRoot(m_folder);
    for (const QString& level : levels) {
        // A root such as "/" has no file name, so its whole path is shown instead.
        const QString name = QFileInfo(level).fileName();
        auto* item = new QListWidgetItem(open, name.isEmpty() ? QDir::toNativeSeparators(level) : name, m_folders);
        item->setData(kPathRole, level);
    }
    const QDir here(m_folder);
    for (const QString& name : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, name, m_folders);
        item->setData(kPathRole, here.filePath(name));
    }
    // The way from the root fills the first rows and ends with the current folder: for "/a/b"
    // there are three levels, and row 2 is marked.
    m_folders->setCurrentRow(static_cast<int>(levels.size()) - 1);
}

void FolderBrowser::driveChosen(int index)
{
    const QString root = m_drives->itemData(index).toString();
    // A drive not visited yet has no entry and opens at its root.
    QString target = m_lastFolderOnDrive.value(root, root);
    if (!QFileInfo(target).isDir())
        target = root; // the folder last used there is gone
    if (!enterFolder(target))
        fillDrives(); // back to the drive of the unchanged folder
}

} // namespace qm
