// Hints: the three help lines at the bottom left ("Nápověda:" = help). The window has no tooltips; a move
// of the pointer over a control that has a row below writes all three lines at once. Which control gets
// a move is decided in form1_pointer.cpp.
#include <array>
#include <string_view>

#include <QLabel>

#include "form1.h"

namespace qm {

namespace {

/// One hint row: the handler that shows it, the controls bound to that handler, and its three lines
/// (UTF-8, exactly as shown, trailing blanks included; "" empties the line).
struct HintRow {
    const char* handler; ///< named after the first control that uses it
    std::array<const char*, 3> controls;
    const char* line1;
    const char* line2;
    const char* line3;
};

// clang-format off
const HintRow kHintRows[] = {
    // Main menu. Button28MouseMove and Button32MouseMove (form1_menu.cpp) show their hover picture first.
    {"Button28MouseMove", {"Button28"},
     "Tomevik verze 1.5",
     "Vnořený program pro tvorbu skriptů UO knih",
     ""},
    {"Button32MouseMove", {"Button32"},
     "Rollquist funkční betaverze ",
     "Program pro tvorbu skriptů UO svitků",
     ""},
    {"libraryButtonMouseMove", {"libraryButton"},
     "Všechny knihy a svitky serveru v jedné tabulce:",
     "hledání, skryté kopie, soubory, které server nenačte.",
     ""},
    {"Button2MouseMove", {"Button2"},
     "CHceš ukončit program ? :o)",
     "",
     ""},
    // "Quest items" stays disabled, so its row never shows.
    {"Button49MouseMove", {"Button49"},
     "Taskforge 0.1 (alfa)",
     "Program  pro snadnou připravu různých Questových udělátek...  :o)  ",
     ""},

    // About box.
    {"Button24MouseMove", {"Button24"},
     "Ještě jednu knihu zvládneš :o)",
     "",
     ""},
    {"Button23MouseMove", {"Button23"},
     "Tak tímhle to definitivně ukončíš :o).",
     "",
     ""},

    // Book settings. Edit1 and Edit2 show their rows on a click too (form1_pointer.cpp).
    {"Edit1MouseMove", {"Edit1"},
     "Maximalni viditelnost radku v UO je 110",
     "",
     ""},
    {"Edit2MouseMove", {"Edit2"},
     "Maximalni pocet radku na stranku v UO je 8",
     "",
     ""},
    {"Edit3MouseMove", {"Edit3"},
     "Nikdy se nesmí vyskytovat dva totožné skripty !!!",
     "Pro lepší přehlednost zadávejte skript následujcím formátem",
     "BOOK b_CK_NICK  Kdy CK značí číslo knihy a NICK je je stvořitel této knihy."},
    {"Edit4MouseMove", {"Edit4"},
     "Zde napište to co se má zobrazit ve hře za název po otevření knihy.",
     "",
     ""},
    {"Edit5MouseMove", {"Edit5"},
     "RP Autor knihy.. ",
     "",
     "Jen na tobě záleží..  Jakou atmosferu hře dáš. "},
    {"Button3MouseMove", {"Button3"},
     "Převede vložené texty do podoby skriptu.",
     "",
     ""},
    {"Button6MouseMove", {"Button6"},
     "pokročilejší možnosti ukládání",
     "",
     ""},
    // The bare surface of the book settings panel, and its disabled right-column buttons, clear the lines.
    // (The main menu's surface clears them in Panel1MouseMove, which also hides the pictures.)
    {"Panel2MouseMove", {"Panel2"},
     "",
     "",
     ""},

    // Item fields, inside the frame of Panel2.
    {"Edit20MouseMove", {"Edit20"},
     "V jaké složce jej najdete v axisu..",
     "",
     "AXIS (GMs Tools) záložka items"},
    {"Edit21MouseMove", {"Edit21"},
     "V jaké podsložce jej najdete v axisu..",
     "",
     "AXIS (GMs Tools) záložka items"},
    {"Edit22MouseMove", {"Edit22"},
     "jakým se bude prezentovat názvem v axisu..",
     "",
     "AXIS (GMs Tools) záložka items"},
    {"Edit23MouseMove", {"Edit23"},
     "definuje jakej skript stránek je přidružet k itemu Knihy",
     "",
     ""},
    {"CheckBox2MouseMove", {"CheckBox2"},
     "Povoluje pokročilejší nastavení knihy.",
     "",
     ""},
    {"Button29MouseMove", {"Button29"},
     "Kompatibilní jen ze skripty shardu VALDREN !!!!!",
     "Použijte jen pokud víte co děláte..  :o)",
     "Jinak vám bouchne komp.."},
    {"Button30MouseMove", {"Button30"},
     "Možnosti ruzných předvolených efektů po nahlédnutí do knihy.",
     "",
     ""},
    {"Button15MouseMove", {"Button15"},
     "Jen pro profíky kteří vý jak to využít.. :o)",
     "",
     ""},

    // Book text area.
    {"Button13MouseMove", {"Button13"},
     "uloží nastavení prostředí",
     "čili budete vědět u jaké knihy jste skončili naposledy a tak pod :o)",
     ""},
    {"Button5MouseMove", {"Button5"},
     "Nastaví všechny hodnoty prostředí tak jak byly naposledy uloženy",
     "",
     ""},
    // "Bez diakritiky" of the book text and of the scroll text.
    {"Button51MouseMove", {"Button51", "Button52"},
     "Odstraní z textu diakritiku.",
     "Pro servery, jejichž klienti neukazují česká písmena.",
     ""},

    // Save panel, "Uložit" of the book settings, and the scroll save area (never shown).
    {"Button11MouseMove", {"Button11", "Button45"},
     "Utvoří nový soubor skriptu pro tvé knihy.",
     "",
     ""},
    {"Button10MouseMove", {"Button10", "Button25", "Button44"},
     "Vámi vytvořenou knihu přidá do vybraneho souboru. Nepřemaže. ",
     "Dejte si však pozor aby jste do skriptu nepřidali již existující knihu !! ",
     "Sphere nebo Steam Engine by se zlobily..  :o) "},
    {"Button1MouseMove", {"Button1"},
     "Návrat na předchozí stranu.",
     "",
     ""},
    {"Button53MouseMove", {"Button53"},
     "Načte knihu nebo svitek z vybraného souboru zpět do programu.",
     "Opravenou ji uložte do stejného souboru: program nabídne nahradit starou verzi.",
     ""},

    // The library page.
    {"libraryChooseMouseMove", {"libraryChoose"},
     "Vyberte složku serveru (se souborem sphere.ini) nebo jen složku se skripty.",
     "",
     ""},
    {"libraryTableMouseMove", {"libraryTable"},
     "Dvojklik otevře knihu nebo svitek v tvůrci; uložení nabídne nahradit ji v jejím souboru.",
     "Šedé: soubor server nenačte. Červené: server ukazuje jinou kopii téhož jména.",
     ""},
    {"libraryNewMouseMove", {"libraryNew"},
     "Nová kniha s dalším volným jménem v celé knihovně.",
     "",
     ""},

    // Scroll settings. Panel10 has no surface rule: its bare surface leaves the lines.
    {"Button34MouseMove", {"Button34"},
     "Ověří všechny podmínky pro správnou kompilaci svitků.",
     "",
     ""},
    {"Button36MouseMove", {"Button36"},
     "Skomletuje skript Svitku.",
     "Svitky si zatím musíte skopírovat do scp souborů růčo..  :o)   V další verzi to bude oki.. ",
     ""},
    {"Button33MouseMove", {"Button33"},
     "Návrat do hlavního menu..",
     "",
     ""},

    // The target choice of the book and the scroll settings panels (TargetBox, TargetBox2): the row of
    // the target chosen now, see showHintFor.
    {"TargetBoxMouseMove055", {},
     "Sphere 0.55–1.00: servery a klienti té doby. Windows-1250, CR LF,",
     "prázdný řádek mezi stránkami, svitek otevře on=@userdclick.",
     "Pro dnešní server a klienta (ClassicUO) zvolte Sphere X."},
    {"TargetBoxMouseMoveX", {},
     "Sphere X: dnešní server a klient. Knihy v UTF-8, konce řádků LF,",
     "stránky bez prázdných řádků mezi sebou, svitky ve Windows-1252 (č → c),",
     "svitek otevře ON=@DClick. Doporučujeme 8 řádků na stránku."},

    // Rows that no control is bound to: the text views, "Jak na to..", "Bez nápovědy" and "Uložit" (which
    // uses the row of Button10) leave the lines as they are.
    {"Memo1MouseMove", {},
     "Na straně Text  vkladáte text ze kterého chcete utvořit knihu ",
     "Můžete si sem vložit text pomocí klaves. skratky ",
     "Shift+Ctrl (Kopírovat) Shift+Inzert (Vložit)    "},
    {"Memo2MouseMove", {},
     "Na straně Script se nachází samotný zdrojový text který můžete ručně vložit do",
     "vámi zvoleného skriptu. ",
     "Shift+Ctrl (Kopírovat) Shift+Inzert (Vložit)"},
    {"Button4MouseMove", {},
     "Pokrocilejší nastavení",
     "",
     ""},
    {"Button26MouseMove", {},
     "Přidá knihu do posledně definovaného skriptu",
     "",
     ""},
    {"Button25MouseMove", {},
     "Rady jak to vlastně celé sprovoznit.. :o) ",
     "",
     ""},
};
// clang-format on

const HintRow* rowNamed(const char* handler)
{
    for (const HintRow& row : kHintRows) {
        if (std::string_view(row.handler) == handler)
            return &row;
    }
    return nullptr;
}

const HintRow* rowOf(const QString& control)
{
    for (const HintRow& row : kHintRows) {
        for (const char* name : row.controls) {
            if (name && control == QLatin1String(name))
                return &row;
        }
    }
    return nullptr;
}

} // namespace

bool TForm1::showHintFor(const QString& element)
{
    const bool targetBox = element == QLatin1String("TargetBox") || element == QLatin1String("TargetBox2");
    const HintRow* row = !targetBox   ? rowOf(element)
        : m_target == Target::SphereX ? rowNamed("TargetBoxMouseMoveX")
                                      : rowNamed("TargetBoxMouseMove055");
    if (!row)
        return false;
    setHintLines(QString::fromUtf8(row->line1), QString::fromUtf8(row->line2), QString::fromUtf8(row->line3));
    return true;
}

void TForm1::setHintLines(const QString& line1, const QString& line2, const QString& line3)
{
    const std::pair<const char*, const QString*> lines[]
        = { { "label18", &line1 }, { "Label20", &line2 }, { "Label21", &line3 } };
    for (const auto& [name, text] : lines) {
        if (auto* label = ctl<QLabel>(name)) {
            label->setText(*text);
            label->adjustSize();
        }
    }
}

void TForm1::clearHintLines()
{
    setHintLines(QString(), QString(), QString());
}

} // namespace qm
