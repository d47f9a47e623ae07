// Save panel: opening and closing it, zavreni (closing), adding the script to a file or writing it
// as a new one, the notification sound, and the status timer. The scroll save area works alike.
#include <optional>
#include <string>
#include <utility>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>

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
    if (label && label->text() != text) {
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
    onClick("Button6", &TForm1::Button6Click);
    onClick("Button1", &TForm1::Button1Click);
    onClick("Button10", &TForm1::Button10Click);
    onClick("Button25", &TForm1::Button10Click);
    onClick("Button11", &TForm1::Button11Click);
    onClick("Button47", &TForm1::Button47Click);
    onClick("Button46", &TForm1::Button46Click);
    onClick("Button44", &TForm1::Button44Click);
    onClick("Button45", &TForm1::Button48Click);
    // "Formátovat" makes a scroll script, so from then on it can be saved.
    if (auto* format = ctl<QAbstractButton>("Button36"))
        connect(format, &QAbstractButton::clicked, this, [this] { setEnabledCtl("Button47", true); });

    m_saveLists = new FolderBrowser(ctl<QComboBox>("DriveComboBox1"), ctl<QListWidget>("ulozd"),
                                    ctl<QListWidget>("ulozs"), m_startFolder, this);
    m_scrollSaveLists = new FolderBrowser(ctl<QComboBox>("DriveComboBox2"), ctl<QListWidget>("DirectoryListBox1"),
                                          ctl<QListWidget>("FileListBox1"), m_startFolder, this);
    for (FolderBrowser* lists : { m_saveLists, m_scrollSaveLists })
        lists->setErrorReporter([this](const QString& text) { showError(text); });
}

void TForm1::Button6Click()
{
    setShown("book", false);
    setShown("Panel6", false);
    setShown("Panel2", false);
    setShown("Panel1", false);
    setShown("Panel3", true);
    setShown("Panel4", false);
    setShown("Panel8", false);
    setShown("Button3", false);
    setShown("Button5", false);
    setShown("Button2", false);
    setShown("Button6", false);
    setShown("GroupBox3", false);
}

void TForm1::Button1Click()
{
    setShown("Panel3", false);
    for (const char* name : { "book", "Panel1", "Button3", "Button5", "Button2", "Button6", "GroupBox3", "Panel2" })
        setShown(name, true);
    setLabelText("Label13", std::string());
}

void TForm1::zavreni()
{
    setShown("Panel8", false);
    setShown("Panel4", false);
    setShown("Panel3", false);
}

void TForm1::Button10Click()
{
    if (scriptMaySave(Creator::Book))
        addScriptToSelectedFile("Memo2", *m_saveLists, "Label13");
}

void TForm1::Button11Click()
{
    setEnabledCtl("Button25", true); // from the first attempt on, even a cancelled one
    if (scriptMaySave(Creator::Book))
        writeScriptAsNewFile("Memo2", *m_saveLists, "Label13");
}

void TForm1::Button47Click()
{
    setShown("Panel16", true);
}

void TForm1::Button46Click()
{
    setShown("Panel16", false);
    setLabelText("Label58", std::string());
}

void TForm1::Button44Click()
{
    if (scriptMaySave(Creator::Scroll))
        addScriptToSelectedFile("Memo4", *m_scrollSaveLists, "Label58");
}

void TForm1::Button48Click()
{
    if (scriptMaySave(Creator::Scroll))
        writeScriptAsNewFile("Memo4", *m_scrollSaveLists, "Label58");
}

// The view keeps its text: the file gets the script in front of its former content.
void TForm1::addScriptToSelectedFile(const char* memoName, const FolderBrowser& lists, const char* statusLabel)
{
    const QString path = lists.selectedFile();
    if (!isExistingFile(path)) {
        m_dialogs->message(windowText(kNoFileSelectedMessage));
        return;
    }
    const std::string script = memo(memoName)->text();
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
    setSavedStatus(statusLabel);
}

void TForm1::writeScriptAsNewFile(const char* memoName, FolderBrowser& lists, const char* statusLabel)
{
    Memo* view = memo(memoName);
    const std::string script = view->text();
    // The view shows the two breaks the file gets before "[eof]", whatever happens next.
    view->setText(withNewFileBreaks(script, scriptLineEnds(m_target)));
    const std::optional<QString> name = m_dialogs->inputQuery(tr("Jmeno noveho souboru"), QString(), QString(), 255);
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
    setSavedStatus(statusLabel);
}

void TForm1::setSavedStatus(const char* statusLabel)
{
    if (auto* label = ctl<QLabel>(statusLabel)) {
        label->setText(windowText(kSaved));
        label->adjustSize();
    }
}

// A sound that cannot be played is skipped: the file is already saved, and that is what counts.
void TForm1::playSaveSound()
{
    const auto* wanted = ctl<QAbstractButton>("CheckBox1"); // "přehravat zvuk" (play the sound)
    if (wanted && !wanted->isChecked())
        return;
    if (!m_zvuk)
        m_zvuk = new QtSound(this);
    m_zvuk->play(soundFile(m_soundPath));
}

void TForm1::Timer1Timer()
{
    const std::pair<const char*, std::string> status[] = {
        { "Label2", "Delka radky   = " + std::to_string(m_settings.lineWidth()) },
        { "Label3", "Pocet radek   = " + std::to_string(m_settings.linesPerPage()) },
        { "Label9", "Nazev scriptu = " + m_settings.scriptName() },
        { "Label10", "Nazev knihy   = " + m_settings.bookTitle() },
        { "Label11", "Jmeno autora  = " + m_settings.author() },
    };
    for (const auto& [name, text] : status)
        refreshLabel(ctl<QLabel>(name), fromCp1250(text));
    const QString file = m_saveLists->selectedFile();
    refreshLabel(ctl<QLabel>("Label12"), QDir::toNativeSeparators(file.isEmpty() ? m_saveLists->folder() : file));
}

} // namespace qm
