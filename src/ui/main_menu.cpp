// Main menu: its buttons, the hover pictures and the promotional picture.
#include "main_menu.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "hints.h"

namespace qm {

// The buttons' clicks are passed straight on as the menu's own signals, so whoever connects to
// those decides what opens.
MainMenu::MainMenu(const MenuHandles& ui, Hints& hints, QObject* parent)
    : QObject(parent)
    , m_ui(ui)
    , m_hints(hints)
{
    connect(m_ui.book, &QAbstractButton::clicked, this, &MainMenu::bookRequested);
    connect(m_ui.scroll, &QAbstractButton::clicked, this, &MainMenu::scrollRequested);
    connect(m_ui.library, &QAbstractButton::clicked, this, &MainMenu::libraryRequested);
    connect(m_ui.about, &QAbstractButton::clicked, this, &MainMenu::aboutRequested);
}

// A picture shown here stays up until the pointer moves over the panel itself, whose branch also
// hides the promotional picture that clicked() shows.
bool MainMenu::pointerMoved(const QWidget* element)
{
    if (element == m_ui.book) {
        m_ui.bookPicture->show();
        // The hint is requested by object name, so renaming the widget changes which one is asked
        // for.
        m_hints.showFor(m_ui.book->objectName());
    } else if (element == m_ui.scroll) {
        m_ui.scrollPicture->show();
        m_hints.showFor(m_ui.scroll->objectName());
    } else if (element == m_ui.panel) {
        m_ui.scrollPicture->hide();
        m_ui.bookPicture->hide();
        m_ui.promoPicture->hide();
        m_hints.clear();
    } else {
        return false;
    }
    return true;
}

bool MainMenu::clicked(const QWidget* element)
{
    if (element == m_ui.panel)
        emit surfaceClicked();
    else if (element == m_ui.logo)
        m_ui.promoPicture->show();
    else
        return false;
    return true;
}

// Hides `about` as well as the panel, unlike hideForPage(), which leaves it alone;
// showAfterSaving() is the counterpart that brings both back.
void MainMenu::hideForSaving()
{
    m_ui.panel->hide();
    m_ui.about->hide();
}

void MainMenu::showAfterSaving()
{
    m_ui.panel->show();
    m_ui.about->show();
}

void MainMenu::hideForPage()
{
    m_ui.panel->hide();
}

void MainMenu::showAfterPage()
{
    m_ui.panel->show();
}

} // namespace qm
