// Scroll creator: navigation, the confirmation gate and the scroll script.
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "book_preview.h"
#include "compile/book.h"
#include "compile/make_script.h"
#include "compile/source_text.h"
#include "form1.h"
#include "memo.h"
#include "text/encoding.h"

namespace qm {

void TForm1::connectScroll()
{
    onClick(m_ui.menu.scroll, &TForm1::Button32Click);
    onClick(m_ui.scroll.back, &TForm1::Button33Click);
    onClick(m_ui.scroll.confirm, &TForm1::Button34Click);
    onClick(m_ui.scroll.format, &TForm1::Button36Click);
    onClick(m_ui.scroll.plain, &TForm1::Button52Click);
}

void TForm1::Button32Click()
{
    m_ui.scroll.settingsPanel->show();
    m_ui.scroll.textPanel->show();
    setTitle(QStringLiteral("Rollquist ver 1.00 (beta)"));
}

void TForm1::Button33Click()
{
    m_ui.scroll.settingsPanel->hide();
    m_ui.scroll.textPanel->hide();
    setTitle(QStringLiteral("Quillmark"));
}

void TForm1::Button34Click()
{
    m_ui.scroll.format->setEnabled(true);
    if (textTooShort(m_ui.views.scrollText->text())) {
        message(tr("Neni vlozen zadny text k formatovani !!"));
        m_ui.scroll.format->setEnabled(false);
    }
}

// The category texts come from the scroll panel's own fields, the property rows from the book creator.
void TForm1::Button36Click()
{
    // The fields are Windows-1250; the text view already holds the target's scroll encoding.
    const TextEncoding encoding = scrollEncoding(m_target);
    const auto in
        = [encoding](const std::string& cp1250) { return textForTarget(cp1250, TextEncoding::Windows1250, encoding); };
    ScriptRun run;
    run.request.target = m_target;
    run.request.book = false;
    ScrollFields& fields = run.request.scroll;
    fields.number = in(fieldText(m_ui.scroll.number));
    fields.category = in(fieldText(m_ui.scroll.category));
    fields.subsection = in(fieldText(m_ui.scroll.subsection));
    fields.description = in(fieldText(m_ui.scroll.description));
    fields.simpleScroll = m_ui.scroll.simple->isChecked();
    for (const std::string& line : propertyRowLines())
        fields.rowLines.push_back(in(line));
    run.source = m_ui.views.scrollText->text();
    run.unfitted = heldAsQuestionMarks(*m_ui.views.scrollText, run.source);
    const std::vector<Finding> findings = makeScript(run);
    m_ui.views.scrollScript->setText(run.script);
    // The letters the client shows for the scroll's bytes: Windows-1252 on today's server.
    m_ui.scroll.preview->setScript(run.script, "SCROLL_" + fields.number, textDecoder(encoding));
    m_ui.scrollCheck.notebook->setCurrentIndex(1);
    scriptFormatted(Creator::Scroll, std::move(run), findings);
}

void TForm1::Button52Click()
{
    Memo* text = m_ui.views.scrollText;
    text->setText(textForTarget(text->text(), text->encoding(), text->encoding(), true));
}

} // namespace qm
