// The server check in the window: after formatting, the script in the view is read the way the game
// server reads it. The findings go to the creator's "Kontrola" (check) page and their count to the hint
// lines; a click on one shows its line in the script view. "Opravit" (fix) makes the last script again
// with its text lines in their safe form, and the save buttons refuse a script the server would lose
// more than a line of, offering that fix.
#include <algorithm>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

#include "compile/make_script.h"
#include "compile/target.h"
#include "form1.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "server/server_check.h"
#include "text/line_breaks.h"
#include "text/messages.h"
#include "text/utf8.h"

namespace qm {

namespace {

const char kHintPrefix[] = QT_TRANSLATE_NOOP("qm::TForm1", "Kontrola: ");
constexpr int kLineRole = Qt::UserRole; // a list item's script line

// Czech has three forms where English has two; each Czech form is translated on its own.
QString errorCount(std::size_t n)
{
    const QString form = n == 1 ? TForm1::tr("%1 chyba")
        : n >= 2 && n <= 4      ? TForm1::tr("%1 chyby")
                                : TForm1::tr("%1 chyb");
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
        parts << TForm1::tr("%n varování", nullptr, static_cast<int>(warnings));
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
    QString text = TForm1::tr("Řádek %1: %2").arg(first->line).arg(QString::fromStdString(first->message));
    const auto fatal = std::count_if(findings.begin(), findings.end(),
                                     [](const Finding& f) { return f.kind == FindingKind::Fatal; });
    if (fatal > 1)
        text += TForm1::tr("\n\nChyb je celkem %1, všechny ukazuje stránka Kontrola.").arg(fatal);
    return text;
}

bool isLineBreak(QChar ch)
{
    return ch == u'\n' || ch == QChar(QChar::LineSeparator) || ch == QChar(QChar::ParagraphSeparator);
}

} // namespace

const CheckHandles& TForm1::checkHandles(Creator creator) const
{
    return creator == Creator::Book ? m_ui.bookCheck : m_ui.scrollCheck;
}

void TForm1::connectCheck()
{
    for (Creator creator : { Creator::Book, Creator::Scroll }) {
        const CheckHandles& h = checkHandles(creator);
        h.list->setWordWrap(true);
        h.list->setAlternatingRowColors(true);
        const auto show = [this, creator](QListWidgetItem* item) {
            if (const qulonglong line = item->data(kLineRole).toULongLong())
                showFindingLine(creator, line); // a note on the text has none
        };
        connect(h.list, &QListWidget::itemClicked, this, show);
        connect(h.list, &QListWidget::itemActivated, this, show); // Enter
        connect(h.fix, &QAbstractButton::clicked, this, [this, creator] { fixScript(creator); });
    }
}

void TForm1::scriptFormatted(Creator creator, ScriptRun run, const std::vector<Finding>& findings)
{
    runOf(creator) = std::move(run);
    showFindings(creator, findings);
    const CheckHandles& h = checkHandles(creator);
    if (hasFatal(findings))
        h.notebook->setCurrentWidget(h.checkPage);
}

std::vector<Finding> TForm1::makeScript(ScriptRun& run)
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

std::vector<Finding> TForm1::checkScriptView(Creator creator)
{
    CheckOptions options = checkOptionsFor(m_target);
    if (options.clientFont)
        options.clientFont = clientFont(); // the player's own fonts, when chosen
    const std::string script = checkHandles(creator).view->text();
    // The script as the creator made it: any header in it other than its own sections is a line of the
    // text. A script edited by hand is checked as a file is.
    if (const std::optional<ScriptRun>& run = runOf(creator); run && script == run->script)
        options.own = run->own;
    const LineEnds ends = scriptLineEnds(m_target);
    std::vector<Finding> findings
        = checkScript(ends == LineEnds::CrLf ? script : withLineEnds(script, ends), options); // as the file holds it
    showFindings(creator, findings);
    return findings;
}

Unfitted TForm1::heldAsQuestionMarks(const Memo& view, std::string_view text)
{
    return text.find('?') == std::string_view::npos ? Unfitted() : view.unfitted();
}

void TForm1::showFindings(Creator creator, const std::vector<Finding>& findings)
{
    const CheckHandles& h = checkHandles(creator);
    QListWidget* list = h.list;
    list->clear();
    // Characters the text view could not hold never reach the player: a warning before the script's own.
    const std::optional<ScriptRun>& run = runOf(creator);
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
            ? tr("Kniha pro cíl Sphere X je zachová všechny.")
            : tr("Svitek dostane hráč na každém cíli v jednobajtovém kódování; zachová je jen kniha pro cíl Sphere X.");
        auto* item = new QListWidgetItem(
            tr("Text – varování: %1").arg(QString::fromStdString(lost) + QLatin1Char(' ') + keep), list);
        item->setData(kLineRole, qulonglong(0));
        item->setForeground(QColor(112, 80, 0));
    }
    for (const Finding& f : findings) {
        const bool fatal = f.kind == FindingKind::Fatal;
        auto* item = new QListWidgetItem((fatal ? tr("Řádek %1 – chyba: %2") : tr("Řádek %1 – varování: %2"))
                                             .arg(f.line)
                                             .arg(QString::fromStdString(f.message)),
                                         list);
        item->setData(kLineRole, static_cast<qulonglong>(f.line));
        item->setForeground(fatal ? QColor(160, 0, 0) : QColor(112, 80, 0));
    }

    const bool fatal = hasFatal(findings);
    const bool fixable = canFix(runOf(creator).has_value(), findings);
    h.fix->setEnabled(fixable);
    const QString count = countText(findings, notes);
    h.summary->setText(findings.empty() && !notes ? tr("Server skript přečte tak, jak je napsán.")
                           : fatal                ? tr("%1 – skript s chybou nelze uložit.").arg(count)
                                                  : tr("%1 – skript lze uložit.").arg(count));
    h.summary->adjustSize();

    if (!findings.empty() || notes) {
        setHintLines(windowText(kHintPrefix) + tr("%1 – viz stránka Kontrola").arg(count),
                     !fatal        ? QString()
                         : fixable ? tr("Skript s chybou nelze uložit; opraví ho tlačítko „Opravit“.")
                                   : tr("Skript s chybou nelze uložit."),
                     QString());
    } else if (m_ui.window.hintLines[0]->text().startsWith(windowText(kHintPrefix))) {
        clearHintLines(); // the count of an earlier check is no longer true
    }
}

std::vector<Finding> TForm1::fixScript(Creator creator)
{
    const CheckHandles& h = checkHandles(creator);
    std::optional<ScriptRun>& run = runOf(creator);
    if (!run)
        return checkScriptView(creator);
    run->request.fix = true;
    const std::vector<Finding> findings = makeScript(*run);
    h.view->setText(run->script);
    showFindings(creator, findings);
    h.notebook->setCurrentWidget(hasFatal(findings) ? h.checkPage : h.scriptPage);
    return findings;
}

bool TForm1::scriptMaySave(Creator creator)
{
    const CheckHandles& h = checkHandles(creator);
    std::vector<Finding> findings = checkScriptView(creator);
    if (!hasFatal(findings))
        return true;
    h.notebook->setCurrentWidget(h.checkPage);
    const QString refusal
        = tr("Skript nelze uložit: server by z něj ztratil víc než jeden řádek.\n\n") + refusalDetail(findings);
    if (!canFix(runOf(creator).has_value(), findings)) {
        m_dialogs->message(refusal + tr("\n\nNic nebylo uloženo."));
        return false;
    }
    const QString offer = tr("\n\nOpravit a uložit? Řádky textu dostanou bezpečnou podobu („[“ na začátku řádku a jeho "
                             "„]“ se změní na kulaté závorky, příliš dlouhé řádky se rozdělí), skript se znovu vytvoří "
                             "z naposledy formátovaného textu, zkontroluje a uloží. Ne: nic se neuloží.");
    if (!m_dialogs->question(refusal + offer))
        return false;
    findings = fixScript(creator);
    if (!hasFatal(findings))
        return true;
    m_dialogs->message(tr("Ani opravený skript nelze uložit.\n\n") + refusalDetail(findings)
                       + tr("\n\nNic nebylo uloženo."));
    return false;
}

// The view keeps runs of short lines in one paragraph, joined by line separators (memo.cpp): every
// kind of break ends a line of the script.
void TForm1::showFindingLine(Creator creator, std::size_t line)
{
    const CheckHandles& h = checkHandles(creator);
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
