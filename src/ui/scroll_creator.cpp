// Scroll creator: navigation, the confirmation gate and the scroll script.
#include "scroll_creator.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "book_preview.h"
#include "compile/book.h"
#include "compile/load_book.h"
#include "compile/make_script.h"
#include "compile/source_text.h"
#include "memo.h"
#include "properties_panel.h"
#include "text/encoding.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

// The check is given the same notebook that m_notebook points to, so format() and the check both
// turn its pages. The properties panel is const here because its rows are only read; ScriptLoader
// fills them.
ScrollCreator::ScrollCreator(WindowState& state, const ScrollHandles& ui, const TextViews& views,
                             const CheckHandles& check, const PropertiesPanel& properties, Hints& hints,
                             QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
    , m_text(views.scrollText)
    , m_script(views.scrollScript)
    , m_notebook(check.notebook)
    , m_properties(properties)
    , m_check(state, ScriptCheck::Creator::Scroll, check, hints)
{
    connect(m_ui.back, &QAbstractButton::clicked, this, &ScrollCreator::close);
    connect(m_ui.confirm, &QAbstractButton::clicked, this, &ScrollCreator::confirm);
    connect(m_ui.format, &QAbstractButton::clicked, this, &ScrollCreator::format);
    connect(m_ui.plain, &QAbstractButton::clicked, this, &ScrollCreator::stripDiacritics);
    connect(&m_state, &WindowState::targetChanged, this, &ScrollCreator::followTarget);
}

void ScrollCreator::open()
{
    m_ui.settingsPanel->show();
    m_ui.textPanel->show();
    emit titleChanged(QStringLiteral("Rollquist ver 1.00 (beta)"));
}

// Only hides the panels: the text, the fields and the last run stay as they are for the next
// open().
void ScrollCreator::close()
{
    m_ui.settingsPanel->hide();
    m_ui.textPanel->hide();
    emit titleChanged(QStringLiteral("Quillmark"));
}

void ScrollCreator::confirm()
{
    // Enabled first and taken back when the text is too short, so each press decides afresh,
    // whatever state the button was in.
    m_ui.format->setEnabled(true);
    if (textTooShort(m_text->text())) {
        m_state.message(windowText("Neni vlozen zadny text k formatovani !!"));
        m_ui.format->setEnabled(false);
    }
}

// The category texts come from the scroll panel's own fields, the property rows from the book creator.
void ScrollCreator::format()
{
    // The fields are Windows-1250; the text view already holds the target's scroll encoding.
    const TextEncoding encoding = scrollEncoding(m_state.target);
    // Byte 0xE8 is "č" in Windows-1250 but "è" in Windows-1252, so a field put unconverted into a
    // Windows-1252 script would show the wrong letter.
    const auto in
        = [encoding](const std::string& cp1250) { return textForTarget(cp1250, TextEncoding::Windows1250, encoding); };
    ScriptRun run;
    run.request.target = m_state.target;
    run.request.book = false;
    ScrollFields& fields = run.request.scroll;
    fields.number = in(fieldText(m_ui.number));
    fields.category = in(fieldText(m_ui.category));
    fields.subsection = in(fieldText(m_ui.subsection));
    fields.description = in(fieldText(m_ui.description));
    fields.simpleScroll = m_ui.simple->isChecked();
    for (const std::string& line : m_properties.rowLines())
        fields.rowLines.push_back(in(line));
    run.source = m_text->text();
    run.unfitted = ScriptCheck::heldAsQuestionMarks(*m_text, run.source);
    // Works on a copy of the source, so run.source stays unwrapped and ScriptCheck::fix() can make
    // the script again from it.
    const std::vector<Finding> findings = ScriptCheck::makeScript(run);
    // checkView() compares the view with run.script; while they are equal, it checks with the
    // run's own sections, otherwise as a hand-edited script.
    m_script->setText(run.script);
    // The letters the client shows for the scroll's bytes: Windows-1252 on today's server.
    m_ui.preview->setScript(run.script, "SCROLL_" + fields.number, textDecoder(encoding));
    // Must come before formatted(), which turns to the check page on a fatal finding; the other
    // way round, this would cover it.
    m_notebook->setCurrentIndex(1);
    // The run is moved away here, so whatever needs its script or fields has to come earlier.
    m_check.formatted(std::move(run), findings);
    emit scriptMade();
}

void ScrollCreator::stripDiacritics()
{
    // Both encodings are the view's own, so the result goes back into it without changing code
    // page.
    m_text->setText(textForTarget(m_text->text(), m_text->encoding(), m_text->encoding(), true));
}

void ScrollCreator::showLoaded(const LoadedScroll& scroll)
{
    m_text->setText(scroll.text);
    setFieldText(m_ui.number, scroll.number);
    // A scroll without an item leaves the category, subsection and description as they were.
    if (scroll.item) {
        // The scroll panel's own fields: the book settings keep the book's.
        setFieldText(m_ui.category, scroll.item->category);
        setFieldText(m_ui.subsection, scroll.item->subsection);
        setFieldText(m_ui.description, scroll.item->description);
    }
}

void ScrollCreator::showTextPage()
{
    m_notebook->setCurrentIndex(0);
}

// Both views switch together because format() takes the text's bytes to be in the target's scroll
// encoding and puts the script made from them in the other view.
void ScrollCreator::followTarget(Target, Target after)
{
    for (Memo* view : { m_text, m_script })
        view->setEncoding(scrollEncoding(after));
}

} // namespace qm
