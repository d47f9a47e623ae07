// Book creator, text area: "formátuj", the source backup and "Bez diakritiky".
#include "book_creator.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "book_preview.h"
#include "compile/book.h"
#include "compile/make_script.h"
#include "compile/script_texts.h"
#include "compile/source_text.h"
#include "memo.h"
#include "server/client_layout.h"
#include "settings_panel.h"
#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/messages.h"
#include "text/unicode_text.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
/// Set while the "Script" page holds text the preview has not read.
const char kPreviewStale[] = "previewStale";
const char kBackupQuestion[] = QT_TRANSLATE_NOOP("qm::TForm1", "Opravdu chcete prepsat\r   stavajici ulozeni ?");
} // namespace

BookCreator::BookCreator(WindowState& state, const BookHandles& ui, const TextViews& views, const CheckHandles& check,
                         const SettingsPanel& settings, Hints& hints, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
    , m_source(views.bookText)
    , m_script(views.bookScript)
    , m_settings(settings)
    , m_check(state, ScriptCheck::Creator::Book, check, hints)
{
    connect(m_ui.format, &QAbstractButton::clicked, this, &BookCreator::format);
    connect(m_ui.keep, &QAbstractButton::clicked, this, &BookCreator::askToKeepSource);
    connect(m_ui.backupYes, &QAbstractButton::clicked, this, &BookCreator::keepSource);
    connect(m_ui.backupNo, &QAbstractButton::clicked, this, &BookCreator::closeQuestion);
    connect(m_ui.restore, &QAbstractButton::clicked, this, &BookCreator::restoreSource);
    connect(m_ui.plain, &QAbstractButton::clicked, this, &BookCreator::stripDiacritics);
    connect(&m_state, &WindowState::targetChanged, this, &BookCreator::followTarget);
    // A script changed by hand since the last "formátuj" is read again when "Náhled" opens.
    BookPreview* view = m_ui.preview;
    connect(m_script, &QPlainTextEdit::textChanged, view, [view] { view->setProperty(kPreviewStale, true); });
    connect(m_ui.notebook, &QTabWidget::currentChanged, this, [this, view] {
        if (m_ui.notebook->currentWidget() == view->parentWidget() && view->property(kPreviewStale).toBool())
            preview(m_script->text());
    });
    m_state.progress.setGaugeCallback([gauge = m_ui.gauge](int value) {
        gauge->setValue(value);
        gauge->repaint(); // the run does not return to the event loop
    });
    m_state.backup.taken = false;
    m_ui.backupQuestion->hide();
    m_ui.backupText->setText(windowText(kBackupQuestion).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    m_ui.backupText->adjustSize();
}

// Shows the book of a script (CR LF, as saved) on the "Náhled" page, its letters and widths as the
// target's client reads its bytes. The name is the settings' Windows-1250 one, in the script's
// encoding as "formátuj" writes it.
void BookCreator::preview(std::string_view script)
{
    const Target target = m_state.target;
    const BookSettings& settings = m_state.settings;
    const TextEncoding encoding = bookEncoding(target);
    PreviewOptions options;
    options.lineWidth = settings.lineWidth();
    options.measuring = measuringFor(encoding);
    // Today's client lays a book out again in its own font: the preview shows its pages.
    m_ui.preview->setScript(script, textForTarget(settings.scriptName(), TextEncoding::Windows1250, encoding), options,
                            textDecoder(encoding), target == Target::SphereX ? m_state.clientFont() : nullptr);
    m_ui.preview->setProperty(kPreviewStale, false);
}

void BookCreator::open()
{
    m_ui.box->show();
}

void BookCreator::close()
{
    m_ui.box->hide();
}

void BookCreator::format()
{
    emit formatting();
    const Target target = m_state.target;
    const BookSettings& settings = m_state.settings;
    const TextEncoding encoding = bookEncoding(target);
    const auto in
        = [encoding](const std::string& cp1250) { return textForTarget(cp1250, TextEncoding::Windows1250, encoding); };
    ScriptRun run;
    run.request.target = target;
    run.request.lineWidth = settings.lineWidth();
    run.request.clientFont = m_state.clientFont();
    run.request.page.linesPerPage = settings.linesPerPage();
    run.request.page.scriptName = in(settings.scriptName());
    run.request.page.bookTitle = in(settings.bookTitle());
    run.request.page.author = in(settings.author());
    run.request.item = m_settings.itemFields(encoding);
    run.source = m_source->text();
    run.unfitted = ScriptCheck::heldAsQuestionMarks(*m_source, run.source);
    switch (ScriptMaker(run.request, run.source).refusal()) {
    case ScriptRefusal::SettingsNotSet:
        emit settingsNeeded();
        m_state.message(windowText(kSettingsNotSetMessage));
        return;
    case ScriptRefusal::NoText:
        m_ui.gaugePanel->hide();
        m_state.message(windowText(kNoTextMessage));
        return;
    case ScriptRefusal::TooWide:
        emit settingsNeeded();
        m_state.message(QString::fromStdString(qm::message(
            Msg::ClientWidthTooWide, { std::to_string(run.request.lineWidth), std::to_string(kClientWidestLine) })));
        return;
    case ScriptRefusal::TooManyLines:
        emit settingsNeeded();
        m_state.message(QString::fromStdString(
            qm::message(Msg::ClientTooManyLines,
                        { std::to_string(run.request.page.linesPerPage), std::to_string(kClientPageLines) })));
        return;
    case ScriptRefusal::None:
        break;
    }
    SourceBackup& backup = m_state.backup;
    if (!backup.taken)
        backup.text = run.source;
    backup.taken = true;

    m_state.progress.startRun(backup.text.size());
    m_ui.gaugePanel->show();
    m_ui.gaugePanel->repaint();
    // The wrap and the pagination move the gauge; "Opravit" makes the script again without it.
    run.request.progress = &m_state.progress;
    const std::vector<Finding> findings = ScriptCheck::makeScript(run);
    run.request.progress = nullptr;
    emit scriptMade();                             // "Ulož do" is there from the first run on
    setLabelText(m_ui.workingText, std::string()); // the working text is empty again between runs
    m_script->setText(run.script);
    preview(run.script);
    m_ui.gaugePanel->hide();
    m_ui.notebook->setCurrentIndex(1);
    m_check.formatted(std::move(run), findings);
}

void BookCreator::checkSource()
{
    if (textTooShort(m_source->text())) {
        m_ui.gaugePanel->hide();
        m_state.message(windowText(kNoTextMessage));
        emit sourceMissing();
    }
}

void BookCreator::setSource(const std::string& text)
{
    m_source->setText(text);
}

void BookCreator::askToKeepSource()
{
    m_ui.backupQuestion->show();
}

// The stored copy changes, but not whether a run may overwrite it.
void BookCreator::keepSource()
{
    m_state.backup.text = m_source->text();
    m_ui.backupQuestion->hide();
}

void BookCreator::closeQuestion()
{
    m_ui.backupQuestion->hide();
}

void BookCreator::restoreSource()
{
    m_source->setText(NormalizeLineBreaks(m_state.backup.text));
    m_state.backup.taken = false;
}

void BookCreator::stripDiacritics()
{
    m_source->setText(textForTarget(m_source->text(), m_source->encoding(), m_source->encoding(), true));
}

void BookCreator::enableFormat()
{
    m_ui.format->setEnabled(true);
}

void BookCreator::hideForSaving()
{
    m_ui.notebook->hide();
    m_ui.backupQuestion->hide();
    m_ui.format->hide();
    m_ui.restore->hide();
    m_ui.box->hide();
}

void BookCreator::showAfterSaving()
{
    m_ui.notebook->show();
    m_ui.format->show();
    m_ui.restore->show();
    m_ui.box->show();
}

void BookCreator::showTextPage()
{
    m_ui.notebook->setCurrentIndex(0);
}

// The stored source follows the book text view into its new encoding.
void BookCreator::followTarget(Target before, Target after)
{
    m_state.backup.text = convertText(m_state.backup.text, bookEncoding(before), bookEncoding(after));
    for (Memo* view : { m_source, m_script })
        view->setEncoding(bookEncoding(after));
}

} // namespace qm
