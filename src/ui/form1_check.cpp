// The server check in the window: after formatting, the script in the view is read the way the game
// server reads it. The findings go to the creator's "Kontrola" (check) page and their count to the hint
// lines; a click on one shows its line in the script view. "Opravit" (fix) makes the last script again
// with its text lines in their safe form, and the save buttons refuse a script the server would lose
// more than a line of, offering that fix.
#include <algorithm>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTextCursor>

#include "compile/make_script.h"
#include "compile/target.h"
#include "form1.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "server/server_check.h"

namespace qm {

namespace {

/// The controls of one creator's check.
struct CheckControls {
    const char* view;
    const char* notebook;
    const char* scriptPage;
    const char* checkPage;
    const char* list;
    const char* summary;
    const char* fix;
};

const CheckControls kBookControls { "Memo2",         "book",          "bookScriptPage",
                                    "bookCheckPage", "bookCheckList", "bookCheckSummary",
                                    "bookCheckFix" };
const CheckControls kScrollControls { "Memo4",           "TabbedNotebook1",    "scrollScriptPage", "scrollCheckPage",
                                      "scrollCheckList", "scrollCheckSummary", "scrollCheckFix" };

const CheckControls& controlsOf(TForm1::Creator creator)
{
    return creator == TForm1::Creator::Book ? kBookControls : kScrollControls;
}

const char kHintPrefix[] = "Kontrola: ";
constexpr int kLineRole = Qt::UserRole; // a list item's script line

QString errorCount(std::size_t n)
{
    const char* word = n == 1 ? "chyba" : n >= 2 && n <= 4 ? "chyby" : "chyb";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

/// "2 chyby, 1 varování"; "varování" (warning) has one form for every number.
QString countText(const std::vector<Finding>& findings)
{
    const auto fatal = static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.kind == FindingKind::Fatal; }));
    const std::size_t warnings = findings.size() - fatal;
    QStringList parts;
    if (fatal)
        parts << errorCount(fatal);
    if (warnings)
        parts << QString::fromUtf8("%1 varování").arg(warnings);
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
    QString text = QStringLiteral("Řádek %1: %2").arg(first->line).arg(QString::fromStdString(first->message));
    const auto fatal = std::count_if(findings.begin(), findings.end(),
                                     [](const Finding& f) { return f.kind == FindingKind::Fatal; });
    if (fatal > 1)
        text += QStringLiteral("\n\nChyb je celkem %1, všechny ukazuje stránka Kontrola.").arg(fatal);
    return text;
}

bool isLineBreak(QChar ch)
{
    return ch == u'\n' || ch == QChar(QChar::LineSeparator) || ch == QChar(QChar::ParagraphSeparator);
}

} // namespace

void TForm1::connectCheck()
{
    for (Creator creator : { Creator::Book, Creator::Scroll }) {
        const CheckControls& names = controlsOf(creator);
        if (auto* list = ctl<QListWidget>(names.list)) {
            list->setWordWrap(true);
            list->setAlternatingRowColors(true);
            const auto show = [this, creator](QListWidgetItem* item) {
                showFindingLine(creator, item->data(kLineRole).toULongLong());
            };
            connect(list, &QListWidget::itemClicked, this, show);
            connect(list, &QListWidget::itemActivated, this, show); // Enter
        }
        if (auto* fix = ctl<QAbstractButton>(names.fix))
            connect(fix, &QAbstractButton::clicked, this, [this, creator] { fixScript(creator); });
    }
}

void TForm1::scriptFormatted(Creator creator, ScriptRun run, const std::vector<Finding>& findings)
{
    runOf(creator) = std::move(run);
    showFindings(creator, findings);
    const CheckControls& names = controlsOf(creator);
    if (hasFatal(findings))
        ctl<QTabWidget>(names.notebook)->setCurrentWidget(control(names.checkPage));
}

std::vector<Finding> TForm1::makeScript(ScriptRun& run)
{
    std::string text = run.source; // wrapped and made safe where it lies
    ScriptMaker maker(run.request, text);
    maker.prepare();
    run.script.clear();
    maker.write([&](std::string_view piece) { run.script.append(piece); });
    run.own = maker.own();
    return maker.findings();
}

std::vector<Finding> TForm1::checkScriptView(Creator creator)
{
    CheckOptions options = checkOptionsFor(m_target);
    const std::string script = memo(controlsOf(creator).view)->text();
    // The script as the creator made it: any header in it other than its own sections is a line of the
    // text. A script edited by hand is checked as a file is.
    if (const std::optional<ScriptRun>& run = runOf(creator); run && script == run->script)
        options.own = run->own;
    std::vector<Finding> findings = checkScript(script, options);
    showFindings(creator, findings);
    return findings;
}

void TForm1::showFindings(Creator creator, const std::vector<Finding>& findings)
{
    const CheckControls& names = controlsOf(creator);
    auto* list = ctl<QListWidget>(names.list);
    list->clear();
    for (const Finding& f : findings) {
        const bool fatal = f.kind == FindingKind::Fatal;
        auto* item = new QListWidgetItem(QStringLiteral("Řádek %1 – %2: %3")
                                             .arg(f.line)
                                             .arg(fatal ? QStringLiteral("chyba") : QStringLiteral("varování"))
                                             .arg(QString::fromStdString(f.message)),
                                         list);
        item->setData(kLineRole, static_cast<qulonglong>(f.line));
        item->setForeground(fatal ? QColor(160, 0, 0) : QColor(112, 80, 0));
    }

    const bool fatal = hasFatal(findings);
    const bool fixable = canFix(runOf(creator).has_value(), findings);
    setEnabledCtl(names.fix, fixable);
    if (auto* summary = ctl<QLabel>(names.summary)) {
        summary->setText(findings.empty() ? QStringLiteral("Server skript přečte tak, jak je napsán.")
                             : fatal      ? countText(findings) + QStringLiteral(" – skript s chybou nelze uložit.")
                                          : countText(findings) + QStringLiteral(" – skript lze uložit."));
        summary->adjustSize();
    }

    if (!findings.empty()) {
        setHintLines(QString::fromUtf8(kHintPrefix) + countText(findings) + QStringLiteral(" – viz stránka Kontrola"),
                     !fatal        ? QString()
                         : fixable ? QStringLiteral("Skript s chybou nelze uložit; opraví ho tlačítko „Opravit“.")
                                   : QStringLiteral("Skript s chybou nelze uložit."),
                     QString());
    } else if (const auto* line1 = ctl<QLabel>("label18");
               line1 && line1->text().startsWith(QString::fromUtf8(kHintPrefix))) {
        clearHintLines(); // the count of an earlier check is no longer true
    }
}

std::vector<Finding> TForm1::fixScript(Creator creator)
{
    const CheckControls& names = controlsOf(creator);
    std::optional<ScriptRun>& run = runOf(creator);
    if (!run)
        return checkScriptView(creator);
    run->request.fix = true;
    const std::vector<Finding> findings = makeScript(*run);
    memo(names.view)->setText(run->script);
    showFindings(creator, findings);
    ctl<QTabWidget>(names.notebook)->setCurrentWidget(control(hasFatal(findings) ? names.checkPage : names.scriptPage));
    return findings;
}

bool TForm1::scriptMaySave(Creator creator)
{
    const CheckControls& names = controlsOf(creator);
    std::vector<Finding> findings = checkScriptView(creator);
    if (!hasFatal(findings))
        return true;
    ctl<QTabWidget>(names.notebook)->setCurrentWidget(control(names.checkPage));
    const QString refusal = QStringLiteral("Skript nelze uložit: server by z něj ztratil víc než jeden řádek.\n\n")
        + refusalDetail(findings);
    if (!canFix(runOf(creator).has_value(), findings)) {
        m_dialogs->message(refusal + QStringLiteral("\n\nNic nebylo uloženo."));
        return false;
    }
    const QString offer
        = QStringLiteral("\n\nOpravit a uložit? Řádky textu dostanou bezpečnou podobu („[“ na začátku řádku a jeho "
                         "„]“ se změní na kulaté závorky, příliš dlouhé řádky se rozdělí), skript se znovu vytvoří "
                         "z naposledy formátovaného textu, zkontroluje a uloží. Ne: nic se neuloží.");
    if (!m_dialogs->question(refusal + offer))
        return false;
    findings = fixScript(creator);
    if (!hasFatal(findings))
        return true;
    m_dialogs->message(QStringLiteral("Ani opravený skript nelze uložit.\n\n") + refusalDetail(findings)
                       + QStringLiteral("\n\nNic nebylo uloženo."));
    return false;
}

// The view keeps runs of short lines in one paragraph, joined by line separators (memo.cpp): every
// kind of break ends a line of the script.
void TForm1::showFindingLine(Creator creator, std::size_t line)
{
    const CheckControls& names = controlsOf(creator);
    ctl<QTabWidget>(names.notebook)->setCurrentWidget(control(names.scriptPage));
    Memo* view = memo(names.view);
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
