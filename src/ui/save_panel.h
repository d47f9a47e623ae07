#pragma once

#include <string>

#include <QObject>
#include <QString>

#include "handles.h"

class QLabel;

namespace qm {

class FolderBrowser;
class ScriptCheck;
class Sound;
class WindowState;

/// The book's save panel (Panel3) and the scroll's save area (Panel16): each adds its creator's script
/// at the top of the selected file or writes it as a new file, after the server check allows it.
class SavePanel : public QObject {
    Q_OBJECT
public:
    SavePanel(WindowState& state, const SaveHandles& ui, const ScrollSaveHandles& scroll, ScriptCheck& bookCheck,
              ScriptCheck& scrollCheck, QObject* parent = nullptr);

    /// The save panel's drive box, folder list and file list; the scroll save area's.
    FolderBrowser& lists() { return *m_lists; }
    const FolderBrowser& lists() const { return *m_lists; }
    FolderBrowser& scrollLists() { return *m_scrollLists; }
    /// Replaces the notification sound player (the window's own plays through the sound system).
    void setSound(Sound* sound) { m_sound = sound; }

public slots:
    void open();                // "Ulož do": the panel in place of the book creator
    void back();                // "Zpět": the book creator again
    void close();               // before a run of "formátuj"
    void saveToFile();          // "Uložit do souboru"; also "Uložit" of the book settings
    void saveAsNewFile();       // "Vytvořit nový soubor"
    void enableOpen();          // a book script was made
    void openScrollArea();      // "Uložit do" of the scroll settings
    void closeScrollArea();     // "Zpět" of the scroll save area
    void saveScrollToFile();    // adds the scroll script at the top of the selected file
    void saveScrollAsNewFile(); // writes the scroll script as a new file
    void enableScrollArea();    // a scroll script was made

signals:
    void opened();
    void closed();
    /// "Načíst knihu" with this file selected (empty when none is).
    void loadRequested(const QString& path);

private:
    void addScriptToSelectedFile(const ScriptCheck& check, const FolderBrowser& lists, QLabel* status);
    void writeScriptAsNewFile(ScriptCheck& check, FolderBrowser& lists, QLabel* status);
    /// Asks what to do with the file's old definitions of the script's books, items and scrolls;
    /// false when the user calls the save off. `replace` tells whether to take them out.
    bool askAboutDuplicates(const QString& path, const std::string& script, bool& replace);
    void playSaveSound();
    void setSavedStatus(QLabel* status);
    void showTarget();

    WindowState& m_state;
    SaveHandles m_ui;
    ScrollSaveHandles m_scroll;
    ScriptCheck& m_bookCheck;
    ScriptCheck& m_scrollCheck;
    FolderBrowser* m_lists = nullptr;       // DriveComboBox1, ulozd (folders), ulozs (files)
    FolderBrowser* m_scrollLists = nullptr; // the lists of the scroll save area Panel16
    Sound* m_sound = nullptr;               // made on the first save unless set
    QString m_soundPath;
};

} // namespace qm
