// The window: construction, layout assembly, creation steps and small helpers shared by the regions.
#include "form1.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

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

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &TForm1::Timer1Timer);
    m_timer->start();

    m_progress.setGaugeCallback([this](int value) {
        if (auto* gauge = ctl<QProgressBar>("puruh")) {
            gauge->setValue(value);
            gauge->repaint(); // the run does not return to the event loop
        }
    });

    // Pointer moves and clicks are dispatched by the window itself; see form1_pointer.cpp.
    qApp->installEventFilter(this);

    FormCreate();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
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
    setShown("Panel6", false);
    if (auto* label = ctl<QLabel>("Label14")) {
        label->setText(windowText(kBackupQuestion).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        label->adjustSize();
    }
    m_soundPath = QDir(m_startFolder).filePath(QStringLiteral("ulozeno.wav"));
}

void TForm1::loadSettingsAtStart()
{
    if (!isExistingFile(QDir(m_recordsFolder).filePath(QString::fromLatin1(kSettingsFileName)))) {
        m_dialogs->message(windowText(kSettingsMissingMessage));
        setShown("Panel2", true);
        return;
    }
    const Result loaded = m_settings.load(m_recordsFolder);
    if (!loaded) {
        showError(loaded.message);
        return;
    }
    fillSettingsFields(fieldsFrom(m_settings));
}

void TForm1::fillSettingsFields(const SettingsFields& fields)
{
    setFieldText("Edit1", fields.lineWidth);
    setFieldText("Edit2", fields.linesPerPage);
    setFieldText("Edit3", fields.scriptName); // Edit3Change follows
    setFieldText("Edit4", fields.bookTitle);
    setFieldText("Edit5", fields.author);
    static const char* const rowEdits[] = { "Edit6", "Edit7", "Edit8", "Edit9", "Edit10" };
    for (int i = 0; i < 5; ++i)
        setFieldText(rowEdits[i], fields.rowValues[static_cast<size_t>(i)]);
}

// ---- helpers ------------------------------------------------------------------------------------

void TForm1::setTitle(const QString& text)
{
    m_ui.window.title->setText(text);
    m_ui.window.title->adjustSize();
}

void TForm1::setShown(const char* name, bool shown)
{
    if (QWidget* w = control(QString::fromLatin1(name)))
        w->setVisible(shown);
}

void TForm1::setEnabledCtl(const char* name, bool enabled)
{
    if (QWidget* w = control(QString::fromLatin1(name)))
        w->setEnabled(enabled);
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

Memo* TForm1::memo(const char* name) const
{
    return ctl<Memo>(name);
}

std::string TForm1::fieldText(const char* editName) const
{
    const auto* edit = ctl<QLineEdit>(editName);
    return edit ? toCp1250(edit->text()) : std::string();
}

void TForm1::setFieldText(const char* editName, const std::string& cp1250)
{
    if (auto* edit = ctl<QLineEdit>(editName))
        edit->setText(fromCp1250(cp1250));
}

void TForm1::setLabelText(const char* labelName, const std::string& cp1250)
{
    if (auto* label = ctl<QLabel>(labelName)) {
        label->setText(fromCp1250(cp1250));
        label->adjustSize();
    }
}

std::string TForm1::labelText(const char* labelName) const
{
    const auto* label = ctl<QLabel>(labelName);
    return label ? toCp1250(label->text()) : std::string();
}

void TForm1::onClick(const char* buttonName, void (TForm1::*handler)())
{
    if (auto* button = ctl<QAbstractButton>(buttonName))
        connect(button, &QAbstractButton::clicked, this, handler);
}

} // namespace qm
