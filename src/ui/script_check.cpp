// The server check in the window: after formatting, the script in the view is read the way the game
// server reads it. The findings go to the creator's "Kontrola" (check) page and their count to the hint
// lines; a click on one shows its line in the script view. "Opravit" (fix) makes the last script again
// with its text lines in their safe form, and the save buttons refuse a script the server would lose
// more than a line of, offering that fix.
#include "script_check.h"

#include <algorithm>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

#include "compile/make_script.h"
#include "compile/target.h"
#include "hints.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "server/server_check.h"
#include "text/line_breaks.h"
#include "text/messages.h"
#include "text/utf8.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {

const char kHintPrefix[] = QT_TRANSLATE_NOOP("qm::TForm1", "Kontrola: ");
constexpr int kLineRole = Qt::UserRole; // a list item's script line

// Czech has three forms where English has two; each Czech form is translated on its own.
QString errorCount(std::size_t n)
{
    const QString form = n == 1 ? windowText("%1 chyba")
        : n >= 2 && n <= 4      ? windowText("%1 chyby")
                                : windowText("%1 chyb");
    return form.arg(n);
}

/// "2 chyby, 1 varování"; "varování" (warning) has one Czech form for every number, so the count picks
/// the English one (%n). `notes`: warnings about the text rather than the script.
QString countText(const std::vector<Finding>& findings, std::size_t notes)
{
    const auto fatal = static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.kind == FindingKind::Fatal; }));
    const std::size_t warnings = findings.size() - fatal + notes;
    QStringList parts;
    if (fatal)
        parts << errorCount(fatal);
    if (warnings)
        parts << windowText("%n varování", nullptr, static_cast<int>(warnings));
    return parts.join(QStringLiteral(", "));
}

/// Findings the safe forms of the text lines mend (a scroll over the packet limit is none of them).
bool mendable(const Finding& f)
{
    switch (f.rule) {
    case Rule::BracketLine:
    case Rule::DroppedLine:
    case Rule::EofLine:
    case Rule::LongLine:
    case Rule::IndentedHeader:
    case Rule::LostLine:
    case Rule::NulByte:
    case Rule::ControlByte:
        return true;
    default:
        return false;
    }
}

/// Whether "Opravit" can help: there is a last run to make again, and a finding its safe forms mend.
bool canFix(bool haveRun, const std::vector<Finding>& findings)
{
    return haveRun && std::any_of(findings.begin(), findings.end(), mendable);
}

const Finding* firstFatal(const std::vector<Finding>& findings)
{
    const auto it
        = std::find_if(findings.begin(), findings.end(), [](const Finding& f) { return f.kind == FindingKind::Fatal; });
    return it == findings.end() ? nullptr : &*it;
}

/// "Řádek 12: ..." for the first fatal finding, and how many there are when more.
QString refusalDetail(const std::vector<Finding>& findings)
{
    const Finding* first = firstFatal(findings);
    if (!first)
        return QString();
    QString text = windowText("Řádek %1: %2").arg(first->line).arg(QString::fromStdString(first->message));
    const auto fatal = std::count_if(findings.begin(), findings.end(),
                                     [](const Finding& f) { return f.kind == FindingKind::Fatal; });
    if (fatal > 1)
        text += windowText("\n\nChyb je celkem %1, všechny ukazuje stránka Kontrola.").arg(fatal);
    return text;
}

bool isLineBreak(QChar ch)
{
    return ch == u'\n' || ch == QChar(QChar::LineSeparator) || ch == QChar(QChar::ParagraphSeparator);
}

} // namespace

ScriptCheck::ScriptCheck(const WindowState& state, Creator creator, const CheckHandles& ui, Hints& hints,
                         QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_creator(creator)
    , m_ui(ui)
    , m_hints(hints)
{
    m_ui.list->setWordWrap(true);
    m_ui.list->setAlternatingRowColors(true);
    const auto show = [this](QListWidgetItem* item) {
        if (const qulonglong line = item->data(kLineRole).toULongLong())
            showLine(line); // a note on the text has none
    };
    connect(m_ui.list, &QListWidget::itemClicked, this, show);
    connect(m_ui.list, &QListWidget::itemActivated, this, show); // Enter
    connect(m_ui.fix, &QAbstractButton::clicked, this, [this] { fix(); });
}

void ScriptCheck::formatted(ScriptRun run, const std::vector<Finding>& findings)
{
    m_run = std::move(run);
    showFindings(findings);
    if (hasFatal(findings))
        m_ui.notebook->setCurrentWidget(m_ui.checkPage);
}

std::vector<Finding> ScriptCheck::makeScript(ScriptRun& run)
{
    std::string text = run.source; // wrapped and made safe where it lies
    // Checked with the line ends the file will have (a CR more on each line would count in a
    // scroll's packet); the view holds CR LF.
    run.request.ends = scriptLineEnds(run.request.target);
    ScriptMaker maker(run.request, text);
    maker.prepare();
    run.script.clear();
    maker.write([&](std::string_view piece) { run.script.append(piece); });
    NormalizeLineBreaksInPlace(run.script);
    run.own = maker.own();
    return maker.findings();
}

std::vector<Finding> ScriptCheck::checkView()
{
    CheckOptions options = checkOptionsFor(m_state.target);
    if (options.clientFont)
        options.clientFont = m_state.clientFont(); // the player's own fonts, when chosen
    const std::string script = m_ui.view->text();
    // The script as the creator made it: any header in it other than its own sections is a line of the
    // text. A script edited by hand is checked as a file is.
    if (m_run && script == m_run->script)
        options.own = m_run->own;
    const LineEnds ends = scriptLineEnds(m_state.target);
    std::vector<Finding> findings
        = checkScript(ends == LineEnds::CrLf ? script : withLineEnds(script, ends), options); // as the file holds it
    showFindings(findings);
    return findings;
}

Unfitted ScriptCheck::heldAsQuestionMarks(const Memo& view, std::string_view text)
{
    return text.find('?') == std::string_view::npos ? Unfitted() : view.unfitted();
}

void ScriptCheck::showFindings(const std::vector<Finding>& findings)
{
    const CheckHandles& h = m_ui;
    const Creator creator = m_creator;
    QListWidget* list = h.list;
    list->clear();
    // Characters the text view could not hold never reach the player: a warning before the script's own.
    const std::optional<ScriptRun>& run = m_run;
    const std::size_t notes = run && run->unfitted.count ? 1 : 0;
    if (notes) {
        const TextEncoding encoding
            = creator == Creator::Book ? bookEncoding(run->request.target) : scrollEncoding(run->request.target);
        std::string first;
        appendUtf8(first, run->unfitted.first);
        const std::string lost = qm::message(Msg::UnfittedCharacters,
                                             { encoding == TextEncoding::Windows1252 ? "Windows-1252" : "Windows-1250",
                                               std::to_string(run->unfitted.count), first });
        const QString keep = creator == Creator::Book
            ? windowText("Kniha pro cíl Sphere X je zachová všechny.")
            : windowText(
                "Svitek dostane hráč na každém cíli v jednobajtovém kódování; zachová je jen kniha pro cíl Sphere X.");
        auto* item = new QListWidgetItem(
            windowText("Text – varování: %1").arg(QString::fromStdString(lost) + QLatin1Char(' ') + keep), list);
        item->setData(kLineRole, qulonglong(0));
        item->setForeground(QColor(112, 80, 0));
    }
    for (const Finding& f : findings) {
        const bool fatal = f.kind == FindingKind::Fatal;
        auto* item
            = new QListWidgetItem((fatal ? windowText("Řádek %1 – chyba: %2") : windowText("Řádek %1 – varování: %2"))
                                      .arg(f.line)
                                      .arg(QString::fromStdString(f.message)),
                                  list);
        item->setData(kLineRole, static_cast<qulonglong>(f.line));
        item->setForeground(fatal ? QColor(160, 0, 0) : QColor(112, 80, 0));
    }

    const bool fatal = hasFatal(findings);
    const bool fixable = canFix(m_run.has_value(), findings);
    h.fix->setEnabled(fixable);
    const QString count = countText(findings, notes);
    h.summary->setText(findings.empty() && !notes ? windowText("Server skript přečte tak, jak je napsán.")
                           : fatal                ? windowText("%1 – skript s chybou nelze uložit.").arg(count)
                                                  : windowText("%1 – skript lze uložit.").arg(count));
    h.summary->adjustSize();

    if (!findings.empty() || notes) {
        m_hints.setLines(windowText(kHintPrefix) + windowText("%1 – viz stránka Kontrola").arg(count),
                         !fatal        ? QString()
                             : fixable ? windowText("Skript s chybou nelze uložit; opraví ho tlačítko „Opravit“.")
                                       : windowText("Skript s chybou nelze uložit."),
                         QString());
    } else if (m_hints.firstLine().startsWith(windowText(kHintPrefix))) {
        m_hints.clear(); // the count of an earlier check is no longer true
    }
}

std::vector<Finding> ScriptCheck::fix()
{
    const CheckHandles& h = m_ui;
    std::optional<ScriptRun>& run = m_run;
    if (!run)
        return checkView();
    run->request.fix = true;
    const std::vector<Finding> findings = makeScript(*run);
    h.view->setText(run->script);
    showFindings(findings);
    h.notebook->setCurrentWidget(hasFatal(findings) ? h.checkPage : h.scriptPage);
    return findings;
}

bool ScriptCheck::maySave()
{
    const CheckHandles& h = m_ui;
    std::vector<Finding> findings = checkView();
    if (!hasFatal(findings))
        return true;
    h.notebook->setCurrentWidget(h.checkPage);
    const QString refusal
        = windowText("Skript nelze uložit: server by z něj ztratil víc než jeden řádek.\n\n") + refusalDetail(findings);
    if (!canFix(m_run.has_value(), findings)) {
        m_state.message(refusal + windowText("\n\nNic nebylo uloženo."));
        return false;
    }
    const QString offer
        = windowText("\n\nOpravit a uložit? Řádky textu dostanou bezpečnou podobu („[“ na začátku řádku a jeho "
                     "„]“ se změní na kulaté závorky, příliš dlouhé řádky se rozdělí), skript se znovu vytvoří "
                     "z naposledy formátovaného textu, zkontroluje a uloží. Ne: nic se neuloží.");
    if (!m_state.dialogs->question(refusal + offer))
        return false;
    findings = fix();
    if (!hasFatal(findings))
        return true;
    m_state.message(windowText("Ani opravený skript nelze uložit.\n\n") + refusalDetail(findings)
                    + windowText("\n\nNic nebylo uloženo."));
    return false;
}

// The view keeps runs of short lines in one paragraph, joined by line separators (memo.cpp): every
// kind of break ends a line of the script.
void ScriptCheck::showLine(std::size_t line)
{
    const CheckHandles& h = m_ui;
    h.notebook->setCurrentWidget(h.scriptPage);
    Memo* view = h.view;
    const QString raw = view->document()->toRawText();
    qsizetype start = 0;
    for (std::size_t n = 1; n < line && start < raw.size(); ++n) {
        while (start < raw.size() && !isLineBreak(raw[start]))
            ++start;
        if (start < raw.size())
            ++start;
    }
    qsizetype end = start;
    while (end < raw.size() && !isLineBreak(raw[end]))
        ++end;
    QTextCursor cursor(view->document());
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    view->centerCursor();
    view->setFocus();
}

} // namespace qm
