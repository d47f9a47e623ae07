// The about box: its notice, the help panel's text, the language choice and the info link.
#include "about_box.h"

#include <span>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/dialogs.h"
#include "platform/window_font.h"
#include "window_language.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
/// A piece of the about box's notice or of the help: a paragraph in Czech, marked for the translation
/// (an empty one is a blank line and stays), drawn bold when it is a heading. The pieces are joined
/// line by line; a translation may leave its paragraphs to the view's word wrap.
struct Piece {
    const char* text;
    bool heading = false;
};

const char kAboutContext[] = "About";

// The notice of the about box: 15 lines in Czech, the last one two blanks.
const Piece kNotice[] = {
    { QT_TRANSLATE_NOOP("About",
                        "Quillmark 1.00\n"
                        "Program spojuje několik malých nástrojů, které si autor\n"
                        "napsal pro vlastní potřebu na serveru VALDREN; jádro\n"
                        "kompilátoru knih napsal jeho přítel. Pravopisné chyby\n"
                        "berte s humorem, autor a čeština nejsou velcí přátelé :o)") },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Vznikl především pro RP potřeby serveru Ultima Online\n"
                        "herní komunity:\n"
                        "VALDREN, shard Ultima Online") },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Lze jej použít pro jakýkoli shard Ultima Online se\n"
                        "serverem Sphere 0.55 až 1.00 i novějším a také\n"
                        "s emulátorem Steam Engine.") },
    { "" },
    { "  " },
};

// The help panel: 73 short lines in Czech.
const Piece kHelp[] = {
    { QT_TRANSLATE_NOOP("About", "Jak na to ? "), true },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Pár rad, díky kterým zvládne\n"
                        "nové knihy do hry vytvořit\n"
                        "opravdu každý.") },
    { "" },
    { QT_TRANSLATE_NOOP("About", "Takže krok prvý     "), true },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Text knihy si napište v nějakém\n"
                        "externím editoru, třeba\n"
                        "v Poznámkovém bloku. Lepší je\n"
                        "editor, který hlídá pravopis;\n"
                        "doporučujeme některý svobodný\n"
                        "kancelářský balík.\n"
                        "Knihy pro Sphere 55i mohou\n"
                        "ponechat českou diakritiku.\n"
                        "Novější verze Sphere (99,0 až\n"
                        "1,00) s ní mají potíže, proto je\n"
                        "nutné text nejprve zbavit\n"
                        "diakritiky. Převodník diakritiky\n"
                        "je součástí programu: tlačítko\n"
                        "„Bez diakritiky“ pod textem.") },
    { "" },
    { QT_TRANSLATE_NOOP("About", "Krok druhý"), true },
    { QT_TRANSLATE_NOOP("About", "nastavení formátu skriptu "), true },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Výchozí hodnoty stačí k tomu,\n"
                        "aby první kniha vznikla rychle.\n"
                        "Pokud si nejste jisti nějakou\n"
                        "hodnotou, přečtěte si nápovědu\n"
                        "daného prvku dole vlevo v okně\n"
                        "(stačí na prvek najet myší).") },
    { "" },
    { QT_TRANSLATE_NOOP("About", "Krok Třetí"), true },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Vložte text do pole na straně\n"
                        "„Text“ vlevo. Vyplňte nastavení\n"
                        "knihy, potvrďte je tlačítkem\n"
                        "„podtvrdit nast..“ a uložte je\n"
                        "tlačítkem „Uložit nast..“ (tím se\n"
                        "zároveň zapamatuje, kde jste\n"
                        "naposledy skončili). Potom\n"
                        "stiskněte „formátuj“.\n"
                        "Hotový skript přidejte do\n"
                        "standardního skriptu knih\n"
                        "serveru „spherebook.scp“, nebo\n"
                        "vytvořte nový soubor. Nový\n"
                        "soubor je třeba zapsat do\n"
                        "seznamu skriptů serveru\n"
                        "„spheretables.scp“ v kořeni\n"
                        "skriptů.") },
    { "" },
    { QT_TRANSLATE_NOOP("About", "Nakonec"), true },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Přihlaste se na server s právy\n"
                        "GM a podívejte se na knihu ve\n"
                        "hře, třeba pomocí nástroje Axis.\n"
                        "Když se kniha dá otevřít a číst,\n"
                        "je hotovo. Pokud se něco\n"
                        "nepovede, vraťte se ke kroku\n"
                        "třetímu, opravte nastavení\n"
                        "a naformátujte knihu znovu.") },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "Hodně zdaru při psaní a ať se\n"
                        "vaše knihy hráčům líbí!") },
    { "" },
    { QT_TRANSLATE_NOOP("About", "                    Quillmark") },
    { "" },
    { QT_TRANSLATE_NOOP("About",
                        "P.S.: Časem přibudou další\n"
                        "nástroje, které usnadní stavbu\n"
                        "RP shardu: questové předměty,\n"
                        "postavy a mnoho dalšího.\n"
                        "Nechte se překvapit :o)") },
};

void fillView(QTextEdit* view, std::span<const Piece> pieces)
{
    QStringList paragraphs;
    for (const Piece& piece : pieces)
        paragraphs << QCoreApplication::translate(kAboutContext, piece.text);
    view->setPlainText(paragraphs.join(QLatin1Char('\n')));
    // Each piece starts a block of its own: a heading is the block at the heading's line.
    QTextBlock block = view->document()->begin();
    for (qsizetype i = 0; i < paragraphs.size() && block.isValid(); ++i) {
        if (pieces[static_cast<size_t>(i)].heading) {
            QTextCursor cursor(block);
            cursor.select(QTextCursor::BlockUnderCursor);
            // The window font's bitmap face has no bold of its own.
            QTextCharFormat bold;
            bold.setFont(captionFont(13, true));
            cursor.mergeCharFormat(bold);
        }
        for (qsizetype lines = paragraphs[i].count(QLatin1Char('\n')) + 1; lines > 0 && block.isValid(); --lines)
            block = block.next();
    }
    // In the window's colour, as a part of the panel rather than a field.
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    view->setPalette(pal);
}
} // namespace

AboutBox::AboutBox(const WindowState& state, const AboutHandles& ui, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
{
    connect(m_ui.back, &QAbstractButton::clicked, this, &AboutBox::close);
    connect(m_ui.quit, &QAbstractButton::clicked, this, &AboutBox::quitRequested);

    QComboBox* box = m_ui.language;
    box->setEditable(false);
    // Each language by its own name, so that a user who reads only one of them finds it.
    for (const auto& [language, name] : windowLanguages())
        box->addItem(name, static_cast<int>(language));
    box->setCurrentIndex(box->findData(static_cast<int>(chosenLanguage())));
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const auto language = static_cast<Language>(box->itemData(index).toInt());
        rememberLanguage(language);
        // Every caption is made once, with the window: the new language comes with the next start,
        // and the notice says so in the language chosen.
        m_state.dialogs->message(textIn(language, kWindowContext,
                                        //: Said in the language just chosen: name that language.
                                        QT_TRANSLATE_NOOP("qm::TForm1", "Program bude česky po novém spuštění.")));
    });
}

void AboutBox::fillTexts()
{
    fillView(m_ui.notice, kNotice);
    fillView(m_ui.help, kHelp);
}

void AboutBox::open()
{
    m_ui.box->show();
}

void AboutBox::close()
{
    m_ui.box->hide();
}

bool AboutBox::isInfoLink(const QWidget* element) const
{
    return element == m_ui.infoLink;
}

// Bound to the info link, which stays hidden for the whole run.
void AboutBox::showInfo()
{
    m_state.message(
        windowText("Quillmark 1.00\rAutor a program: tvůrci programu Quillmark\rProgram smí být volně šířen."));
}

} // namespace qm
