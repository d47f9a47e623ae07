#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace qm {

/// The roots of the machine's drives: mount points (drive letters on Windows), sorted.
QStringList driveRoots();

/// The drive root among `roots` that holds `folder` (the longest one that is a prefix of it);
/// empty when none does.
QString driveOf(const QString& folder, const QStringList& roots);

/// The drive the drive box shows for `folder`: driveOf() among `roots`, or, when the mount list
/// lacks the folder's volume (a chroot, a container), the volume's root as QStorageInfo sees it,
/// or else the root of the folder's path ("/", "C:/").
QString driveShownFor(const QString& folder, const QStringList& roots);

/// The ordinary, non-hidden files of `folder` matching "*.scp" in any case, sorted by name without
/// regard to case.
QStringList scriptFileNames(const QString& folder);

/// A drive box, a folder list and a file list bound together around one current folder. The folder
/// is this object's own state: the process's working directory is never changed.
///
/// The folder list shows the way from the drive's root down to the current folder, then the
/// current folder's subfolders by name; a single click only marks an item, a double click or Enter
/// opens it. The file list shows scriptFileNames() of the current folder, at most one selected.
class FolderBrowser : public QObject {
public:
    /// Binds the three widgets (owned by their window) and shows `startFolder`.
    FolderBrowser(QComboBox* drives, QListWidget* folders, QListWidget* files, const QString& startFolder,
                  QObject* parent = nullptr);

    /// Called with a message when a drive or folder cannot be entered.
    void setErrorReporter(std::function<void(const QString&)> report) { m_report = std::move(report); }

    /// The current folder, absolute, with "/" separators.
    const QString& folder() const { return m_folder; }

    /// The selected file's full path: the folder, a "/" unless it ends with one, the name. Empty when
    /// no file is selected.
    QString selectedFile() const;

    /// Makes `path` the current folder and rebuilds the lists. A folder that cannot be entered is
    /// reported, and nothing changes.
    bool enterFolder(const QString& path);

    /// Enters the folder of `path` and selects its file there; false when the folder cannot be entered
    /// or the list does not show the file.
    bool selectFile(const QString& path);

    /// Fills the file list anew from the current folder; nothing is selected afterwards.
    void rereadFiles();

    /// The folder list's item that opens on a double click or Enter.
    void openMarkedFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillDrives();
    void fillFolders();
    void driveChosen(int index);

    QComboBox* m_drives;
    QListWidget* m_folders;
    QListWidget* m_files;
    QString m_folder;
    QHash<QString, QString> m_lastFolderOnDrive; // each drive remembers where the user was on it
    std::function<void(const QString&)> m_report;
};

} // namespace qm
