// Save panel: opening and closing it, zavreni (closing), and the status timer.
#include <QLabel>

#include "form1.h"

namespace qm {

void TForm1::connectSave()
{
    onClick("Button6", &TForm1::Button6Click);
    onClick("Button1", &TForm1::Button1Click);
}

void TForm1::Button6Click()
{
    setShown("book", false);
    setShown("Panel6", false);
    setShown("Panel2", false);
    setShown("Panel1", false);
    setShown("Panel3", true);
    setShown("Panel4", false);
    setShown("Panel8", false);
    setShown("Button3", false);
    setShown("Button5", false);
    setShown("Button2", false);
    setShown("Button6", false);
    setShown("GroupBox3", false);
}

void TForm1::Button1Click()
{
    setShown("Panel3", false);
    for (const char* name : {"book", "Panel1", "Button3", "Button5", "Button2", "Button6", "GroupBox3", "Panel2"})
        setShown(name, true);
    setLabelText("Label13", std::string());
}

void TForm1::zavreni()
{
    setShown("Panel8", false);
    setShown("Panel4", false);
    setShown("Panel3", false);
}

void TForm1::Timer1Timer() {}

} // namespace qm
