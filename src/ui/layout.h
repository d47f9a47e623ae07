#pragma once

#include <span>
#include <string>

#include <QHash>
#include <QPixmap>
#include <QRgb>
#include <QString>

class QWidget;

namespace qm {

/// What a layout row makes.
enum class Kind {
    // Drawn elements: beneath every control of their parent.
    Image, ///< picture; `text` is the picture's file name under :/images/, a 0 size sizes it to the picture
    Label, ///< caption; a 0 width sizes it to its text
    Bevel, ///< a sunken frame
    // Regions and controls.
    Panel,    ///< raised panel
    GroupBox, ///< box with a caption (`text`, may be empty)
    Button,
    Edit, ///< single-line field; `text` is its initial text
    CheckBox,
    Radio,
    Memo,          ///< multi-line text view (Memo); `text` is its initial text
    RichText,      ///< read-only rich text view
    Notebook,      ///< tabbed notebook
    Page,          ///< a page of the Notebook named as parent; `text` is the tab's caption
    Gauge,         ///< 0-100 progress bar
    ComboBox,      ///< editable drop-down list
    ListBox,       ///< list of items
    BookPreview,   ///< the formatted book as an open book (book_preview.h)
    ScrollPreview, ///< the scroll text as one sheet (book_preview.h)
    Table,         ///< a read-only table of rows, sorted by a click on a column's header
};

enum Flag : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Bold = 1u << 2,
    Italic = 1u << 3,
    Underline = 1u << 4,
    Checked = 1u << 5,
    ReadOnly = 1u << 6,
    NoFrame = 1u << 7, ///< a panel or view without its border
    VScroll = 1u << 8, ///< a text view with a vertical scroll bar always shown
    HandCursor = 1u << 9,
    Centred = 1u << 10, ///< a picture centred in its row's box instead of drawn from the top-left
};

/// The translation context of the layout tables' captions.
inline constexpr char kLayoutContext[] = "Layout";

/// One row of a region's layout table. Positions are relative to the parent, in pixels.
struct ControlSpec {
    Kind kind;
    const char* name;   ///< objectName (the control's designer name)
    const char* parent; ///< objectName of the parent, or "" for the window itself
    int x = 0, y = 0, w = 0, h = 0;
    /// Caption, initial text or picture (UTF-8). A caption marked QT_TRANSLATE_NOOP(kLayoutContext, …) is
    /// shown in the user's language; an unmarked one (a script keyword such as "ID=i_book_lg") and every
    /// initial text stay as written, since the scripts take them.
    const char* text = "";
    unsigned flags = 0;
    int fontPx = 0;      ///< character height; 0 or 11: the window font; larger: a scalable caption face
    QRgb color = 0;      ///< text colour; 0 keeps the default
    QRgb background = 0; ///< fill colour; 0 keeps the parent's
};

/// The designer names of one properties panel; the rows' controls are numbered from a base. The
/// layout makes the controls by these names and the window's handles find them by them.
struct PropertiesPanelNames {
    const char* panel;
    const char* title;
    const char* tickPrefix; ///< tick box of row r: prefix + (tickBase + r)
    int tickBase;
    const char* listPrefix; ///< key list of row r: prefix + (listBase + r)
    int listBase;
    int editBase; ///< value field of row r: "Edit" + (editBase + r)
    const char* newPatternLabel;
    const char* editor;
    const char* editorLabel;
    const char* insertOnly;
    const char* editorField;
    const char* editorList;
    const char* saveKey;
    const char* deleteKey;
    const char* deleteAll;
    const char* saveRows;
    const char* close;
    const char* question;
    const char* questionLabel;
    const char* yes;
    const char* no;
    bool namesAsTexts; ///< fields and tick boxes show their own names (the copy)
};

/// Panel4 and its hidden copy Panel13, laid out the same way under other names.
extern const PropertiesPanelNames kPropertiesPanel;
extern const PropertiesPanelNames kPropertiesCopyPanel;

/// The designer names of row `row` (from 1) of a properties panel.
struct PropertyRowNames {
    std::string tick;  ///< its tick box
    std::string list;  ///< its key list
    std::string value; ///< its value field
};
PropertyRowNames propertyRowNames(const PropertiesPanelNames& panel, int row);

// The layout of each region, in stacking order within each parent (bottom to top).
std::span<const ControlSpec> layoutWindow();         // top-level regions and drawn elements
std::span<const ControlSpec> layoutMenu();           // Panel1
std::span<const ControlSpec> layoutBook();           // GroupBox3
std::span<const ControlSpec> layoutSettings();       // Panel2, GroupBox2, Panel9
std::span<const ControlSpec> layoutSave();           // Panel3
std::span<const ControlSpec> layoutProperties();     // Panel4
std::span<const ControlSpec> layoutScroll();         // Panel10, Panel11
std::span<const ControlSpec> layoutScrollSave();     // Panel16, the scroll save area (after layoutScroll)
std::span<const ControlSpec> layoutPropertiesCopy(); // Panel13, the hidden copy of Panel4 (after layoutScroll)
std::span<const ControlSpec> layoutAbout();          // GroupBox1
std::span<const ControlSpec> layoutCheck();          // the "Kontrola" pages (after layoutBook and layoutScroll)
std::span<const ControlSpec> layoutLibrary();        // libraryPanel, the "Knihovna" page

/// The controls made by the layout, by name.
using ControlMap = QHash<QString, QWidget*>;

/// Makes the rows' widgets under `root` and records them in `controls`. Parents must come first.
void buildControls(QWidget* root, std::span<const ControlSpec> rows, ControlMap& controls);

/// Puts the rows' widgets in stacking order: within each parent, drawn elements beneath the others,
/// each group in row order.
void stackControls(std::span<const ControlSpec> rows, const ControlMap& controls);

/// The kind a widget was made as (Kind::Panel for the window itself).
Kind kindOf(const QWidget* widget);
bool isDrawnKind(Kind kind);

/// A picture of the program's own artwork, empty when missing.
QPixmap loadPicture(const QString& fileName);

} // namespace qm
