#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "compile/book.h"
#include "compile/make_script.h"
#include "compile/target.h"
#include "handles.h"
#include "layout.h"
#include "server/library.h"
#include "store/book_settings.h"
#include "store/property_library.h"
#include "text/client_font.h"
#include "text/encoding.h"
#include "text/progress.h"

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QThread;

namespace qm {

class Dialogs;
class FolderBrowser;
class Sound;
class LibraryTableModel;
class Memo;
struct Finding;
struct ScriptEntry;
struct ItemFields;
struct LoadedBook;
struct LoadedScroll;

/// The translation context of the window's own texts (tr() inside TForm1).
inline constexpr char kWindowContext[] = "qm::TForm1";

/// Refusals shared by "formátuj" and "podtvrdit nast.." (Czech; the window shows them translated).
inline constexpr char kSettingsNotSetMessage[]
    = QT_TRANSLATE_NOOP("qm::TForm1", "nejsou nastaveny hodnoty pro formatovani");
inline constexpr char kNoTextMessage[] = QT_TRANSLATE_NOOP("qm::TForm1", "Neni vlozen zadny text k formatovani");

/// A window text marked with QT_TRANSLATE_NOOP("qm::TForm1", …), in the user's language.
QString windowText(const char* source);

/// A field's or a label's text as Windows-1250 bytes, and back; a label is sized to its new text.
std::string fieldText(const QLineEdit* edit);
void setFieldText(QLineEdit* edit, const std::string& cp1250);
std::string labelText(const QLabel* label);
void setLabelText(QLabel* label, const std::string& cp1250);

/// A source text kept in memory for "Obnov"; while `taken`, "formátuj" keeps the stored copy.
struct SourceBackup {
    std::string text;
    bool taken = false;
};

/// The one window of the program. Every region exists from the start; the handlers only show, hide,
/// enable and fill them, and call the compiler and the store for the work.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    /// `startFolder` is where the save panel opens and the sound is looked for; the record files are
    /// read and written in `recordsFolder` (the user's folder, see prepareRecordsFolder).
    TForm1(QString startFolder, QString recordsFolder, Dialogs* dialogs, QWidget* parent = nullptr);
    /// A window whose records lie in its start folder.
    TForm1(const QString& startFolder, Dialogs* dialogs, QWidget* parent = nullptr)
        : TForm1(startFolder, startFolder, dialogs, parent)
    {
    }
    ~TForm1() override;

    /// The control with this designer name, or nullptr. The handlers use the typed handles (m_ui);
    /// this is for finding a control from outside, as the tests do.
    template <class T> T* ctl(const char* name) const
    {
        return qobject_cast<T*>(m_controls.value(QString::fromLatin1(name)));
    }
    QWidget* control(const QString& name) const { return m_controls.value(name); }

    const BookSettings& bookSettings() const { return m_settings; }
    const SourceBackup& sourceBackup() const { return m_backup; }
    const ProgressCounter& progressCounter() const { return m_progress; }
    /// The folder the record files are read and written in (the save panel keeps a folder of its own,
    /// see saveLists()).
    const QString& recordsFolder() const { return m_recordsFolder; }
    const QString& startFolder() const { return m_startFolder; }

    // ---- window creation --------------------------------------------------------------------
    void FormCreate();

    // ---- main menu and navigation (form1_menu.cpp) ------------------------------------------
    void Button28Click(); // "Vytvoř Knihu"
    void Button8Click();  // "Zpět" of the book settings
    void Button2Click();  // "Konec" of the main menu: opens the about box
    void Button24Click(); // "zpět" of the about box
    void Button23Click(); // "Konec" of the about box: ends the program
    void Button4Click();  // "Jak na to.." opens the help
    void Button26Click(); // "Bez nápovědy" closes it
    void Panel1Click();   // the main menu's own surface
    void Image2Click();   // the logo shows the promotional picture
    void Button28MouseMove();
    void Button32MouseMove();
    void Panel1MouseMove();

    // ---- book creator: text area (form1_book.cpp) -------------------------------------------
    void Button3Click();  // "formátuj"
    void Button13Click(); // "Uschovej"
    void Button12Click(); // "OK" of the backup question
    void Button14Click(); // "Zpět" of the backup question
    void Button5Click();  // "Obnov"
    void Button51Click(); // "Bez diakritiky" of the book text
    /// The item-definition fields as the controls hold them now, in an encoding of book texts.
    ItemFields itemFields(TextEncoding encoding = TextEncoding::Windows1250) const;

    // ---- book settings and item fields (form1_settings.cpp) ---------------------------------
    void Button7Click(); // "podtvrdit nast.."
    void Button9Click(); // "Uložit nast.."
    void Edit3KeyPress();
    void Edit4KeyPress();
    void Edit5KeyPress();
    void Edit3Change();
    void Button27Click(); // "Vzhled knihy"
    void Button31Click(); // "Zpět" of the appearance chooser
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void CheckBox2Click();
    /// The ten settings fields (Edit1 ... Edit10) as Windows-1250 text.
    SettingsFields settingsFields() const;

    // ---- scroll creator (form1_scroll.cpp) --------------------------------------------------
    void Button32Click(); // "Vytvoř Svitek"
    void Button33Click(); // "Zpět" of the scroll settings
    void Button34Click(); // "Potvrdit nast.."
    void Button36Click(); // "Formátovat"
    void Button52Click(); // "Bez diakritiky" of the scroll text

    // ---- target server (form1_target.cpp) ----------------------------------------------------
    /// The server generation scripts are made for; chosen on the book and the scroll settings panels
    /// and remembered in the program's settings.
    Target target() const { return m_target; }
    void setTarget(Target target);
    /// The width and lines fields made to suit the target: today's client measures in its own font,
    /// at most kClientWidestLine pixels and kClientPageLines lines.
    void fitSettingsToTarget(Target before, Target after);
    /// "Písma klienta": the player's game folder chosen, its fonts read and remembered; × forgets them.
    void clientFontsClick();
    void clientFontsClearClick();
    /// Reads the fonts of `folder`; false, with the reason shown, when they cannot be used.
    bool useClientFonts(const QString& folder);
    /// The client font books are measured and previewed in: the player's own when its folder is set.
    std::shared_ptr<const ClientFont> clientFont() const;
    void TargetBoxChange(int index); // either of the two target choices

    // ---- about box and help (form1_about.cpp) -----------------------------------------------
    void Label15Click();

    // ---- save panel (form1_save.cpp) --------------------------------------------------------
    void Button6Click(); // "Ulož do"
    void Button1Click(); // "Zpět" of the save panel
    void zavreni();      // closes the library-wipe question, the properties panel and the save panel
    void Button10Click(); // "Uložit do souboru"; also "Uložit" (Button25) of the book settings
    void Button11Click(); // "Vytvořit nový soubor"
    void Button47Click(); // "Uložit do" of the scroll settings: shows the scroll save area
    void Button46Click(); // "Zpět" of the scroll save area
    void Button44Click(); // adds the scroll script at the top of the selected file
    void Button48Click(); // writes the scroll script as a new file (the button is Button45)
    /// The save panel's drive box, folder list and file list; the scroll save area's.
    const FolderBrowser& saveLists() const { return *m_saveLists; }
    const FolderBrowser& scrollSaveLists() const { return *m_scrollSaveLists; }
    /// Replaces the notification sound player (the window's own plays through the sound system).
    void setSound(Sound* sound) { m_zvuk = sound; }

    // ---- loading back from a script file (form1_load.cpp) ------------------------------------
    void Button53Click(); // "Načíst knihu" on the save panel: a book or scroll of the selected file

    // ---- the library page (form1_library.cpp) -----------------------------------------------
    void libraryButtonClick();   // "Knihovna" on the main menu: the page, the remembered folder read anew
    void libraryBackClick();     // "Zpět" of the page
    void libraryChooseClick();   // "Vybrat složku.."
    void libraryFolderEntered(); // Enter in the folder field: the folder typed there
    void libraryNewClick();      // "Nová kniha": the book creator with the library's next free name
    /// Reads the library of `folder` on a worker thread into the table; a reading under way is
    /// cancelled. The folder is remembered for the next start.
    void openLibrary(const QString& folder);
    /// Opens the book or scroll shown in the table's `row` in its creator, as "Načíst knihu" does, with
    /// the save lists on its file, so that saving offers to replace it there.
    void openLibraryEntry(int row);
    const LibraryTableModel& libraryModel() const { return *m_libraryModel; }
    /// True while a reading started by openLibrary has not handed its result over.
    bool libraryReading() const { return m_libraryCancel != nullptr; }
    /// Replaces how the worker reads a library (readLibrary); tests hold a reading up with it.
    using LibraryReader
        = std::function<std::optional<Library>(const std::filesystem::path&, const LibraryReadOptions&)>;
    void setLibraryReader(LibraryReader reader) { m_libraryReader = std::move(reader); }

    // ---- custom properties panel (form1_properties.cpp) -------------------------------------
    /// Creation step: loads the property library into the editor and the thirteen rows.
    void loadPropertyLibraryAtStart();
    /// Creation step: ticks "Pouze vložit", greys and disables the editor list.
    void setLibraryEditorInsertMode();
    /// One line (key text + value text) per ticked property row, in row order.
    std::vector<std::string> propertyRowLines() const;
    void Button15Click(); // "vlastní vlastnosti" opens the panel
    void Button16Click(); // "Zavři"
    void pClick();        // "Pouze vložit" switches the editor between insert and edit mode
    void vlaChange();     // the user changed the editor list: its text goes to the editor field
    void Edit19KeyPress(int key);
    void Button18Click(); // "Uložit" of the editor
    void Button17Click(); // "Vymazat"
    void Button20Click(); // "Vymazat vše" asks first
    void Button21Click(); // "ano": empties the library
    void Button22Click(); // "ne" (also Esc): closes the question
    void Button19Click(); // "Uložit" of the rows
    void Edit6KeyPress();
    void Edit7KeyPress();
    void Edit8KeyPress();
    void Edit9KeyPress();
    void Edit10KeyPress();

    // ---- hints (form1_hints.cpp) ------------------------------------------------------------
    /// Shows the hint row of a control; false when it has none.
    bool showHintFor(const QString& element);
    void setHintLines(const QString& line1, const QString& line2, const QString& line3);
    void clearHintLines();

    // ---- server check of the scripts (form1_check.cpp) --------------------------------------
    /// The book creator's script (Memo2) or the scroll creator's (Memo4).
    enum class Creator { Book, Scroll };
    /// Reads the creator's script view as the server will; lists the findings on its "Kontrola" page
    /// and counts them in the hint lines.
    std::vector<Finding> checkScriptView(Creator creator);
    /// "Opravit": the last script made again with its text lines in their safe form, then checked again;
    /// returns the new findings.
    std::vector<Finding> fixScript(Creator creator);
    /// Before a save: true when the script in the view may be written. A fatal finding refuses it and,
    /// where the safe forms can help, asks whether to fix the script first.
    bool scriptMaySave(Creator creator);

    // ---- pointer dispatch (form1_pointer.cpp) -----------------------------------------------
    /// The element that takes a pointer event at a window position: the topmost shown element,
    /// a disabled control passing it on to the region that holds it.
    QWidget* elementAt(const QPoint& windowPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    void connectMenu();
    void connectBook();
    void connectSettings();
    void connectScroll();
    void connectAbout();
    void connectCheck();
    void connectSave();
    void connectProperties();
    void connectTarget();
    void fillAboutTexts();

    void keyPressed(QObject* watched, QKeyEvent* event);
    void pointerMoved(QWidget* element);
    void pointerClicked(QWidget* element);

    void loadSettingsAtStart();
    void fillSettingsFields(const SettingsFields& fields);
    bool keyPressTooLong(QLineEdit* edit, const QString& message, const char* putBack);
    void propertiesKeyPressed(QObject* watched, QKeyEvent* event);
    void fillLibraryControls(const LibraryControls& controls);
    bool editLibrary(bool saveEntry, bool deleteEntry, bool deleteAll);
    bool libraryWriteRefused();
    void rowValueKeyPress(QLineEdit* edit);
    void chooseAppearance(const QRadioButton* radio);
    void setTitle(const QString& text);
    void showError(const QString& text);
    void showError(const std::string& utf8) { showError(QString::fromStdString(utf8)); }
    void message(const QString& text);
    void onClick(QAbstractButton* button, void (TForm1::*handler)());

    QString m_startFolder;
    QString m_recordsFolder;
    Dialogs* m_dialogs;
    ControlMap m_controls;
    Handles m_ui; ///< typed handles to the controls, filled once after the layout is built
    BookSettings m_settings;
    PropertyLibrary m_library;
    QString m_libraryLoadError; ///< why the library could not be read at start; every write is refused then
    SourceBackup m_backup;
    ProgressCounter m_progress;
    Target m_target = Target::Sphere055;
    std::shared_ptr<const ClientFont> m_clientFont; ///< read from the player's font folder, if any
    QString m_soundPath;

    // Save panel and scroll save area (form1_save.cpp).
    void addScriptToSelectedFile(const Memo* view, const FolderBrowser& lists, QLabel* status);
    void writeScriptAsNewFile(Memo* view, FolderBrowser& lists, QLabel* status);
    void playSaveSound();
    void setSavedStatus(QLabel* status);
    /// The settings status lines (Label2 ... Label11), after every change of the settings.
    void showSettingsStatus();
    /// The file or folder the save panel writes to (Label12), after every change of its lists.
    void showSaveTarget();

    // Loading back and the duplicate question (form1_load.cpp).
    void connectLoad();
    /// A script file's text as the creators' views hold it for the target (see Button53Click).
    std::string textForLoading(std::string text, bool utf8) const;
    /// Loads `entry` of the script `text` into its creator.
    void loadScriptEntry(std::string_view text, const ScriptEntry& entry);
    /// Asks what to do with the file's old definitions of the script's books, items and scrolls;
    /// false when the user calls the save off. `replace` tells whether to take them out.
    bool askAboutDuplicates(const QString& path, const std::string& script, bool& replace);
    void loadBookIntoCreator(const LoadedBook& book);
    void loadScrollIntoCreator(const LoadedScroll& scroll);
    /// Ticks one property row per line whose key the library knows; the lines it does not know.
    std::vector<std::string> loadPropertyRows(const std::vector<std::string>& lines);
    FolderBrowser* m_saveLists = nullptr;       // DriveComboBox1, ulozd (folders), ulozs (files)
    FolderBrowser* m_scrollSaveLists = nullptr; // the lists of the scroll save area Panel16
    Sound* m_zvuk = nullptr;                    // "zvuk" (sound): made on the first save unless set

    // What the last "formátuj" and "Formátovat" made their scripts of, for "Opravit" and for telling
    // the script made from one edited by hand (form1_check.cpp).
    struct ScriptRun {
        ScriptRequest request;
        std::string source; ///< the text the script was made of
        std::string script; ///< as the view got it
        OwnSections own;
        Unfitted unfitted; ///< characters of the source the text view holds as "?"
    };
    /// Makes the script of `run` (its source left as it is), the text lines in their safe form when the
    /// request asks; the script goes into the run, the findings are returned.
    static std::vector<Finding> makeScript(ScriptRun& run);
    /// The characters `view` holds as "?" for want of them in its encoding, while its `text` still holds
    /// a "?" (none once the user took them all out).
    static Unfitted heldAsQuestionMarks(const Memo& view, std::string_view text);
    void scriptFormatted(Creator creator, ScriptRun run, const std::vector<Finding>& findings);
    /// Lists the findings of the creator's script on its "Kontrola" page and counts them in the hint lines.
    void showFindings(Creator creator, const std::vector<Finding>& findings);
    void showFindingLine(Creator creator, std::size_t line);
    const CheckHandles& checkHandles(Creator creator) const;
    std::optional<ScriptRun>& runOf(Creator creator) { return creator == Creator::Book ? m_bookRun : m_scrollRun; }
    std::optional<ScriptRun> m_bookRun;
    std::optional<ScriptRun> m_scrollRun;

    // The library page (form1_library.cpp).
    void connectLibrary();
    void libraryProgress(quint64 run, int percent);
    void libraryRead(quint64 run, std::shared_ptr<const Library> library);
    void cancelLibraryReading();
    void showLibraryStatus();
    LibraryTableModel* m_libraryModel = nullptr;
    LibraryReader m_libraryReader;
    std::shared_ptr<std::atomic<bool>> m_libraryCancel; ///< the reading under way's; null when none
    quint64 m_libraryRun = 0;                           ///< the number of the last reading started
    std::vector<QPointer<QThread>> m_libraryThreads;

    // Pointer dispatch state.
    QPointer<QWidget> m_pressedElement;
    qint64 m_lastPointerKey[3] = { 0, 0, 0 };
};

} // namespace qm
