// Book creator, text area: "formátuj", the source backup and "Bez diakritiky".
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "book_preview.h"
#include "compile/book.h"
#include "compile/make_script.h"
#include "compile/script_texts.h"
#include "compile/source_text.h"
#include "form1.h"
#include "memo.h"
#include "server/client_layout.h"
#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/messages.h"

namespace qm {

namespace {
/// Set while the "Script" page holds text the preview has not read.
const char kPreviewStale[] = "previewStale";

/// Shows the book of a script (CR LF, as saved) on the "Náhled" page, its letters and widths as
/// the target's client reads its bytes. The name is the settings' Windows-1250 one, in the
/// script's encoding as "formátuj" writes it.
void previewBook(BookPreview* preview, std::string_view script, const BookSettings& settings, Target target,
                 std::shared_ptr<const ClientFont> clientFont)
{
    const TextEncoding encoding = bookEncoding(target);
    PreviewOptions options;
    options.lineWidth = settings.lineWidth();
    options.measuring = measuringFor(encoding);
    // Today's client lays a book out again in its own font: the preview shows its pages.
    preview->setScript(script, textForTarget(settings.scriptName(), TextEncoding::Windows1250, encoding), options,
                       textDecoder(encoding), target == Target::SphereX ? std::move(clientFont) : nullptr);
    preview->setProperty(kPreviewStale, false);
}
} // namespace

void TForm1::connectBook()
{
    const BookHandles& ui = m_ui.book;
    onClick(m_ui.settings.format, &TForm1::Button3Click);
    onClick(ui.keep, &TForm1::Button13Click);
    onClick(ui.backupYes, &TForm1::Button12Click);
    onClick(ui.backupNo, &TForm1::Button14Click);
    onClick(ui.restore, &TForm1::Button5Click);
    onClick(ui.plain, &TForm1::Button51Click);
    // A script changed by hand since the last "formátuj" is read again when "Náhled" opens.
    QTabWidget* notebook = ui.notebook;
    BookPreview* preview = ui.preview;
    Memo* script = m_ui.views.bookScript;
    connect(script, &QPlainTextEdit::textChanged, preview, [preview] { preview->setProperty(kPreviewStale, true); });
    connect(notebook, &QTabWidget::currentChanged, preview, [this, notebook, preview, script] {
        if (notebook->currentWidget() == preview->parentWidget() && preview->property(kPreviewStale).toBool())
            previewBook(preview, script->text(), m_settings, m_target, clientFont());
    });
}

void TForm1::Button3Click()
{
    zavreni();
    const TextEncoding encoding = bookEncoding(m_target);
    const auto in
        = [encoding](const std::string& cp1250) { return textForTarget(cp1250, TextEncoding::Windows1250, encoding); };
    ScriptRun run;
    run.request.target = m_target;
    run.request.lineWidth = m_settings.lineWidth();
    run.request.clientFont = clientFont();
    run.request.page.linesPerPage = m_settings.linesPerPage();
    run.request.page.scriptName = in(m_settings.scriptName());
    run.request.page.bookTitle = in(m_settings.bookTitle());
    run.request.page.author = in(m_settings.author());
    run.request.item = itemFields(encoding);
    run.source = m_ui.views.bookText->text();
    run.unfitted = heldAsQuestionMarks(*m_ui.views.bookText, run.source);
    switch (ScriptMaker(run.request, run.source).refusal()) {
    case ScriptRefusal::SettingsNotSet:
        m_ui.settings.panel->show();
        message(windowText(kSettingsNotSetMessage));
        return;
    case ScriptRefusal::NoText:
        m_ui.book.gaugePanel->hide();
        message(windowText(kNoTextMessage));
        return;
    case ScriptRefusal::TooWide:
        m_ui.settings.panel->show();
        message(QString::fromStdString(qm::message(
            Msg::ClientWidthTooWide, { std::to_string(run.request.lineWidth), std::to_string(kClientWidestLine) })));
        return;
    case ScriptRefusal::TooManyLines:
        m_ui.settings.panel->show();
        message(QString::fromStdString(
            qm::message(Msg::ClientTooManyLines,
                        { std::to_string(run.request.page.linesPerPage), std::to_string(kClientPageLines) })));
        return;
    case ScriptRefusal::None:
        break;
    }
    if (!m_backup.taken)
        m_backup.text = run.source;
    m_backup.taken = true;

    m_progress.startRun(m_backup.text.size());
    m_ui.book.gaugePanel->show();
    m_ui.book.gaugePanel->repaint();
    // The wrap and the pagination move the gauge; "Opravit" makes the script again without it.
    run.request.progress = &m_progress;
    const std::vector<Finding> findings = makeScript(run);
    run.request.progress = nullptr;
    m_ui.settings.saveTo->setEnabled(true);               // "Ulož do" is there from the first run on
    setLabelText(m_ui.window.workingText, std::string()); // the working text is empty again between runs
    m_ui.views.bookScript->setText(run.script);
    previewBook(m_ui.book.preview, run.script, m_settings, m_target, clientFont());
    m_ui.book.gaugePanel->hide();
    m_ui.book.notebook->setCurrentIndex(1);
    scriptFormatted(Creator::Book, std::move(run), findings);
}

ItemFields TForm1::itemFields(TextEncoding encoding) const
{
    const auto in
        = [encoding](const std::string& cp1250) { return textForTarget(cp1250, TextEncoding::Windows1250, encoding); };
    const ItemHandles& ui = m_ui.item;
    ItemFields fields;
    fields.itemdefLine = in(labelText(ui.itemdefLine));
    fields.idLine = in(labelText(ui.idLine));
    fields.category = in(fieldText(ui.category));
    fields.subsection = in(fieldText(ui.subsection));
    fields.description = in(fieldText(ui.description));
    fields.triggerLine = in(labelText(ui.triggerLine));
    fields.more1 = in(fieldText(ui.more1));
    fields.userDclick = ui.userDclick->isChecked();
    for (const std::string& line : propertyRowLines())
        fields.rowLines.push_back(in(line));
    return fields;
}

void TForm1::Button13Click()
{
    m_ui.book.backupQuestion->show();
}

// The stored copy changes, but not whether a run may overwrite it.
void TForm1::Button12Click()
{
    m_backup.text = m_ui.views.bookText->text();
    m_ui.book.backupQuestion->hide();
}

void TForm1::Button14Click()
{
    m_ui.book.backupQuestion->hide();
}

void TForm1::Button5Click()
{
    m_ui.views.bookText->setText(NormalizeLineBreaks(m_backup.text));
    m_backup.taken = false;
}

void TForm1::Button51Click()
{
    Memo* source = m_ui.views.bookText;
    source->setText(textForTarget(source->text(), source->encoding(), source->encoding(), true));
}

} // namespace qm
