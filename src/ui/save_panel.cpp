// Save panel: opening and closing it, adding the script to a file or writing it as a new one, the
// question about old copies of the script in the file, the notification sound, and the line that
// shows where the panel writes. The scroll save area works alike.
#include "save_panel.h"

#include <optional>
#include <string>
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "assets/asset_paths.h"
#include "compile/script_content.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "platform/file_lists.h"
#include "platform/sound.h"
#include "script_check.h"
#include "store/atomic_write.h"
#include "store/script_file.h"
#include "store/window_paths.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
const char kSoundFileName[] = "ulozeno.wav";
const char kSaved[] = QT_TRANSLATE_NOOP("qm::TForm1", "ulozeno");

// Replaces a label's text only when it differs, so an unchanged state redraws nothing.
void refreshLabel(QLabel* label, const QString& text)
{
    if (label->text() != text) {
        label->setText(text);
        label->adjustSize();
    }
}

// The sound in the start folder, else the program's own copy: beside the program, else built in.
QString soundFile(const QString& startFolderSound)
{
    if (isExistingFile(startFolderSound))
        return startFolderSound;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kSoundFileName));
    if (isExistingFile(beside))
        return beside;
    return QString::fromLatin1(asset::saveSound);
}
} // namespace

SavePanel::SavePanel(WindowState& state, const SaveHandles& ui, const ScrollSaveHandles& scroll, ScriptCheck& bookCheck,
                     ScriptCheck& scrollCheck, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
    , m_scroll(scroll)
    , m_bookCheck(bookCheck)
    , m_scrollCheck(scrollCheck)
    , m_soundPath(QDir(state.startFolder).filePath(QString::fromLatin1(kSoundFileName)))
{
    const SaveAreaHandles& save = m_ui.area;
    const SaveAreaHandles& scrollSave = m_scroll.area;
    connect(m_ui.open, &QAbstractButton::clicked, this, &SavePanel::open);
    connect(save.back, &QAbstractButton::clicked, this, &SavePanel::back);
    connect(save.add, &QAbstractButton::clicked, this, &SavePanel::saveToFile);
    connect(m_ui.saveScript, &QAbstractButton::clicked, this, &SavePanel::saveToFile);
    connect(save.create, &QAbstractButton::clicked, this, &SavePanel::saveAsNewFile);
    connect(m_ui.load, &QAbstractButton::clicked, this, [this] { emit loadRequested(m_lists->selectedFile()); });
    connect(m_scroll.open, &QAbstractButton::clicked, this, &SavePanel::openScrollArea);
    connect(scrollSave.back, &QAbstractButton::clicked, this, &SavePanel::closeScrollArea);
    connect(scrollSave.add, &QAbstractButton::clicked, this, &SavePanel::saveScrollToFile);
    connect(scrollSave.create, &QAbstractButton::clicked, this, &SavePanel::saveScrollAsNewFile);

    m_lists = new FolderBrowser(save.drives, save.folders, save.files, m_state.startFolder, this);
    m_scrollLists
        = new FolderBrowser(scrollSave.drives, scrollSave.folders, scrollSave.files, m_state.startFolder, this);
    for (FolderBrowser* lists : { m_lists, m_scrollLists })
        lists->setErrorReporter([this](const QString& text) { m_state.message(text); });
    // The lists refill the file list on every change of folder, and a pick changes its selection.
    QListWidget* files = save.files;
    connect(files->model(), &QAbstractItemModel::modelReset, this, &SavePanel::showTarget);
    connect(files->model(), &QAbstractItemModel::rowsInserted, this, &SavePanel::showTarget);
    connect(files->model(), &QAbstractItemModel::rowsRemoved, this, &SavePanel::showTarget);
    connect(files, &QListWidget::itemSelectionChanged, this, &SavePanel::showTarget);
    showTarget();
}

void SavePanel::open()
{
    emit opened();
    m_ui.area.panel->show();
    m_ui.open->hide();
}

void SavePanel::back()
{
    m_ui.area.panel->hide();
    emit closed();
    m_ui.open->show();
    setLabelText(m_ui.area.status, std::string());
}

void SavePanel::close()
{
    m_ui.area.panel->hide();
}

void SavePanel::enableOpen()
{
    m_ui.open->setEnabled(true);
}

void SavePanel::saveToFile()
{
    if (m_bookCheck.maySave())
        addScriptToSelectedFile(m_bookCheck, *m_lists, m_ui.area.status);
}

void SavePanel::saveAsNewFile()
{
    m_ui.saveScript->setEnabled(true); // from the first attempt on, even a cancelled one
    if (m_bookCheck.maySave())
        writeScriptAsNewFile(m_bookCheck, *m_lists, m_ui.area.status);
}

void SavePanel::openScrollArea()
{
    m_scroll.area.panel->show();
}

void SavePanel::closeScrollArea()
{
    m_scroll.area.panel->hide();
    setLabelText(m_scroll.area.status, std::string());
}

void SavePanel::enableScrollArea()
{
    m_scroll.open->setEnabled(true);
}

void SavePanel::saveScrollToFile()
{
    if (m_scrollCheck.maySave())
        addScriptToSelectedFile(m_scrollCheck, *m_scrollLists, m_scroll.area.status);
}

void SavePanel::saveScrollAsNewFile()
{
    if (m_scrollCheck.maySave())
        writeScriptAsNewFile(m_scrollCheck, *m_scrollLists, m_scroll.area.status);
}

// The view keeps its text: the file gets the script in front of its former content.
void SavePanel::addScriptToSelectedFile(const ScriptCheck& check, const FolderBrowser& lists, QLabel* status)
{
    const QString path = lists.selectedFile();
    if (!isExistingFile(path)) {
        m_state.message(windowText(kNoFileSelectedMessage));
        return;
    }
    const std::string script = check.view()->text();
    const LineEnds ends = scriptLineEnds(m_state.target);
    // The add refuses under the file's lock when the file already holds the script's books, so one
    // that another writer added a moment ago is seen too; only then is the user asked.
    Duplicates found;
    Result added = addToScriptFile(nativePath(path), addWithoutDuplicatesRule(script, found, ends));
    if (!found.empty()) {
        bool replace = false;
        if (!askAboutDuplicates(path, script, replace))
            return;
        added = addToScriptFile(path, replace ? replaceRule(script, ends) : addRule(script, ends));
    }
    if (!added) {
        m_state.message(added.message);
        return;
    }
    playSaveSound();
    setSavedStatus(status);
}

void SavePanel::writeScriptAsNewFile(ScriptCheck& check, FolderBrowser& lists, QLabel* status)
{
    const std::string script = check.view()->text();
    const LineEnds ends = scriptLineEnds(m_state.target);
    // The view shows the two breaks the file gets before "[eof]", whatever happens next.
    check.view()->setText(withNewFileBreaks(script, ends));
    const std::optional<QString> name = m_state.dialogs->inputQuery(
        windowText("Jmeno noveho souboru"),
        windowText("Jméno nového souboru skriptů, bez přípony (.scp se doplní).\nSoubor vznikne ve složce %1.")
            .arg(QDir::toNativeSeparators(lists.folder())),
        QString(), 255);
    if (!name)
        return;
    const std::string bytes = newFileContent(script, ends);
    Result written = createScriptFileIn(lists.folder(), *name, bytes, false);
    if (written.failure == Failure::Exists) {
        if (!m_state.dialogs->question(windowText("Soubor „%1.scp“ už existuje. Přepsat?").arg(*name)))
            return;
        written = createScriptFileIn(lists.folder(), *name, bytes, true);
    }
    if (!written) {
        m_state.message(written.message);
        return;
    }
    lists.rereadFiles();
    playSaveSound();
    setSavedStatus(status);
}

bool SavePanel::askAboutDuplicates(const QString& path, const std::string& script, bool& replace)
{
    replace = false;
    std::string bytes;
    if (const Result read = readScriptFile(path, bytes); !read) {
        m_state.message(read.message);
        return false;
    }
    const Duplicates found = duplicatesOnAdd(script, bytes);
    if (found.empty())
        return true;
    QStringList names;
    for (const std::string& name : found.names)
        names << fromCp1250(name);
    // The buttons say what they do: a plain "No" reads as "write nothing", yet it adds a second copy.
    const QString question
        = windowText("Soubor „%1“ už obsahuje „%2“.\n\n"
                     "„Nahradit“ starou verzi ze souboru odstraní a server ukáže tu novou.\n"
                     "„Přidat druhou kopii“ nechá v souboru obě a server bude dál ukazovat tu starou, protože v "
                     "souboru stojí níž.\n"
                     "„Zrušit“ nic nezapíše.")
              .arg(QFileInfo(path).fileName(), names.join(QStringLiteral("“, „")));
    switch (m_state.dialogs->questionWithCancel(question, windowText("Nahradit"), windowText("Přidat druhou kopii"))) {
    case Choice::Yes:
        replace = true;
        return true;
    case Choice::No:
        return true;
    case Choice::Cancel:
        break;
    }
    return false;
}

void SavePanel::setSavedStatus(QLabel* status)
{
    status->setText(windowText(kSaved));
    status->adjustSize();
}

// A sound that cannot be played is skipped: the file is already saved, and that is what counts.
void SavePanel::playSaveSound()
{
    if (!m_ui.sound->isChecked()) // "přehravat zvuk" (play the sound)
        return;
    if (!m_sound)
        m_sound = new QtSound(this);
    m_sound->play(soundFile(m_soundPath));
}

void SavePanel::showTarget()
{
    const QString file = m_lists->selectedFile();
    refreshLabel(m_ui.target, QDir::toNativeSeparators(file.isEmpty() ? m_lists->folder() : file));
}

} // namespace qm
