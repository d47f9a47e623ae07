// Main menu and navigation between the screens.
#include <QLabel>
#include <QPushButton>

#include "form1.h"

namespace qm {

void TForm1::connectMenu()
{
    onClick("Button28", &TForm1::Button28Click);
    onClick("Button8", &TForm1::Button8Click);
    onClick("Button2", &TForm1::Button2Click);
    onClick("Button24", &TForm1::Button24Click);
    onClick("Button23", &TForm1::Button23Click);
    onClick("Button4", &TForm1::Button4Click);
    onClick("Button26", &TForm1::Button26Click);
}

void TForm1::Button28Click()
{
    setShown("GroupBox2", false); // the appearance chooser always starts closed
    setShown("GroupBox3", true);
    setShown("Panel2", true);
    setTitle(QStringLiteral("Tomevik Ver. 1.5"));
}

void TForm1::Button8Click()
{
    setShown("Panel2", false);
    setShown("GroupBox3", false);
    setTitle(QStringLiteral("Quillmark"));
}

void TForm1::Button2Click()
{
    setShown("GroupBox1", true);
}

void TForm1::Button24Click()
{
    setShown("GroupBox1", false);
}

void TForm1::Button23Click()
{
    close();
}

void TForm1::Button4Click()
{
    setShown("Panel9", true);
    setShown("Button4", false);
    setShown("Button26", true);
}

void TForm1::Button26Click()
{
    setShown("Panel9", false);
    setShown("Button4", true);
    setShown("Button26", false);
}

// "Bez nápovědy" keeps its flag here: both buttons may end up shown, one over the other.
void TForm1::Panel1Click()
{
    setShown("Panel9", false);
    setShown("Button4", true);
}

void TForm1::Image2Click()
{
    setShown("Image12", true);
}

void TForm1::Button28MouseMove()
{
    setShown("Image10", true);
    showHintFor(QStringLiteral("Button28"));
}

void TForm1::Button32MouseMove()
{
    setShown("Image11", true);
    showHintFor(QStringLiteral("Button32"));
}

void TForm1::Panel1MouseMove()
{
    setShown("Image11", false);
    setShown("Image10", false);
    setShown("Image12", false);
    clearHintLines();
}

} // namespace qm
