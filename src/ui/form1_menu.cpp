// Main menu and navigation between the screens.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "form1.h"

namespace qm {

// Only button clicks are bound here; Panel1Click, Image2Click and the MouseMove handlers get no
// connection in this function.
void TForm1::connectMenu()
{
    onClick(m_ui.menu.book, &TForm1::Button28Click);
    onClick(m_ui.settings.back, &TForm1::Button8Click);
    onClick(m_ui.menu.about, &TForm1::Button2Click);
    onClick(m_ui.about.back, &TForm1::Button24Click);
    onClick(m_ui.about.quit, &TForm1::Button23Click);
    onClick(m_ui.settings.help, &TForm1::Button4Click);
    onClick(m_ui.settings.noHelp, &TForm1::Button26Click);
}

// Button8Click hides the same box and panel again, so a widget shown here needs its counterpart
// there.
void TForm1::Button28Click()
{
    m_ui.settings.chooser->hide(); // the appearance chooser always starts closed
    m_ui.book.box->show();
    m_ui.settings.panel->show();
    setTitle(QStringLiteral("Tomevik Ver. 1.5"));
}

void TForm1::Button8Click()
{
    m_ui.settings.panel->hide();
    m_ui.book.box->hide();
    setTitle(QStringLiteral("Quillmark"));
}

void TForm1::Button2Click()
{
    m_ui.about.box->show();
}

void TForm1::Button24Click()
{
    m_ui.about.box->hide();
}

// close() sends a close event, which a window may refuse, so code added after it cannot assume the
// window is gone.
void TForm1::Button23Click()
{
    close();
}

void TForm1::Button4Click()
{
    m_ui.settings.helpPanel->show();
    m_ui.settings.help->hide();
    m_ui.settings.noHelp->show();
}

// Reverses all three steps of Button4Click, so exactly one of the two help buttons stays shown.
void TForm1::Button26Click()
{
    m_ui.settings.helpPanel->hide();
    m_ui.settings.help->show();
    m_ui.settings.noHelp->hide();
}

// "Bez nápovědy" keeps its flag here: both buttons may end up shown, one over the other.
void TForm1::Panel1Click()
{
    m_ui.settings.helpPanel->hide();
    m_ui.settings.help->show();
}

void TForm1::Image2Click()
{
    m_ui.window.promoPicture->show();
}

// The picture stays up after the pointer leaves the button, until Panel1MouseMove hides it.
void TForm1::Button28MouseMove()
{
    m_ui.window.bookPicture->show();
    showHintFor(m_ui.menu.book->objectName());
}

void TForm1::Button32MouseMove()
{
    m_ui.window.scrollPicture->show();
    showHintFor(m_ui.menu.scroll->objectName());
}

// Hides all three pictures without checking which is up, as hiding a hidden widget changes
// nothing.
void TForm1::Panel1MouseMove()
{
    m_ui.window.scrollPicture->hide();
    m_ui.window.bookPicture->hide();
    m_ui.window.promoPicture->hide();
    clearHintLines();
}

} // namespace qm
