#include "handles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "memo.h"

namespace qm {

QStringList Handles::bind(const ControlMap& controls)
{
    HandleBinder b(controls);
    b(views.bookText, "Memo1");
    b(views.bookScript, "Memo2");
    b(views.scrollText, "Memo3");
    b(views.scrollScript, "Memo4");

    b(settings.scriptName, "Edit3");
    b(settings.bookTitle, "Edit4");

    b(window.title, "Label34");
    b(window.hintLines[0], "label18");
    b(window.hintLines[1], "Label20");
    b(window.hintLines[2], "Label21");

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

    b(library.folder, "libraryFolder");
    b(library.search, "librarySearch");
    b(library.status, "libraryStatus");
    b(library.table, "libraryTable");
    b(library.gauge, "libraryGauge");

    b(about.notice, "RichEdit1");
    b(about.help, "RichEdit2");
    b(about.language, "languageBox");

    b(targetBoxes[0], "TargetBox");
    b(targetBoxes[1], "TargetBox2");
    return b.missing();
}

} // namespace qm
