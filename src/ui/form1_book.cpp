// Book creator, text area: "formátuj", the source backup and "Bez diakritiky".
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "book_preview.h"
#include "compile/book.h"
#include "compile/make_script.h"
#include "form1.h"
#include "memo.h"
#include "store/line_breaks.h"
#include "store/script_texts.h"
#include "store/unicode_text.h"
#include "text/encoding.h"

namespace qm {

namespace {
/// Set while the "Script" page holds text the preview has not read.
const char kPreviewStale[] = "previewStale";

/// Shows the book of a script (CR LF, as saved) on the "Náhled" page, its letters and widths as
/// the target's client reads its bytes. The name is the settings' Windows-1250 one, in the
/// script's encoding as "formátuj" writes it.
void previewBook(BookPreview* preview, std::string_view script, const BookSettings& settings, Target target)
{
    const TextEncoding encoding = bookEncoding(target);
    PreviewOptions options;
    options.lineWidth = settings.lineWidth();
    options.measuring = measuringFor(encoding);
    preview->setScript(script, convertText(settings.scriptName(), TextEncoding::Windows1250, encoding), options,
                       textDecoder(encoding));
    preview->setProperty(kPreviewStale, false);
}
} // namespace

void TForm1::connectBook()
{
    onClick("Button3", &TForm1::Button3Click);
    onClick("Button13", &TForm1::Button13Click);
    onClick("Button12", &TForm1::Button12Click);
    onClick("Button14", &TForm1::Button14Click);
    onClick("Button5", &TForm1::Button5Click);
    onClick("Button51", &TForm1::Button51Click);
    // A script changed by hand since the last "formátuj" is read again when "Náhled" opens.
    auto* notebook = ctl<QTabWidget>("book");
    auto* preview = ctl<BookPreview>("bookPreview");
    if (notebook && preview) {
        connect(memo("Memo2"), &QPlainTextEdit::textChanged, preview,
                [preview] { preview->setProperty(kPreviewStale, true); });
        connect(notebook, &QTabWidget::currentChanged, preview, [this, notebook, preview] {
            if (notebook->currentWidget() == preview->parentWidget() && preview->property(kPreviewStale).toBool())
                previewBook(preview, memo("Memo2")->text(), m_settings, m_target);
        });
    }
}

void TForm1::Button3Click()
{
    zavreni();
    const TextEncoding encoding = bookEncoding(m_target);
    const auto in
        = [encoding](const std::string& cp1250) { return convertText(cp1250, TextEncoding::Windows1250, encoding); };
    ScriptRun run;
    run.request.target = m_target;
    run.request.lineWidth = m_settings.lineWidth();
    run.request.page.linesPerPage = m_settings.linesPerPage();
    run.request.page.scriptName = in(m_settings.scriptName());
    run.request.page.bookTitle = in(m_settings.bookTitle());
    run.request.page.author = in(m_settings.author());
    run.request.item = itemFields(encoding);
    run.source = memo("Memo1")->text();
    switch (ScriptMaker(run.request, run.source).refusal()) {
    case ScriptRefusal::SettingsNotSet:
        setShown("Panel2", true);
        message(windowText(kSettingsNotSetMessage));
        return;
    case ScriptRefusal::NoText:
        setShown("Panel5", false);
        message(windowText(kNoTextMessage));
        return;
    case ScriptRefusal::None:
        break;
    }
    if (!m_backup.taken)
        m_backup.text = run.source;
    m_backup.taken = true;

    m_progress.startRun(m_backup.text.size());
    if (QWidget* gaugePanel = control(QStringLiteral("Panel5"))) {
        gaugePanel->show();
        gaugePanel->repaint();
    }
    // The wrap and the pagination move the gauge; "Opravit" makes the script again without it.
    run.request.progress = &m_progress;
    const std::vector<Finding> findings = makeScript(run);
    run.request.progress = nullptr;
    setEnabledCtl("Button6", true);        // "Ulož do" is there from the first run on
    setLabelText("Label1", std::string()); // the working text is empty again between runs
    memo("Memo2")->setText(run.script);
    if (auto* preview = ctl<BookPreview>("bookPreview"))
        previewBook(preview, run.script, m_settings, m_target);
    setShown("Panel5", false);
    if (auto* notebook = ctl<QTabWidget>("book"))
        notebook->setCurrentIndex(1);
    scriptFormatted(Creator::Book, std::move(run), findings);
}

ItemFields TForm1::itemFields(TextEncoding encoding) const
{
    const auto in
        = [encoding](const std::string& cp1250) { return convertText(cp1250, TextEncoding::Windows1250, encoding); };
    ItemFields fields;
    fields.itemdefLine = in(labelText("Label33"));
    fields.idLine = in(labelText("Label32"));
    fields.category = in(fieldText("Edit20"));
    fields.subsection = in(fieldText("Edit21"));
    fields.description = in(fieldText("Edit22"));
    fields.triggerLine = in(labelText("Label39"));
    fields.more1 = in(fieldText("Edit23"));
    const auto* dclick = ctl<QAbstractButton>("CheckBox2");
    fields.userDclick = dclick && dclick->isChecked();
    for (const std::string& line : propertyRowLines())
        fields.rowLines.push_back(in(line));
    return fields;
}

void TForm1::Button13Click()
{
    setShown("Panel6", true);
}

// The stored copy changes, but not whether a run may overwrite it.
void TForm1::Button12Click()
{
    m_backup.text = memo("Memo1")->text();
    setShown("Panel6", false);
}

void TForm1::Button14Click()
{
    setShown("Panel6", false);
}

void TForm1::Button5Click()
{
    memo("Memo1")->setText(NormalizeLineBreaks(m_backup.text));
    m_backup.taken = false;
}

void TForm1::Button51Click()
{
    Memo* source = memo("Memo1");
    source->setText(source->encoding() == TextEncoding::Utf8 ? stripDiacriticsUtf8(source->text())
                                                             : stripDiacritics(source->text()));
}

} // namespace qm
