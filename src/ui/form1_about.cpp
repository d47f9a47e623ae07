// About box and the help panel: their texts and buttons.
#include <span>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "form1.h"
#include "platform/window_font.h"

namespace qm {

namespace {
// The notice of the about box: 15 lines, the last one two blanks.
const char* const kNotice[] = {
    "Quillmark 1.00",
    "Program spojuje několik malých nástrojů, které si autor",
    "napsal pro vlastní potřebu na serveru VALDREN; jádro",
    "kompilátoru knih napsal jeho přítel. Pravopisné chyby",
    "berte s humorem, autor a čeština nejsou velcí přátelé :o)",
    "",
    "Vznikl především pro RP potřeby serveru Ultima Online",
    "herní komunity:",
    "VALDREN, shard Ultima Online",
    "",
    "Lze jej použít pro jakýkoli shard Ultima Online se",
    "serverem Sphere 0.55 až 1.00 i novějším a také",
    "s emulátorem Steam Engine.",
    "",
    "  ",
};

// The help panel: 73 short lines.
const char* const kHelp[] = {
    "Jak na to ? ",
    "",
    "Pár rad, díky kterým zvládne",
    "nové knihy do hry vytvořit",
    "opravdu každý.",
    "",
    "Takže krok prvý     ",
    "",
    "Text knihy si napište v nějakém",
    "externím editoru, třeba",
    "v Poznámkovém bloku. Lepší je",
    "editor, který hlídá pravopis;",
    "doporučujeme některý svobodný",
    "kancelářský balík.",
    "Knihy pro Sphere 55i mohou",
    "ponechat českou diakritiku.",
    "Novější verze Sphere (99,0 až",
    "1,00) s ní mají potíže, proto je",
    "nutné text nejprve zbavit",
    "diakritiky. Převodník diakritiky",
    "je součástí programu: tlačítko",
    "„Bez diakritiky“ pod textem.",
    "",
    "Krok druhý",
    "nastavení formátu skriptu ",
    "",
    "Výchozí hodnoty stačí k tomu,",
    "aby první kniha vznikla rychle.",
    "Pokud si nejste jisti nějakou",
    "hodnotou, přečtěte si nápovědu",
    "daného prvku dole vlevo v okně",
    "(stačí na prvek najet myší).",
    "",
    "Krok Třetí",
    "",
    "Vložte text do pole na straně",
    "„Text“ vlevo. Vyplňte nastavení",
    "knihy, potvrďte je tlačítkem",
    "„podtvrdit nast..“ a uložte je",
    "tlačítkem „Uložit nast..“ (tím se",
    "zároveň zapamatuje, kde jste",
    "naposledy skončili). Potom",
    "stiskněte „formátuj“.",
    "Hotový skript přidejte do",
    "standardního skriptu knih",
    "serveru „spherebook.scp“, nebo",
    "vytvořte nový soubor. Nový",
    "soubor je třeba zapsat do",
    "seznamu skriptů serveru",
    "„spheretables.scp“ v kořeni",
    "skriptů.",
    "",
    "Nakonec",
    "",
    "Přihlaste se na server s právy",
    "GM a podívejte se na knihu ve",
    "hře, třeba pomocí nástroje Axis.",
    "Když se kniha dá otevřít a číst,",
    "je hotovo. Pokud se něco",
    "nepovede, vraťte se ke kroku",
    "třetímu, opravte nastavení",
    "a naformátujte knihu znovu.",
    "",
    "Hodně zdaru při psaní a ať se",
    "vaše knihy hráčům líbí!",
    "",
    "                    Quillmark",
    "",
    "P.S.: Časem přibudou další",
    "nástroje, které usnadní stavbu",
    "RP shardu: questové předměty,",
    "postavy a mnoho dalšího.",
    "Nechte se překvapit :o)",
};

// Adjacent string literals merge without an error when the comma between them is lost, so a slip
// in the table would silently join two lines. The count turns that into a compile error, and has
// to be changed along with the table.
static_assert(std::size(kNotice) == 15);
static_assert(std::size(kHelp) == 73);

// N is deduced from the array itself, so a table is passed without its length; a plain pointer
// would not match.
template <size_t N> QString joined(const char* const (&lines)[N])
{
    QStringList out;
    // The tables hold Czech letters, so each line is decoded as UTF-8.
    for (const char* line : lines)
        out << QString::fromUtf8(line);
    // The break goes only between lines: the 15 lines of kNotice get 14 breaks and no empty line
    // after the last.
    return out.join(QLatin1Char('\n'));
}

// Headings of the help, drawn bold.
const char* const kHelpHeadings[]
    = { "Jak na to ? ", "Takže krok prvý     ", "Krok druhý", "nastavení formátu skriptu ", "Krok Třetí", "Nakonec" };

// Puts the text into the view and sets in bold each line that equals one of the headings; without
// headings the text stays plain.
void fillView(QTextEdit* view, const QString& text, std::span<const char* const> headings = {})
{
    // ctl() gives nullptr when no control of that name and type exists; the view is then skipped
    // silently.
    if (!view)
        return;
    // Must come before the bold pass: it replaces the whole document, formats included, and makes
    // each '\n' line a block of its own, which the comparison below relies on.
    view->setPlainText(text);
    for (const char* heading : headings) {
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            // The whole line must match, trailing blanks included: "Jak na to ? " is found only
            // with its last blank. A heading that matches nothing is passed over without a sign,
            // and one that occurs twice is bold in both places.
            if (block.text() != QString::fromUtf8(heading))
                continue;
            QTextCursor cursor(block);
            cursor.select(QTextCursor::BlockUnderCursor);
            // The window font's bitmap face has no bold of its own.
            QTextCharFormat bold;
            bold.setFont(captionFont(13, true));
            // Merging a character format adds and removes no blocks, so the walk can go on with
            // block.next().
            cursor.mergeCharFormat(bold);
        }
    }
    // In the window's colour, as a part of the panel rather than a field.
    QPalette pal = view->palette();
    // Changes only a local copy of the palette; the view takes it over with setPalette.
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    view->setPalette(pal);
}
} // namespace

void TForm1::connectAbout() { }

// The controls must already be in m_controls, as they are looked up by name here. A repeated call
// just replaces the texts.
void TForm1::fillAboutTexts()
{
    fillView(ctl<QTextEdit>("RichEdit1"), joined(kNotice));
    fillView(ctl<QTextEdit>("RichEdit2"), joined(kHelp), kHelpHeadings);
}

// Bound to the info link, which stays hidden for the whole run.
void TForm1::Label15Click()
{
    message("Quillmark 1.00\rAutor a program: tvůrci programu Quillmark\rProgram smí být volně šířen.");
}

} // namespace qm
