// Book creator, text area: "formátuj", the source backup and "Bez diakritiky".
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "book_preview.h"
#include "compile/book.h"
#include "compile/wrap.h"
#include "form1.h"
#include "memo.h"
#include "store/encoding.h"
#include "store/line_breaks.h"

namespace qm {

namespace {
    /// Set while the "Script" page holds text the preview has not read.
    const char kPreviewStale[] = "previewStale";

    /// Shows the book of a script (CR LF, as saved) on the "Náhled" page.
    void previewBook(BookPreview* preview, std::string_view script, const BookSettings& settings)
    {
        PreviewOptions options;
        options.lineWidth = settings.lineWidth();
        preview->setScript(script, settings.scriptName(), options);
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
                previewBook(preview, memo("Memo2")->text(), m_settings);
        });
    }
}

void TForm1::Button3Click()
{
    zavreni();
    if (settingsNotSet(m_settings.linesPerPage(), m_settings.lineWidth())) {
        setShown("Panel2", true);
        message(kSettingsNotSetMessage);
        return;
    }
    const std::string source = memo("Memo1")->text();
    if (textTooShort(source)) {
        setShown("Panel5", false);
        message(kNoTextMessage);
        return;
    }
    if (!m_backup.taken)
        m_backup.text = source;
    m_backup.taken = true;

    m_progress.startRun(m_backup.text.size());
    if (QWidget* gaugePanel = control(QStringLiteral("Panel5"))) {
        gaugePanel->show();
        gaugePanel->repaint();
    }
    std::string wrapped = wrapText(source, m_settings.lineWidth(), m_measurer, &m_progress);
    setEnabledCtl("Button6", true); // "Ulož do" is there from the first run on

    // strankovani (pagination) finishes the run.
    PageSettings page;
    page.linesPerPage = m_settings.linesPerPage();
    page.scriptName = m_settings.scriptName();
    page.bookTitle = m_settings.bookTitle();
    page.author = m_settings.author();
    setLabelText("Label1", std::string()); // the working text is empty again between runs
    std::string itemBlock = zahlavi(itemFields());
    const std::string script = strankovani(wrapped, page, itemBlock, &m_progress);
    memo("Memo2")->setText(script);
    if (auto* preview = ctl<BookPreview>("bookPreview"))
        previewBook(preview, NormalizeLineBreaks(script), m_settings);
    setShown("Panel5", false);
    if (auto* notebook = ctl<QTabWidget>("book"))
        notebook->setCurrentIndex(1);
    bookFormatted({std::move(wrapped), std::move(page), std::move(itemBlock)});
}

ItemFields TForm1::itemFields() const
{
    ItemFields fields;
    fields.itemdefLine = labelText("Label33");
    fields.idLine = labelText("Label32");
    fields.category = fieldText("Edit20");
    fields.subsection = fieldText("Edit21");
    fields.description = fieldText("Edit22");
    fields.triggerLine = labelText("Label39");
    fields.more1 = fieldText("Edit23");
    const auto* dclick = ctl<QAbstractButton>("CheckBox2");
    fields.userDclick = dclick && dclick->isChecked();
    fields.rowLines = propertyRowLines();
    return fields;
}

void TForm1::Button13Click() { setShown("Panel6", true); }

// The stored copy changes, but not whether a run may overwrite it.
void TForm1::Button12Click()
{
    m_backup.text = memo("Memo1")->text();
    setShown("Panel6", false);
}

void TForm1::Button14Click() { setShown("Panel6", false); }

void TForm1::Button5Click()
{
    memo("Memo1")->setText(NormalizeLineBreaks(m_backup.text));
    m_backup.taken = false;
}

void TForm1::Button51Click()
{
    Memo* source = memo("Memo1");
    source->setText(stripDiacritics(source->text()));
}

} // namespace qm
