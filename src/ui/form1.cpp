// The window: its frame (the layout tables and the typed handles), its regions, and how they are
// wired together. Each region keeps its own controls; they talk through signals and WindowState.
#include "form1.h"

#include <QApplication>
#include <QLabel>

#include "about_box.h"
#include "book_creator.h"
#include "hints.h"
#include "library_page.h"
#include "main_menu.h"
#include "one_line_field.h"
#include "platform/window_font.h"
#include "properties_panel.h"
#include "save_panel.h"
#include "script_loader.h"
#include "scroll_creator.h"
#include "settings_panel.h"
#include "target_choice.h"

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
} // namespace

TForm1::TForm1(QString startFolder, QString recordsFolder, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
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
    // A handle without its control is a mistake in the program: it stops here, not in a region later.
    if (const QStringList missing = m_ui.bind(m_controls); !missing.isEmpty())
        qFatal("Quillmark: no control of the type its handle needs: %s",
               qPrintable(missing.join(QStringLiteral(", "))));
    keepFieldsOnOneLine(this);

    m_state = new WindowState(std::move(startFolder), std::move(recordsFolder), dialogs, this);
    makeRegions();
    wireRegions();

    // Pointer moves and clicks are dispatched by the window itself; see form1_pointer.cpp.
    qApp->installEventFilter(this);

    startRegions();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    // The regions go before the controls they hold; the library page first waits for its workers.
    for (QObject* region : std::initializer_list<QObject*> { m_library, m_loader, m_save, m_scroll, m_book, m_target,
                                                             m_settings, m_properties, m_about, m_menu, m_hints })
        delete region;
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

void TForm1::makeRegions()
{
    WindowState& state = *m_state;
    m_hints = new Hints(state, m_ui, this);
    m_menu = new MainMenu(m_ui.menu, *m_hints, this);
    m_about = new AboutBox(state, m_ui.about, this);
    m_properties = new PropertiesPanel(state, m_ui.properties, m_ui.propertiesCopy, this);
    m_settings = new SettingsPanel(state, m_ui.settings, m_ui.item, *m_properties, this);
    m_target = new TargetChoice(state, m_ui.target, this);
    m_book = new BookCreator(state, m_ui.book, m_ui.views, m_ui.bookCheck, *m_settings, *m_hints, this);
    m_scroll = new ScrollCreator(state, m_ui.scroll, m_ui.views, m_ui.scrollCheck, *m_properties, *m_hints, this);
    m_save = new SavePanel(state, m_ui.save, m_ui.scrollSave, m_book->check(), m_scroll->check(), this);
    m_loader = new ScriptLoader(state, *m_book, *m_settings, *m_scroll, *m_properties, this);
    m_library = new LibraryPage(state, m_ui.library, *m_loader, *m_save, *m_settings, this);
}

void TForm1::wireRegions()
{
    // The main menu opens the regions; the about box ends the program.
    connect(m_menu, &MainMenu::bookRequested, this, &TForm1::openBookCreator);
    connect(m_menu, &MainMenu::scrollRequested, m_scroll, &ScrollCreator::open);
    connect(m_menu, &MainMenu::libraryRequested, m_library, &LibraryPage::open);
    connect(m_menu, &MainMenu::aboutRequested, m_about, &AboutBox::open);
    connect(m_menu, &MainMenu::surfaceClicked, m_settings, &SettingsPanel::closeHelpFromMenu);
    connect(m_about, &AboutBox::quitRequested, this, &QWidget::close);
    connect(m_scroll, &ScrollCreator::titleChanged, this, &TForm1::setTitle);
    connect(m_library, &LibraryPage::titleChanged, this, &TForm1::setTitle);

    // The book creator and its settings: confirming checks the text, saving allows "formátuj", a run
    // closes the panels over the text area and opens the settings when they refuse it.
    connect(m_settings, &SettingsPanel::backRequested, this, &TForm1::closeBookCreator);
    connect(m_settings, &SettingsPanel::confirmed, m_book, &BookCreator::checkSource);
    connect(m_book, &BookCreator::sourceMissing, m_settings, &SettingsPanel::refuseSave);
    connect(m_settings, &SettingsPanel::saved, m_book, &BookCreator::enableFormat);
    connect(m_settings, &SettingsPanel::propertiesRequested, m_properties, &PropertiesPanel::open);
    connect(m_book, &BookCreator::formatting, m_properties, &PropertiesPanel::closeWithQuestion);
    connect(m_book, &BookCreator::formatting, m_save, &SavePanel::close);
    connect(m_book, &BookCreator::settingsNeeded, m_settings, &SettingsPanel::showPanel);
    connect(m_book, &BookCreator::scriptMade, m_save, &SavePanel::enableOpen);
    connect(m_scroll, &ScrollCreator::scriptMade, m_save, &SavePanel::enableScrollArea);
    connect(m_target, &TargetChoice::chosen, this, [this](Target before, Target after, const QString& box) {
        m_settings->fitToTarget(before, after);
        m_hints->showFor(box);
    });

    // The save panel takes the book creator's place.
    connect(m_save, &SavePanel::opened, m_book, &BookCreator::hideForSaving);
    connect(m_save, &SavePanel::opened, m_settings, &SettingsPanel::close);
    connect(m_save, &SavePanel::opened, m_menu, &MainMenu::hideForSaving);
    connect(m_save, &SavePanel::opened, m_properties, &PropertiesPanel::closeWithQuestion);
    connect(m_save, &SavePanel::closed, m_book, &BookCreator::showAfterSaving);
    connect(m_save, &SavePanel::closed, m_menu, &MainMenu::showAfterSaving);
    connect(m_save, &SavePanel::closed, m_settings, &SettingsPanel::showPanel);

    // Loading back: from the save panel's file or the library's entry into a creator.
    connect(m_save, &SavePanel::loadRequested, m_loader, &ScriptLoader::loadFile);
    connect(m_loader, &ScriptLoader::bookLoaded, m_save, &SavePanel::back);
    connect(m_loader, &ScriptLoader::scrollLoaded, this, [this] {
        m_save->back();
        closeBookCreator();
        m_scroll->open();
    });
    connect(m_library, &LibraryPage::opened, m_menu, &MainMenu::hideForPage);
    connect(m_library, &LibraryPage::closed, m_menu, &MainMenu::showAfterPage);
    connect(m_library, &LibraryPage::newBookRequested, this, [this](const QString& scriptName) {
        openBookCreator();
        m_book->setSource(std::string());
        m_settings->startNewBook(scriptName);
    });
}

// Each creation step reports its own failure, and the later steps still run: skipping them would
// leave the property library unloaded, and a later save of the rows would overwrite it with nothing.
void TForm1::startRegions()
{
    m_target->restore();
    m_about->fillTexts();
    m_settings->loadAtStart();
    m_properties->loadLibraryAtStart();
    m_properties->setInsertMode();
}

void TForm1::openBookCreator()
{
    m_settings->open();
    m_book->open();
    setTitle(QStringLiteral("Tomevik Ver. 1.5"));
}

void TForm1::closeBookCreator()
{
    m_settings->close();
    m_book->close();
    setTitle(QStringLiteral("Quillmark"));
}

void TForm1::setTitle(const QString& text)
{
    m_ui.window.title->setText(text);
    m_ui.window.title->adjustSize();
}

} // namespace qm
