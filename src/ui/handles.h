// Typed handles to the window's controls: one struct of pointers per region, filled once from the
// controls the layout tables made, so that a handler never looks a control up by a name string and a
// misspelt name fails at start rather than doing nothing.
#pragma once

#include <QStringList>

#include "layout.h"
#include "store/property_library.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QWidget;

namespace qm {

class BookPreview;
class Memo;
class ScrollPreview;

/// Fills handles from the controls by their designer names. A name no control has, or one whose
/// control is of another type, leaves its handle null and is listed in missing().
class HandleBinder {
public:
    explicit HandleBinder(const ControlMap& controls)
        : m_controls(controls)
    {
    }
    template <class T> void operator()(T*& handle, const QString& name)
    {
        handle = qobject_cast<T*>(m_controls.value(name));
        if (!handle)
            m_missing << name;
    }
    template <class T> void operator()(T*& handle, const char* name) { (*this)(handle, QString::fromLatin1(name)); }
    const QStringList& missing() const { return m_missing; }

private:
    const ControlMap& m_controls;
    QStringList m_missing;
};

/// The four text views of the creators.
struct TextViews {
    Memo* bookText = nullptr;     // Memo1, the book's source
    Memo* bookScript = nullptr;   // Memo2
    Memo* scrollText = nullptr;   // Memo3
    Memo* scrollScript = nullptr; // Memo4
};

/// What the window shows outside the regions: the title and the hint lines.
struct WindowHandles {
    QLabel* title = nullptr; // Label34
    QLabel* hintLines[3] = {};
};

/// The main menu (Panel1).
struct MenuHandles {
    QFrame* panel = nullptr;
    QPushButton* book = nullptr;     // Button28 "Vytvoř Knihu"
    QPushButton* scroll = nullptr;   // Button32 "Vytvoř Svitek"
    QPushButton* library = nullptr;  // libraryButton
    QPushButton* about = nullptr;    // Button2 "Konec"
    QLabel* logo = nullptr;          // Image2
    QLabel* bookPicture = nullptr;   // Image10, while the pointer is on "Vytvoř Knihu"
    QLabel* scrollPicture = nullptr; // Image11, while it is on "Vytvoř Svitek"
    QLabel* promoPicture = nullptr;  // Image12, after a click on the logo
};

/// The book creator's text area (GroupBox3): the notebook, the backup question and the gauge, with
/// "formátuj" of the settings panel and the working text.
struct BookHandles {
    QGroupBox* box = nullptr;
    QTabWidget* notebook = nullptr; // book
    BookPreview* preview = nullptr;
    QPushButton* keep = nullptr;      // Button13 "Uschovej"
    QPushButton* restore = nullptr;   // Button5 "Obnov"
    QPushButton* plain = nullptr;     // Button51 "Bez diakritiky"
    QFrame* backupQuestion = nullptr; // Panel6
    QLabel* backupText = nullptr;     // Label14
    QPushButton* backupYes = nullptr; // Button12
    QPushButton* backupNo = nullptr;  // Button14
    QFrame* gaugePanel = nullptr;     // Panel5
    QProgressBar* gauge = nullptr;    // puruh
    QPushButton* format = nullptr;    // Button3 "formátuj"
    QLabel* workingText = nullptr;    // Label1
};

/// The book settings panel (Panel2) with its help (Panel9) and its appearance chooser (GroupBox2).
/// The settings' five row values are the first five property rows' value fields (Edit6 ... Edit10).
struct SettingsHandles {
    QFrame* panel = nullptr;
    QLineEdit* lineWidth = nullptr;     // Edit1
    QLineEdit* linesPerPage = nullptr;  // Edit2
    QLineEdit* scriptName = nullptr;    // Edit3
    QLineEdit* bookTitle = nullptr;     // Edit4
    QLineEdit* author = nullptr;        // Edit5
    QPushButton* confirm = nullptr;     // Button7 "podtvrdit nast.."
    QPushButton* save = nullptr;        // Button9 "Uložit nast.."
    QPushButton* back = nullptr;        // Button8
    QPushButton* help = nullptr;        // Button4 "Jak na to.."
    QPushButton* noHelp = nullptr;      // Button26 "Bez nápovědy"
    QFrame* helpPanel = nullptr;        // Panel9
    QPushButton* appearance = nullptr;  // Button27 "Vzhled knihy"
    QGroupBox* chooser = nullptr;       // GroupBox2
    QRadioButton* looks[6] = {};        // RadioButton1 ... RadioButton6
    QPushButton* chooserBack = nullptr; // Button31
    /// Line width, lines per page, script name, book title, author (Label2, 3, 9, 10, 11).
    QLabel* status[5] = {};
};

/// The item definition fields on the book settings panel; the scroll script takes the category
/// texts from here too.
struct ItemHandles {
    QLabel* itemdefLine = nullptr;      // Label33
    QLabel* idLine = nullptr;           // Label32
    QLineEdit* category = nullptr;      // Edit20
    QLineEdit* subsection = nullptr;    // Edit21
    QLineEdit* description = nullptr;   // Edit22
    QLabel* triggerLine = nullptr;      // Label39
    QLineEdit* more1 = nullptr;         // Edit23
    QCheckBox* userDclick = nullptr;    // CheckBox2
    QPushButton* dclickButtons[2] = {}; // Button29, Button30, enabled with userDclick
    QPushButton* properties = nullptr;  // Button15 "vlastní vlastnosti", enabled with userDclick
};

/// The scroll creator: its settings (Panel10) and its text area (Panel11).
struct ScrollHandles {
    QFrame* settingsPanel = nullptr;
    QFrame* textPanel = nullptr;
    QLineEdit* number = nullptr;      // Edit24
    QLineEdit* category = nullptr;    // Edit25
    QLineEdit* subsection = nullptr;  // Edit26
    QLineEdit* description = nullptr; // Edit27
    QRadioButton* simple = nullptr;   // RadioButton7
    QPushButton* confirm = nullptr;   // Button34 "Potvrdit nast.."
    QPushButton* format = nullptr;    // Button36 "Formátovat"
    QPushButton* plain = nullptr;     // Button52 "Bez diakritiky"
    QPushButton* back = nullptr;      // Button33
    ScrollPreview* preview = nullptr;
};

/// A save area: the book's save panel (Panel3) or the scroll's (Panel16).
struct SaveAreaHandles {
    QFrame* panel = nullptr;
    QComboBox* drives = nullptr;
    QListWidget* folders = nullptr;
    QListWidget* files = nullptr;
    QLabel* status = nullptr;
    QPushButton* add = nullptr;    // adds the script at the top of the selected file
    QPushButton* create = nullptr; // writes it as a new file
    QPushButton* back = nullptr;
};

/// The book's save panel: the save area with the sound choice and "Načíst knihu", and the buttons of
/// the book settings panel that open it or save at once.
struct SaveHandles {
    SaveAreaHandles area;
    QCheckBox* sound = nullptr;        // CheckBox1
    QPushButton* load = nullptr;       // Button53
    QPushButton* open = nullptr;       // Button6 "Ulož do"
    QPushButton* saveScript = nullptr; // Button25 "Uložit"
    QLabel* target = nullptr;          // Label12, the file or folder the save panel writes to
};

/// The scroll's save area and the button of the scroll settings that opens it.
struct ScrollSaveHandles {
    SaveAreaHandles area;
    QPushButton* open = nullptr; // Button47 "Uložit do"
};

/// The target server's choice on both settings panels, and the player's fonts.
struct TargetHandles {
    QComboBox* boxes[2] = {};                // TargetBox, TargetBox2
    QPushButton* clientFonts = nullptr;      // clientFontsButton: the player's font folder, or the built-in font
    QPushButton* clientFontsClear = nullptr; // clientFontsClear: back to the built-in font
};

/// One row of a properties panel: its tick, its key list and its value field.
struct PropertyRowHandles {
    QCheckBox* tick = nullptr;
    QComboBox* key = nullptr;
    QLineEdit* value = nullptr;
};

/// A properties panel: Panel4, or its hidden copy Panel13, whose controls serve Panel4's handlers.
struct PropertiesHandles {
    QFrame* panel = nullptr;
    PropertyRowHandles rows[kPropertyRowCount];
    QCheckBox* insertOnly = nullptr; // "Pouze vložit"
    QLineEdit* editorField = nullptr;
    QComboBox* editorList = nullptr;
    QPushButton* saveKey = nullptr;
    QPushButton* deleteKey = nullptr;
    QPushButton* deleteAll = nullptr;
    QPushButton* saveRows = nullptr;
    QPushButton* close = nullptr;
    QFrame* question = nullptr; // "chces opravdu vymazat celou kihovnu ?"
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
};

/// One creator's server check: its script view and notebook, the "Kontrola" page and its controls.
struct CheckHandles {
    Memo* view = nullptr;
    QTabWidget* notebook = nullptr;
    QWidget* scriptPage = nullptr;
    QWidget* checkPage = nullptr;
    QListWidget* list = nullptr;
    QLabel* summary = nullptr;
    QPushButton* fix = nullptr;
};

/// The library page.
struct LibraryHandles {
    QFrame* panel = nullptr;
    QLineEdit* folder = nullptr;
    QLineEdit* search = nullptr;
    QLabel* status = nullptr;
    QTableView* table = nullptr;
    QProgressBar* gauge = nullptr;
    QPushButton* choose = nullptr;       // "Vybrat složku.."
    QPushButton* newBook = nullptr;      // "Nová kniha"
    QPushButton* removeHidden = nullptr; // "Odstranit skryté kopie"
    QPushButton* undo = nullptr;         // "Vrátit poslední změnu"
    QPushButton* back = nullptr;
};

/// The about box, its texts, the help panel's text, the language choice and the info link.
struct AboutHandles {
    QGroupBox* box = nullptr;    // GroupBox1
    QTextEdit* notice = nullptr; // RichEdit1
    QTextEdit* help = nullptr;   // RichEdit2 on the book settings panel
    QComboBox* language = nullptr;
    QPushButton* back = nullptr; // Button24 "zpět"
    QPushButton* quit = nullptr; // Button23 "Konec"
    QLabel* infoLink = nullptr;  // Label15
};

/// Every region's handles.
struct Handles {
    TextViews views;
    WindowHandles window;
    MenuHandles menu;
    BookHandles book;
    SettingsHandles settings;
    ItemHandles item;
    ScrollHandles scroll;
    SaveHandles save;
    ScrollSaveHandles scrollSave;
    PropertiesHandles properties;
    PropertiesHandles propertiesCopy; // Panel13
    CheckHandles bookCheck;
    CheckHandles scrollCheck;
    LibraryHandles library;
    AboutHandles about;
    TargetHandles target;

    /// Fills every handle; the names that were missing or of another type.
    QStringList bind(const ControlMap& controls);
};

} // namespace qm
