/*
 * Ties the typed handles to the window's controls by name. Handles::bind runs one HandleBinder
 * over the control map, region by region, and two helpers serve the panel layouts that occur
 * twice. The binder goes on after a failure, so the returned list names all the controls that were
 * absent or of the wrong type in one run. Handles on that list are null, and code that uses them
 * without a test relies on the list being empty. The widget headers are included because
 * qobject_cast needs the complete classes, which handles.h only declares.
 */
#include "handles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "book_preview.h"
#include "memo.h"

namespace qm {

namespace {
// Serves both properties panels, which differ only in the names that n supplies. A control added
// to PropertiesHandles and bound here therefore needs a name in both tables, or it is reported
// missing for one panel.
void bindProperties(HandleBinder& b, PropertiesHandles& h, const PropertiesPanelNames& n)
{
    b(h.panel, n.panel);
    // Row names count from 1 and the array from 0, so r = 1 asks for the names of row 1 and fills
    // rows[0].
    for (int r = 1; r <= kPropertyRowCount; ++r) {
        PropertyRowHandles& row = h.rows[r - 1];
        const PropertyRowNames names = propertyRowNames(n, r);
        b(row.tick, QString::fromStdString(names.tick));
        b(row.key, QString::fromStdString(names.list));
        b(row.value, QString::fromStdString(names.value));
    }
    b(h.insertOnly, n.insertOnly);
    b(h.editorField, n.editorField);
    b(h.editorList, n.editorList);
    b(h.saveKey, n.saveKey);
    b(h.deleteKey, n.deleteKey);
    b(h.deleteAll, n.deleteAll);
    b(h.saveRows, n.saveRows);
    b(h.close, n.close);
    b(h.question, n.question);
    b(h.yes, n.yes);
    b(h.no, n.no);
}

// Names are matched to handles by position. The type check catches a label in a button's place,
// but not a swap between two of the same type, such as folders and files or add and create, so the
// order in the calls must follow the order here. A ninth name would not compile.
void bindSaveArea(HandleBinder& b, SaveAreaHandles& h, const char* const (&names)[8])
{
    b(h.panel, names[0]);
    b(h.drives, names[1]);
    b(h.folders, names[2]);
    b(h.files, names[3]);
    b(h.status, names[4]);
    b(h.add, names[5]);
    b(h.create, names[6]);
    b(h.back, names[7]);
}
} // namespace

QStringList Handles::bind(const ControlMap& controls)
{
    // The binder keeps a reference to the map and starts with an empty list, so the result covers
    // this call alone.
    HandleBinder b(controls);
    b(views.bookText, "Memo1");
    b(views.bookScript, "Memo2");
    b(views.scrollText, "Memo3");
    b(views.scrollScript, "Memo4");

    b(window.title, "Label34");
    // The small first letter differs from the two names after it. The name is looked up as written
    // here, so it has to match the control's own spelling. The index is the line's position: Hints
    // writes its first text to entry 0.
    b(window.hintLines[0], "label18");
    b(window.hintLines[1], "Label20");
    b(window.hintLines[2], "Label21");

    b(menu.panel, "Panel1");
    b(menu.book, "Button28");
    b(menu.scroll, "Button32");
    b(menu.library, "libraryButton");
    b(menu.about, "Button2");
    b(menu.logo, "Image2");
    b(menu.bookPicture, "Image10");
    b(menu.scrollPicture, "Image11");
    b(menu.promoPicture, "Image12");

    b(book.box, "GroupBox3");
    b(book.notebook, "book");
    b(book.preview, "bookPreview");
    b(book.keep, "Button13");
    b(book.restore, "Button5");
    b(book.plain, "Button51");
    b(book.backupQuestion, "Panel6");
    b(book.backupText, "Label14");
    b(book.backupYes, "Button12");
    b(book.backupNo, "Button14");
    b(book.gaugePanel, "Panel5");
    b(book.gauge, "puruh");
    // This button stands on the settings panel but is grouped with the book's handles, next to the
    // gauge.
    b(book.format, "Button3");
    b(book.workingText, "Label1");

    b(settings.panel, "Panel2");
    b(settings.lineWidth, "Edit1");
    b(settings.linesPerPage, "Edit2");
    b(settings.scriptName, "Edit3");
    b(settings.bookTitle, "Edit4");
    b(settings.author, "Edit5");
    b(settings.confirm, "Button7");
    b(settings.save, "Button9");
    b(settings.back, "Button8");
    b(settings.help, "Button4");
    b(settings.noHelp, "Button26");
    b(settings.helpPanel, "Panel9");
    b(settings.appearance, "Button27");
    b(settings.chooser, "GroupBox2");
    // Builds the names from the index: i = 0 gives RadioButton1 and i = 5 gives RadioButton6.
    // TForm1::connectSettings relies on this order when it pairs each button with its handler.
    for (int i = 0; i < 6; ++i)
        b(settings.looks[i], QStringLiteral("RadioButton") + QString::number(i + 1));
    b(settings.chooserBack, "Button31");
    // These label numbers have gaps, so they are listed instead of computed. Their order decides
    // which setting each status entry shows.
    const char* const status[] = { "Label2", "Label3", "Label9", "Label10", "Label11" };
    for (int i = 0; i < 5; ++i)
        b(settings.status[i], status[i]);

    b(item.itemdefLine, "Label33");
    b(item.idLine, "Label32");
    b(item.category, "Edit20");
    b(item.subsection, "Edit21");
    b(item.description, "Edit22");
    b(item.triggerLine, "Label39");
    b(item.more1, "Edit23");
    b(item.userDclick, "CheckBox2");
    // CheckBox2Click walks this array to enable or disable the buttons together, so an entry left
    // null would be dereferenced there.
    b(item.dclickButtons[0], "Button29");
    b(item.dclickButtons[1], "Button30");
    b(item.properties, "Button15");

    b(scroll.settingsPanel, "Panel10");
    b(scroll.textPanel, "Panel11");
    b(scroll.number, "Edit24");
    b(scroll.category, "Edit25");
    b(scroll.subsection, "Edit26");
    b(scroll.description, "Edit27");
    // Kept apart from the looks array, whose loop ends at RadioButton6.
    b(scroll.simple, "RadioButton7");
    b(scroll.confirm, "Button34");
    b(scroll.format, "Button36");
    b(scroll.plain, "Button52");
    b(scroll.back, "Button33");
    b(scroll.preview, "scrollPreview");

    // The third name goes to the folder list and the fourth to the file list. Both are
    // QListWidget, so exchanging them would not show up as missing.
    bindSaveArea(b, save.area,
                 { "Panel3", "DriveComboBox1", "ulozd", "ulozs", "Label13", "Button10", "Button11", "Button1" });
    b(save.sound, "CheckBox1");
    b(save.load, "Button53");
    b(save.open, "Button6");
    b(save.saveScript, "Button25");
    b(save.target, "Label12");
    b(scrollSave.open, "Button47");
    bindSaveArea(b, scrollSave.area,
                 { "Panel16", "DriveComboBox2", "DirectoryListBox1", "FileListBox1", "Label58", "Button44", "Button45",
                   "Button46" });

    // The same routine fills two separate sets of handles, each from its own name table.
    bindProperties(b, properties, kPropertiesPanel);
    bindProperties(b, propertiesCopy, kPropertiesCopyPanel);

    // Memo2 and book are bound a second time here, as is Memo4 below, so these handles point to
    // the same widgets as those in views and book. A renamed control must be changed in both
    // places, and a missing one is listed twice.
    b(bookCheck.view, "Memo2");
    b(bookCheck.notebook, "book");
    b(bookCheck.scriptPage, "bookScriptPage");
    b(bookCheck.checkPage, "bookCheckPage");
    b(bookCheck.list, "bookCheckList");
    b(bookCheck.summary, "bookCheckSummary");
    b(bookCheck.fix, "bookCheckFix");
    b(scrollCheck.view, "Memo4");
    b(scrollCheck.notebook, "TabbedNotebook1");
    b(scrollCheck.scriptPage, "scrollScriptPage");
    b(scrollCheck.checkPage, "scrollCheckPage");
    b(scrollCheck.list, "scrollCheckList");
    b(scrollCheck.summary, "scrollCheckSummary");
    b(scrollCheck.fix, "scrollCheckFix");

    b(library.panel, "libraryPanel");
    b(library.folder, "libraryFolder");
    b(library.search, "librarySearch");
    b(library.status, "libraryStatus");
    b(library.table, "libraryTable");
    b(library.gauge, "libraryGauge");
    b(library.choose, "libraryChoose");
    b(library.newBook, "libraryNew");
    b(library.removeHidden, "libraryRemoveHidden");
    b(library.undo, "libraryUndo");
    b(library.back, "libraryBack");

    b(about.box, "GroupBox1");
    b(about.notice, "RichEdit1");
    b(about.help, "RichEdit2");
    b(about.language, "languageBox");
    b(about.back, "Button24");
    b(about.quit, "Button23");
    b(about.infoLink, "Label15");

    // The Hints constructor reads the object names through both boxes, so they must be bound
    // before it runs. Entry 0 is also the one whose name TargetBoxChange uses to show the hint.
    b(target.boxes[0], "TargetBox");
    b(target.boxes[1], "TargetBox2");
    b(target.clientFonts, "clientFontsButton");
    b(target.clientFontsClear, "clientFontsClear");
    // The list is copied out, as the binder that holds it ends with this call.
    return b.missing();
}

} // namespace qm
