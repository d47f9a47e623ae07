// Hints: the three help lines at the bottom left ("Nápověda:" = help). The window has no tooltips; a move
// of the pointer over a control that has a row below writes all three lines at once. Which control gets
// a move is decided in form1_pointer.cpp.
#include "hints.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "window_state.h"

namespace qm {

namespace {

const char kHintContext[] = "Hints";

/// One hint row: the handler that shows it, the controls bound to that handler, and its three lines
/// (Czech UTF-8, exactly as shown, trailing blanks included; "" empties the line; the lines are marked for
/// the translation and shown in the user's language).
struct HintRow {
    const char* handler; ///< named after the first control that uses it
    std::array<const char*, 3> controls;
    const char* line1;
    const char* line2;
    const char* line3;
};

// clang-format off
const HintRow kHintRows[] = {
    // Main menu. Button28 and Button32 show their hover picture first (main_menu.cpp).
    {"Button28MouseMove", {"Button28"},
     QT_TRANSLATE_NOOP("Hints", "Tomevik verze 1.5"),
     QT_TRANSLATE_NOOP("Hints", "Vnořený program pro tvorbu skriptů UO knih"),
     ""},
    {"Button32MouseMove", {"Button32"},
     QT_TRANSLATE_NOOP("Hints", "Rollquist funkční betaverze "),
     QT_TRANSLATE_NOOP("Hints", "Program pro tvorbu skriptů UO svitků"),
     ""},
    {"libraryButtonMouseMove", {"libraryButton"},
     QT_TRANSLATE_NOOP("Hints", "Všechny knihy a svitky serveru v jedné tabulce:"),
     QT_TRANSLATE_NOOP("Hints", "hledání, skryté kopie, soubory, které server nenačte."),
     ""},
    {"Button2MouseMove", {"Button2"},
     QT_TRANSLATE_NOOP("Hints", "CHceš ukončit program ? :o)"),
     "",
     ""},
    // "Quest items" stays disabled, so its row never shows.
    {"Button49MouseMove", {"Button49"},
     QT_TRANSLATE_NOOP("Hints", "Taskforge 0.1 (alfa)"),
     QT_TRANSLATE_NOOP("Hints", "Program  pro snadnou připravu různých Questových udělátek...  :o)  "),
     ""},

    // About box.
    {"Button24MouseMove", {"Button24"},
     QT_TRANSLATE_NOOP("Hints", "Ještě jednu knihu zvládneš :o)"),
     "",
     ""},
    {"Button23MouseMove", {"Button23"},
     QT_TRANSLATE_NOOP("Hints", "Tak tímhle to definitivně ukončíš :o)."),
     "",
     ""},
    {"languageBoxMouseMove", {"languageBox"},
     QT_TRANSLATE_NOOP("Hints", "Jazyk okna. Změna platí od příštího spuštění programu."),
     "",
     ""},

    // Book settings. Edit1 and Edit2 show their rows on a click too (form1_pointer.cpp).
    {"Edit1MouseMove", {"Edit1"},
     QT_TRANSLATE_NOOP("Hints", "Maximalni viditelnost radku v UO je 110"),
     "",
     ""},
    {"Edit2MouseMove", {"Edit2"},
     QT_TRANSLATE_NOOP("Hints", "Maximalni pocet radku na stranku v UO je 8"),
     "",
     ""},
    {"Edit3MouseMove", {"Edit3"},
     QT_TRANSLATE_NOOP("Hints", "Nikdy se nesmí vyskytovat dva totožné skripty !!!"),
     QT_TRANSLATE_NOOP("Hints", "Pro lepší přehlednost zadávejte skript následujcím formátem"),
     QT_TRANSLATE_NOOP("Hints", "BOOK b_CK_NICK  Kdy CK značí číslo knihy a NICK je je stvořitel této knihy.")},
    {"Edit4MouseMove", {"Edit4"},
     QT_TRANSLATE_NOOP("Hints", "Zde napište to co se má zobrazit ve hře za název po otevření knihy."),
     "",
     ""},
    {"Edit5MouseMove", {"Edit5"},
     QT_TRANSLATE_NOOP("Hints", "RP Autor knihy.. "),
     "",
     QT_TRANSLATE_NOOP("Hints", "Jen na tobě záleží..  Jakou atmosferu hře dáš. ")},
    {"Button3MouseMove", {"Button3"},
     QT_TRANSLATE_NOOP("Hints", "Převede vložené texty do podoby skriptu."),
     "",
     ""},
    {"Button6MouseMove", {"Button6"},
     QT_TRANSLATE_NOOP("Hints", "pokročilejší možnosti ukládání"),
     "",
     ""},
    // The bare surface of the book settings panel, and its disabled right-column buttons, clear the lines.
    // (The main menu's surface clears them in MainMenu::pointSurface, which also hides the pictures.)
    {"Panel2MouseMove", {"Panel2"},
     "",
     "",
     ""},

    // Item fields, inside the frame of Panel2.
    {"Edit20MouseMove", {"Edit20"},
     QT_TRANSLATE_NOOP("Hints", "V jaké složce jej najdete v axisu.."),
     "",
     QT_TRANSLATE_NOOP("Hints", "AXIS (GMs Tools) záložka items")},
    {"Edit21MouseMove", {"Edit21"},
     QT_TRANSLATE_NOOP("Hints", "V jaké podsložce jej najdete v axisu.."),
     "",
     QT_TRANSLATE_NOOP("Hints", "AXIS (GMs Tools) záložka items")},
    {"Edit22MouseMove", {"Edit22"},
     QT_TRANSLATE_NOOP("Hints", "jakým se bude prezentovat názvem v axisu.."),
     "",
     QT_TRANSLATE_NOOP("Hints", "AXIS (GMs Tools) záložka items")},
    {"Edit23MouseMove", {"Edit23"},
     QT_TRANSLATE_NOOP("Hints", "definuje jakej skript stránek je přidružet k itemu Knihy"),
     "",
     ""},
    {"CheckBox2MouseMove", {"CheckBox2"},
     QT_TRANSLATE_NOOP("Hints", "Povoluje pokročilejší nastavení knihy."),
     "",
     ""},
    {"Button29MouseMove", {"Button29"},
     QT_TRANSLATE_NOOP("Hints", "Kompatibilní jen ze skripty shardu VALDREN !!!!!"),
     QT_TRANSLATE_NOOP("Hints", "Použijte jen pokud víte co děláte..  :o)"),
     QT_TRANSLATE_NOOP("Hints", "Jinak vám bouchne komp..")},
    {"Button30MouseMove", {"Button30"},
     QT_TRANSLATE_NOOP("Hints", "Možnosti ruzných předvolených efektů po nahlédnutí do knihy."),
     "",
     ""},
    {"Button15MouseMove", {"Button15"},
     QT_TRANSLATE_NOOP("Hints", "Jen pro profíky kteří vý jak to využít.. :o)"),
     "",
     ""},

    // Book text area.
    {"Button13MouseMove", {"Button13"},
     QT_TRANSLATE_NOOP("Hints", "uloží nastavení prostředí"),
     QT_TRANSLATE_NOOP("Hints", "čili budete vědět u jaké knihy jste skončili naposledy a tak pod :o)"),
     ""},
    {"Button5MouseMove", {"Button5"},
     QT_TRANSLATE_NOOP("Hints", "Nastaví všechny hodnoty prostředí tak jak byly naposledy uloženy"),
     "",
     ""},
    // "Bez diakritiky" of the book text and of the scroll text.
    {"Button51MouseMove", {"Button51", "Button52"},
     QT_TRANSLATE_NOOP("Hints", "Odstraní z textu diakritiku."),
     QT_TRANSLATE_NOOP("Hints", "Pro servery, jejichž klienti neukazují česká písmena."),
     ""},

    // Save panel, "Uložit" of the book settings, and the scroll save area (never shown).
    {"Button11MouseMove", {"Button11", "Button45"},
     QT_TRANSLATE_NOOP("Hints", "Utvoří nový soubor skriptu pro tvé knihy."),
     "",
     ""},
    {"Button10MouseMove", {"Button10", "Button25", "Button44"},
     QT_TRANSLATE_NOOP("Hints", "Vámi vytvořenou knihu přidá do vybraneho souboru. Nepřemaže. "),
     QT_TRANSLATE_NOOP("Hints", "Dejte si však pozor aby jste do skriptu nepřidali již existující knihu !! "),
     QT_TRANSLATE_NOOP("Hints", "Sphere nebo Steam Engine by se zlobily..  :o) ")},
    {"Button1MouseMove", {"Button1"},
     QT_TRANSLATE_NOOP("Hints", "Návrat na předchozí stranu."),
     "",
     ""},
    {"Button53MouseMove", {"Button53"},
     QT_TRANSLATE_NOOP("Hints", "Načte knihu nebo svitek z vybraného souboru zpět do programu."),
     QT_TRANSLATE_NOOP("Hints", "Opravenou ji uložte do stejného souboru: program nabídne nahradit starou verzi."),
     ""},

    // The library page.
    {"libraryChooseMouseMove", {"libraryChoose"},
     QT_TRANSLATE_NOOP("Hints", "Vyberte složku serveru (se souborem sphere.ini) nebo jen složku se skripty."),
     "",
     ""},
    {"libraryTableMouseMove", {"libraryTable"},
     QT_TRANSLATE_NOOP("Hints", "Dvojklik otevře knihu nebo svitek v tvůrci; uložení nabídne nahradit ji v jejím souboru."),
     QT_TRANSLATE_NOOP("Hints", "Šedé: soubor server nenačte. Červené: server ukazuje jinou kopii téhož jména."),
     QT_TRANSLATE_NOOP("Hints", "Pravé tlačítko: přejmenovat, přesunout, změnit název a autora, přečíslovat řadu.")},
    {"libraryRemoveHiddenMouseMove", {"libraryRemoveHidden"},
     QT_TRANSLATE_NOOP("Hints", "Odstraní všechny kopie, které server nikdy neukáže; předtím je vypíše."),
     "",
     ""},
    {"libraryUndoMouseMove", {"libraryUndo"},
     QT_TRANSLATE_NOOP("Hints", "Vrátí soubory poslední změny knihovny, jak byly před ní."),
     QT_TRANSLATE_NOOP("Hints", "Jen dokud je od té doby nic jiného nezměnilo."),
     ""},
    {"libraryNewMouseMove", {"libraryNew"},
     QT_TRANSLATE_NOOP("Hints", "Nová kniha s dalším volným jménem v celé knihovně."),
     "",
     ""},

    // Scroll settings. Panel10 has no surface rule: its bare surface leaves the lines.
    {"Button34MouseMove", {"Button34"},
     QT_TRANSLATE_NOOP("Hints", "Ověří všechny podmínky pro správnou kompilaci svitků."),
     "",
     ""},
    {"Button36MouseMove", {"Button36"},
     QT_TRANSLATE_NOOP("Hints", "Skomletuje skript Svitku."),
     QT_TRANSLATE_NOOP("Hints", "Svitky si zatím musíte skopírovat do scp souborů růčo..  :o)   V další verzi to bude oki.. "),
     ""},
    {"Button33MouseMove", {"Button33"},
     QT_TRANSLATE_NOOP("Hints", "Návrat do hlavního menu.."),
     "",
     ""},

    // The target choice of the book and the scroll settings panels (TargetBox, TargetBox2): the row of
    // the target chosen now, see Hints::showFor.
    {"TargetBoxMouseMove055", {},
     QT_TRANSLATE_NOOP("Hints", "Sphere 0.55–1.00: servery a klienti té doby. Windows-1250, CR LF,"),
     QT_TRANSLATE_NOOP("Hints", "prázdný řádek mezi stránkami, svitek otevře on=@userdclick."),
     QT_TRANSLATE_NOOP("Hints", "Pro dnešní server a klienta (ClassicUO) zvolte Sphere X.")},
    {"TargetBoxMouseMoveX", {},
     QT_TRANSLATE_NOOP("Hints", "Sphere X: dnešní server a klient. Knihy v UTF-8, konce řádků LF,"),
     QT_TRANSLATE_NOOP("Hints", "stránky bez prázdných řádků mezi sebou, svitky ve Windows-1252 (č → c),"),
     QT_TRANSLATE_NOOP("Hints", "svitek otevře ON=@DClick. Doporučujeme 8 řádků na stránku.")},

    {"clientFontsButtonMouseMove", {"clientFontsButton", "clientFontsClear"},
     QT_TRANSLATE_NOOP("Hints", "Herní složka hráče s unifont1.mul a fonts.mul: knihy pro Sphere X"),
     QT_TRANSLATE_NOOP("Hints", "se pak měří a ukazují v jejích písmech. × vrátí vestavěná písma."),
     ""},
    // Edit1 and Edit2 with Sphere X chosen: today's client measures in its own font (see Hints::showFor).
    {"Edit1MouseMoveX", {},
     QT_TRANSLATE_NOOP("Hints", "Šířka řádku v pixelech písma dnešního klienta, nejvýš 147:"),
     QT_TRANSLATE_NOOP("Hints", "širší řádek klient spojí s dalším a stránky posune."),
     ""},
    {"Edit2MouseMoveX", {},
     QT_TRANSLATE_NOOP("Hints", "Dnešní klient ukáže nejvýš 8 řádků na stránku."),
     "",
     ""},

    // Rows that no control is bound to: the text views, "Jak na to..", "Bez nápovědy" and "Uložit" (which
    // uses the row of Button10) leave the lines as they are.
    {"Memo1MouseMove", {},
     QT_TRANSLATE_NOOP("Hints", "Na straně Text  vkladáte text ze kterého chcete utvořit knihu "),
     QT_TRANSLATE_NOOP("Hints", "Můžete si sem vložit text pomocí klaves. skratky "),
     QT_TRANSLATE_NOOP("Hints", "Shift+Ctrl (Kopírovat) Shift+Inzert (Vložit)    ")},
    {"Memo2MouseMove", {},
     QT_TRANSLATE_NOOP("Hints", "Na straně Script se nachází samotný zdrojový text který můžete ručně vložit do"),
     QT_TRANSLATE_NOOP("Hints", "vámi zvoleného skriptu. "),
     QT_TRANSLATE_NOOP("Hints", "Shift+Ctrl (Kopírovat) Shift+Inzert (Vložit)")},
    {"Button4MouseMove", {},
     QT_TRANSLATE_NOOP("Hints", "Pokrocilejší nastavení"),
     "",
     ""},
    {"Button26MouseMove", {},
     QT_TRANSLATE_NOOP("Hints", "Přidá knihu do posledně definovaného skriptu"),
     "",
     ""},
    {"Button25MouseMove", {},
     QT_TRANSLATE_NOOP("Hints", "Rady jak to vlastně celé sprovoznit.. :o) "),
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

Hints::Hints(const WindowState& state, const Handles& ui, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_targetBoxes { ui.target.boxes[0]->objectName(), ui.target.boxes[1]->objectName() }
    , m_lineWidth(ui.settings.lineWidth->objectName())
    , m_linesPerPage(ui.settings.linesPerPage->objectName())
{
    std::copy(std::begin(ui.window.hintLines), std::end(ui.window.hintLines), std::begin(m_lines));
}

bool Hints::showFor(const QString& element)
{
    const bool targetBox = element == m_targetBoxes[0] || element == m_targetBoxes[1];
    const bool sphereX = m_state.target == Target::SphereX;
    const HintRow* row = targetBox             ? rowNamed(sphereX ? "TargetBoxMouseMoveX" : "TargetBoxMouseMove055")
        : sphereX && element == m_lineWidth    ? rowNamed("Edit1MouseMoveX")
        : sphereX && element == m_linesPerPage ? rowNamed("Edit2MouseMoveX")
                                               : rowOf(element);
    if (!row)
        return false;
    const auto line
        = [](const char* text) { return *text ? QCoreApplication::translate(kHintContext, text) : QString(); };
    setLines(line(row->line1), line(row->line2), line(row->line3));
    return true;
}

void Hints::setLines(const QString& line1, const QString& line2, const QString& line3)
{
    const QString* texts[] = { &line1, &line2, &line3 };
    for (int i = 0; i < 3; ++i) {
        m_lines[i]->setText(*texts[i]);
        m_lines[i]->adjustSize();
    }
}

void Hints::clear()
{
    setLines(QString(), QString(), QString());
}

QString Hints::firstLine() const
{
    return m_lines[0]->text();
}

} // namespace qm
