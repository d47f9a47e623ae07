// The window: construction, layout assembly, creation steps and small helpers shared by the regions.
#include "form1.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include "memo.h"
#include "one_line_field.h"
#include "platform/dialogs.h"
#include "platform/window_font.h"
#include "store/script_file.h"
#include "store/window_paths.h"

namespace qm {

namespace {
const char kCaption[] = "Quillmark  ver.   1.00";
// Texts of the store that the window shows as they are, marked here for the translation; a window test
// checks that each has its English text.
[[maybe_unused]] const char* const kStoreTexts[] = {
    QT_TRANSLATE_NOOP("qm::TForm1", "Nemuzu nalest soubor s parametry prosim nastavte parametry rucne"),
    QT_TRANSLATE_NOOP("qm::TForm1",
                      "   Nevybral jsi zadny soubor pro ulozeni\rvytvor novy nebo vyber existujici soubor"),
};
const char kBackupQuestion[] = QT_TRANSLATE_NOOP("qm::TForm1", "Opravdu chcete prepsat\r   stavajici ulozeni ?");
} // namespace

TForm1::TForm1(QString startFolder, QString recordsFolder, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_startFolder(std::move(startFolder))
    , m_recordsFolder(std::move(recordsFolder))
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFixedSize(800, 600);
    setFont(windowFont());
    setWindowIcon(QIcon(loadPicture(QStringLiteral("icon.png"))));
    // The system's menu colour behind everything.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(pal);
    setAutoFillBackground(true);

    buildLayout();
    // A handle without its control is a mistake in the program: it stops here, not in a handler later.
    if (const QStringList missing = m_ui.bind(m_controls); !missing.isEmpty())
        qFatal("Quillmark: no control of the type its handle needs: %s",
               qPrintable(missing.join(QStringLiteral(", "))));
    keepFieldsOnOneLine(this);
    connectHandlers();
    fillAboutTexts();

    m_progress.setGaugeCallback([gauge = m_ui.book.gauge](int value) {
        gauge->setValue(value);
        gauge->repaint(); // the run does not return to the event loop
    });

    // Pointer moves and clicks are dispatched by the window itself; see form1_pointer.cpp.
    qApp->installEventFilter(this);

    FormCreate();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    // The file list empties as it goes, after the status line it would show that in.
    disconnect(m_ui.save.area.files->model(), nullptr, this, nullptr);
    disconnect(m_ui.save.area.files, nullptr, this, nullptr);
    cancelLibraryReading();
    // A worker still reading holds this window: it must end before the window does.
    for (const QPointer<QThread>& thread : m_libraryThreads) {
        if (thread)
            thread->wait();
    }
}

void TForm1::buildLayout()
{
    const std::span<const ControlSpec> regions[]
        = { layoutWindow(),     layoutMenu(),           layoutBook(),   layoutSettings(),
            layoutSave(),       layoutProperties(),     layoutScroll(), layoutAbout(),
            layoutScrollSave(), layoutPropertiesCopy(), layoutCheck(),  layoutLibrary() };
    for (auto rows : regions)
        buildControls(this, rows, m_controls);
    for (auto rows : regions)
        stackControls(rows, m_controls);
}

void TForm1::connectHandlers()
{
    connectMenu();
    connectBook();
    connectSettings();
    connectScroll();
    connectAbout();
    connectCheck();
    connectSave();
    connectLoad();
    connectProperties();
    connectTarget();
    connectLibrary();
}

// Each creation step reports its own failure, and the later steps still run: skipping them would
// leave the property library unloaded, and a later save of the rows would overwrite it with nothing.
void TForm1::FormCreate()
{
    m_backup.taken = false;
    loadSettingsAtStart();
    loadPropertyLibraryAtStart();
    setLibraryEditorInsertMode();
    m_ui.book.backupQuestion->hide();
    m_ui.book.backupText->setText(windowText(kBackupQuestion).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    m_ui.book.backupText->adjustSize();
    m_soundPath = QDir(m_startFolder).filePath(QStringLiteral("ulozeno.wav"));
    showSettingsStatus();
    showSaveTarget();
}

void TForm1::loadSettingsAtStart()
{
    if (!isExistingFile(QDir(m_recordsFolder).filePath(QString::fromLatin1(kSettingsFileName)))) {
        m_dialogs->message(windowText(kSettingsMissingMessage));
        m_ui.settings.panel->show();
        return;
    }
    const Result loaded = m_settings.load(m_recordsFolder);
    showSettingsStatus();
    if (!loaded) {
        showError(loaded.message);
        return;
    }
    fillSettingsFields(fieldsFrom(m_settings));
}

void TForm1::fillSettingsFields(const SettingsFields& fields)
{
    const SettingsHandles& ui = m_ui.settings;
    setFieldText(ui.lineWidth, fields.lineWidth);
    setFieldText(ui.linesPerPage, fields.linesPerPage);
    setFieldText(ui.scriptName, fields.scriptName); // Edit3Change follows
    setFieldText(ui.bookTitle, fields.bookTitle);
    setFieldText(ui.author, fields.author);
    for (std::size_t i = 0; i < fields.rowValues.size(); ++i)
        setFieldText(m_ui.properties.rows[i].value, fields.rowValues[i]);
}

// ---- helpers ------------------------------------------------------------------------------------

void TForm1::setTitle(const QString& text)
{
    m_ui.window.title->setText(text);
    m_ui.window.title->adjustSize();
}

void TForm1::showError(const QString& text)
{
    m_dialogs->message(text);
}

void TForm1::message(const QString& text)
{
    m_dialogs->message(text);
}

QString windowText(const char* source)
{
    return QCoreApplication::translate(kWindowContext, source);
}

std::string fieldText(const QLineEdit* edit)
{
    return toCp1250(edit->text());
}

void setFieldText(QLineEdit* edit, const std::string& cp1250)
{
    edit->setText(fromCp1250(cp1250));
}

std::string labelText(const QLabel* label)
{
    return toCp1250(label->text());
}

void setLabelText(QLabel* label, const std::string& cp1250)
{
    label->setText(fromCp1250(cp1250));
    label->adjustSize();
}

void TForm1::onClick(QAbstractButton* button, void (TForm1::*handler)())
{
    connect(button, &QAbstractButton::clicked, this, handler);
}

} // namespace qm
