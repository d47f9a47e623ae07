// Save panel: opening and closing it, zavreni (closing), adding the script to a file or writing it
// as a new one, the notification sound, and the status lines. The scroll save area works alike.
#include <optional>
#include <string>
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "assets/asset_paths.h"
#include "form1.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "platform/file_lists.h"
#include "platform/sound.h"
#include "store/atomic_write.h"
#include "store/script_file.h"
#include "store/window_paths.h"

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

void TForm1::connectSave()
{
    const SaveAreaHandles& save = m_ui.save.area;
    const SaveAreaHandles& scrollSave = m_ui.scrollSave;
    onClick(m_ui.settings.saveTo, &TForm1::Button6Click);
    onClick(save.back, &TForm1::Button1Click);
    onClick(save.add, &TForm1::Button10Click);
    onClick(m_ui.settings.saveScript, &TForm1::Button10Click);
    onClick(save.create, &TForm1::Button11Click);
    onClick(m_ui.scroll.saveTo, &TForm1::Button47Click);
    onClick(scrollSave.back, &TForm1::Button46Click);
    onClick(scrollSave.add, &TForm1::Button44Click);
    onClick(scrollSave.create, &TForm1::Button48Click);
    // "Formátovat" makes a scroll script, so from then on it can be saved.
    connect(m_ui.scroll.format, &QAbstractButton::clicked, this, [this] { m_ui.scroll.saveTo->setEnabled(true); });

    m_saveLists = new FolderBrowser(save.drives, save.folders, save.files, m_startFolder, this);
    m_scrollSaveLists = new FolderBrowser(scrollSave.drives, scrollSave.folders, scrollSave.files, m_startFolder, this);
    for (FolderBrowser* lists : { m_saveLists, m_scrollSaveLists })
        lists->setErrorReporter([this](const QString& text) { showError(text); });
    // The lists refill the file list on every change of folder, and a pick changes its selection.
    QListWidget* files = save.files;
    connect(files->model(), &QAbstractItemModel::modelReset, this, &TForm1::showSaveTarget);
    connect(files->model(), &QAbstractItemModel::rowsInserted, this, &TForm1::showSaveTarget);
    connect(files->model(), &QAbstractItemModel::rowsRemoved, this, &TForm1::showSaveTarget);
    connect(files, &QListWidget::itemSelectionChanged, this, &TForm1::showSaveTarget);
}

void TForm1::Button6Click()
{
    m_ui.book.notebook->hide();
    m_ui.book.backupQuestion->hide();
    m_ui.settings.panel->hide();
    m_ui.menu.panel->hide();
    m_ui.save.area.panel->show();
    m_ui.properties.panel->hide();
    m_ui.properties.question->hide();
    m_ui.settings.format->hide();
    m_ui.book.restore->hide();
    m_ui.menu.about->hide();
    m_ui.settings.saveTo->hide();
    m_ui.book.box->hide();
}

void TForm1::Button1Click()
{
    m_ui.save.area.panel->hide();
    for (QWidget* shown :
         std::initializer_list<QWidget*> { m_ui.book.notebook, m_ui.menu.panel, m_ui.settings.format, m_ui.book.restore,
                                           m_ui.menu.about, m_ui.settings.saveTo, m_ui.book.box, m_ui.settings.panel })
        shown->show();
    setLabelText(m_ui.save.area.status, std::string());
}

void TForm1::zavreni()
{
    m_ui.properties.question->hide();
    m_ui.properties.panel->hide();
    m_ui.save.area.panel->hide();
}

void TForm1::Button10Click()
{
    if (scriptMaySave(Creator::Book))
        addScriptToSelectedFile(m_ui.views.bookScript, *m_saveLists, m_ui.save.area.status);
}

void TForm1::Button11Click()
{
    m_ui.settings.saveScript->setEnabled(true); // from the first attempt on, even a cancelled one
    if (scriptMaySave(Creator::Book))
        writeScriptAsNewFile(m_ui.views.bookScript, *m_saveLists, m_ui.save.area.status);
}

void TForm1::Button47Click()
{
    m_ui.scrollSave.panel->show();
}

void TForm1::Button46Click()
{
    m_ui.scrollSave.panel->hide();
    setLabelText(m_ui.scrollSave.status, std::string());
}

void TForm1::Button44Click()
{
    if (scriptMaySave(Creator::Scroll))
        addScriptToSelectedFile(m_ui.views.scrollScript, *m_scrollSaveLists, m_ui.scrollSave.status);
}

void TForm1::Button48Click()
{
    if (scriptMaySave(Creator::Scroll))
        writeScriptAsNewFile(m_ui.views.scrollScript, *m_scrollSaveLists, m_ui.scrollSave.status);
}

// The view keeps its text: the file gets the script in front of its former content.
void TForm1::addScriptToSelectedFile(const Memo* view, const FolderBrowser& lists, QLabel* status)
{
    const QString path = lists.selectedFile();
    if (!isExistingFile(path)) {
        m_dialogs->message(windowText(kNoFileSelectedMessage));
        return;
    }
    const std::string script = view->text();
    const LineEnds ends = scriptLineEnds(m_target);
    // The add refuses under the file's lock when the file already holds the script's books, so one
    // that another writer added a moment ago is seen too; only then is the user asked.
    Duplicates found;
    Result added = addScriptToFileWithoutDuplicates(nativePath(path), script, found, ends);
    if (!found.empty()) {
        bool replace = false;
        if (!askAboutDuplicates(path, script, replace))
            return;
        added = replace ? replaceInScriptFile(path, script, ends) : addScriptToFile(path, script, ends);
    }
    if (!added) {
        showError(added.message);
        return;
    }
    playSaveSound();
    setSavedStatus(status);
}

void TForm1::writeScriptAsNewFile(Memo* view, FolderBrowser& lists, QLabel* status)
{
    const std::string script = view->text();
    // The view shows the two breaks the file gets before "[eof]", whatever happens next.
    view->setText(withNewFileBreaks(script, scriptLineEnds(m_target)));
    const std::optional<QString> name = m_dialogs->inputQuery(
        tr("Jmeno noveho souboru"),
        tr("Jméno nového souboru skriptů, bez přípony (.scp se doplní).\nSoubor vznikne ve složce %1.")
            .arg(QDir::toNativeSeparators(lists.folder())),
        QString(), 255);
    if (!name)
        return;
    Result written = writeNewScriptFileIn(lists.folder(), *name, script, false, scriptLineEnds(m_target));
    if (written.failure == Failure::Exists) {
        if (!m_dialogs->question(tr("Soubor „%1.scp“ už existuje. Přepsat?").arg(*name)))
            return;
        written = writeNewScriptFileIn(lists.folder(), *name, script, true, scriptLineEnds(m_target));
    }
    if (!written) {
        showError(written.message);
        return;
    }
    lists.rereadFiles();
    playSaveSound();
    setSavedStatus(status);
}

void TForm1::setSavedStatus(QLabel* status)
{
    status->setText(windowText(kSaved));
    status->adjustSize();
}

// A sound that cannot be played is skipped: the file is already saved, and that is what counts.
void TForm1::playSaveSound()
{
    if (!m_ui.save.sound->isChecked()) // "přehravat zvuk" (play the sound)
        return;
    if (!m_zvuk)
        m_zvuk = new QtSound(this);
    m_zvuk->play(soundFile(m_soundPath));
}

void TForm1::showSettingsStatus()
{
    const std::string status[] = {
        "Delka radky   = " + std::to_string(m_settings.lineWidth()),
        "Pocet radek   = " + std::to_string(m_settings.linesPerPage()),
        "Nazev scriptu = " + m_settings.scriptName(),
        "Nazev knihy   = " + m_settings.bookTitle(),
        "Jmeno autora  = " + m_settings.author(),
    };
    static_assert(std::size(status) == std::extent_v<decltype(WindowHandles::settingsStatus)>);
    for (std::size_t i = 0; i < std::size(status); ++i)
        refreshLabel(m_ui.window.settingsStatus[i], fromCp1250(status[i]));
}

void TForm1::showSaveTarget()
{
    const QString file = m_saveLists->selectedFile();
    refreshLabel(m_ui.window.saveTarget, QDir::toNativeSeparators(file.isEmpty() ? m_saveLists->folder() : file));
}

} // namespace qm
