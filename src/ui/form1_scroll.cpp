// Scroll creator: navigation, the confirmation gate and the scroll script.
#include <QAbstractButton>
#include <QTabWidget>

#include "book_preview.h"
#include "compile/book.h"
#include "compile/make_script.h"
#include "form1.h"
#include "memo.h"
#include "store/unicode_text.h"
#include "text/encoding.h"

namespace qm {

void TForm1::connectScroll()
{
    onClick("Button32", &TForm1::Button32Click);
    onClick("Button33", &TForm1::Button33Click);
    onClick("Button34", &TForm1::Button34Click);
    onClick("Button36", &TForm1::Button36Click);
    onClick("Button52", &TForm1::Button52Click);
}

void TForm1::Button32Click()
{
    setShown("Panel10", true);
    setShown("Panel11", true);
    setTitle(QStringLiteral("Rollquist ver 1.00 (beta)"));
}

void TForm1::Button33Click()
{
    setShown("Panel10", false);
    setShown("Panel11", false);
    setTitle(QStringLiteral("Quillmark"));
}

void TForm1::Button34Click()
{
    setEnabledCtl("Button36", true);
    if (textTooShort(memo("Memo3")->text())) {
        message(tr("Neni vlozen zadny text k formatovani !!"));
        setEnabledCtl("Button36", false);
    }
}

// The category texts and the property rows come from the book creator.
void TForm1::Button36Click()
{
    // The fields are Windows-1250; the text view already holds the target's scroll encoding.
    const TextEncoding encoding = scrollEncoding(m_target);
    const auto in
        = [encoding](const std::string& cp1250) { return convertText(cp1250, TextEncoding::Windows1250, encoding); };
    ScriptRun run;
    run.request.target = m_target;
    run.request.book = false;
    ScrollFields& fields = run.request.scroll;
    fields.number = in(fieldText("Edit24"));
    fields.category = in(fieldText("Edit20"));
    fields.subsection = in(fieldText("Edit21"));
    fields.description = in(fieldText("Edit22"));
    const auto* simple = ctl<QAbstractButton>("RadioButton7");
    fields.simpleScroll = simple && simple->isChecked();
    for (const std::string& line : propertyRowLines())
        fields.rowLines.push_back(in(line));
    run.source = memo("Memo3")->text();
    const std::vector<Finding> findings = makeScript(run);
    memo("Memo4")->setText(run.script);
    // The letters the client shows for the scroll's bytes: Windows-1252 on today's server.
    if (auto* preview = ctl<ScrollPreview>("scrollPreview"))
        preview->setScript(run.script, "SCROLL_" + fields.number, textDecoder(encoding));
    if (auto* notebook = ctl<QTabWidget>("TabbedNotebook1"))
        notebook->setCurrentIndex(1);
    scriptFormatted(Creator::Scroll, std::move(run), findings);
}

void TForm1::Button52Click()
{
    Memo* text = memo("Memo3");
    // Windows-1252 text goes by way of Unicode, which knows its letters.
    const TextEncoding encoding = text->encoding();
    if (encoding == TextEncoding::Windows1250)
        text->setText(stripDiacritics(text->text()));
    else
        text->setText(convertText(stripDiacriticsUtf8(convertText(text->text(), encoding, TextEncoding::Utf8)),
                                  TextEncoding::Utf8, encoding));
}

} // namespace qm
