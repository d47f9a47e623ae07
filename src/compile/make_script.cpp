#include "make_script.h"

#include <algorithm>
#include <cstring>

#include "compile/client_wrap.h"
#include "compile/wrap.h"
#include "server/client_layout.h"
#include "text/messages.h"

namespace qm {

bool clientMeasured(const ScriptRequest& request)
{
    return request.book && (request.clientMeasure || request.target == Target::SphereX);
}

ScriptMaker::ScriptMaker(const ScriptRequest& request, std::span<char> text, std::size_t room)
    : m_request(request)
    , m_buffer(text)
    , m_room(std::max(room, text.size()))
    , m_text(text.data(), text.size())
    // Today's client reads UTF-8 books; scrolls stay in a one-byte encoding on every target.
    , m_utf8(request.book && bookEncoding(request.target) == TextEncoding::Utf8)
    , m_checkOptions(checkOptionsFor(request.target))
{
    m_checkOptions.findingsPerRule = request.findingsPerRule;
    // The client's layout needs no check here: the wrap makes every page the client's own.
    m_checkOptions.clientFont = nullptr;
    if (request.book) {
        m_page = pageSettingsFor(request.target, request.page);
        m_itemBlock = bookItemBlock(request.item, request.target);
        m_checkOptions.own = bookSections(m_page, m_itemBlock);
    } else {
        m_checkOptions.own = scrollSections(request.scroll);
    }
}

ScriptRefusal ScriptMaker::refusal() const
{
    if (!m_request.book)
        return ScriptRefusal::None; // an empty scroll is still a scroll
    if (settingsNotSet(m_request.page.linesPerPage, m_request.lineWidth))
        return ScriptRefusal::SettingsNotSet;
    if (clientMeasured(m_request)) {
        if (m_request.lineWidth > kClientWidestLine)
            return ScriptRefusal::TooWide;
        if (static_cast<std::size_t>(m_request.page.linesPerPage) > kClientPageLines)
            return ScriptRefusal::TooManyLines;
    }
    // Three characters, not bytes, in a UTF-8 text.
    // Twelve bytes or more hold three code points whatever they are: a long text is not counted.
    if (m_utf8 ? m_text.size() < 12 && codePointCount(m_text) < 3 : textTooShort(m_text))
        return ScriptRefusal::NoText;
    return ScriptRefusal::None;
}

void ScriptMaker::prepare()
{
    const TextWidthMeasurer measurer;
    if (clientMeasured(m_request)) {
        const std::shared_ptr<const ClientFont> font
            = m_request.clientFont ? m_request.clientFont : ClientFont::builtIn();
        const ClientWrap wrap = wrapForClientInPlace(m_buffer, m_request.lineWidth, *font, m_request.progress);
        m_crs = wrap.crs;
        if (!wrap.splits.empty()) {
            // Words split: the text grows by a CR each, in the room behind it where there is some.
            const std::size_t size = m_buffer.size() + wrap.splits.size();
            std::span<char> room(m_buffer.data(), m_room);
            if (m_room < size) {
                m_wrapped.resize(size);
                std::memcpy(m_wrapped.data(), m_buffer.data(), m_buffer.size());
                room = std::span<char>(m_wrapped);
            }
            insertBreaks(room, m_buffer.size(), wrap.splits);
            m_buffer = room.first(size);
            m_text = std::string_view(m_buffer.data(), m_buffer.size());
        }
    } else if (m_request.book) {
        // The wrap counts the CRs it leaves, which spares the pagination a pass for the page count.
        m_crs = m_utf8 ? wrapUtf8InPlace(m_buffer, m_request.lineWidth, measurer, m_request.progress)
                       : wrapTextInPlace(m_buffer, m_request.lineWidth, measurer, m_request.progress);
    }
    bool mayBeFatal = true;
    if (m_request.fix) {
        // A book's breaks are the wrap's lone CR; a scroll's text keeps the CR LF it came with.
        const SafeFormResult safe = makeTextSafe(m_buffer, m_request.book ? "\r" : "\r\n", m_utf8, m_grown);
        m_changes = safe.changes;
        m_text = safe.moved ? std::string_view(m_grown) : std::string_view(m_buffer.data(), safe.size);
        if (m_crs)
            *m_crs += m_changes.breaks;
        mayBeFatal = m_changes.any(); // untouched: the scan found no line that needs a safe form
    }
    // A fatal finding can only come from a line of the text, or from the size of the whole, so a book
    // whose text lines are all safe and whose size cannot pass the limit is checked on its way out
    // (warnings only). Anything else is checked before a byte goes out, by a pass that keeps nothing
    // of the script: a refusal costs no more than the script it refuses, and a script that goes out
    // is made again.
    const bool measure = m_request.outputSize && sizeBound() * m_request.outputGrowth > kServerFileLimit;
    if (m_request.book && !measure && !(mayBeFatal && needsSafeForm(m_text))) {
        m_checker.emplace(m_checkOptions);
        return;
    }
    ServerChecker checker(m_checkOptions);
    std::uint64_t size = 0;
    produce(
        [&](std::string_view piece) {
            checker.feed(piece);
            if (measure)
                size += m_request.outputSize(piece);
        },
        m_request.progress);
    m_findings = checker.finish();
    if (size > kServerFileLimit) {
        m_findings->insert(
            m_findings->begin(),
            Finding { 1, FindingKind::Fatal, Rule::FileTooLarge,
                      message(Msg::CheckScriptTooLarge, { std::to_string(size), std::to_string(kServerFileLimit) }) });
    }
}

bool ScriptMaker::fatal() const
{
    return m_findings && hasFatal(*m_findings);
}

void ScriptMaker::write(const ScriptSink& sink)
{
    if (m_findings) {
        produce(sink, nullptr); // the progress went with the check
        return;
    }
    produce(
        [&](std::string_view piece) {
            m_checker->feed(piece);
            sink(piece);
        },
        m_request.progress);
}

std::vector<Finding> ScriptMaker::findings()
{
    if (!m_findings)
        m_findings = m_checker->finish();
    // Measured for today's client, which reads book lines as UTF-8: a Windows-1250 letter beyond ASCII
    // shows as nothing there.
    if (!m_encodingTold && clientMeasured(m_request) && !m_utf8
        && std::any_of(m_text.begin(), m_text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        m_findings->insert(m_findings->begin(),
                           Finding { 1, FindingKind::Warning, Rule::ClientEncoding,
                                     message(Msg::CheckClientEncoding, { m_page.scriptName }) });
    m_encodingTold = true;
    return *m_findings;
}

void ScriptMaker::produce(const ScriptSink& sink, ProgressCounter* progress)
{
    const LineEnds ends = m_request.ends;
    if (m_request.book) {
        strankovani(m_text, m_page, m_itemBlock, progress, ends, sink, m_crs);
        return;
    }
    ScrollFields fields = m_request.scroll;
    fields.text.assign(m_text);
    sink(withLineEnds(scrollScriptFor(fields, m_request.target), ends));
}

std::uint64_t ScriptMaker::sizeBound() const
{
    constexpr std::uint64_t kLineRoom = 64; // brackets, keys, numbers and line ends of one line of its own
    if (!m_request.book) {
        const ScrollFields& f = m_request.scroll;
        std::uint64_t own = f.number.size() * 3 + f.category.size() + f.subsection.size() + f.description.size();
        for (const std::string& row : f.rowLines)
            own += row.size() + kLineRoom;
        return 2 * (m_text.size() + own + 16 * kLineRoom);
    }
    const std::uint64_t name = m_page.scriptName.size();
    const std::uint64_t lines
        = m_crs ? *m_crs : static_cast<std::uint64_t>(std::count(m_text.begin(), m_text.end(), '\r'));
    const std::uint64_t pages
        = m_page.linesPerPage >= 1 ? lines / static_cast<std::uint64_t>(m_page.linesPerPage) + 1 : m_text.size() + 1;
    const std::uint64_t own
        = m_itemBlock.size() + 2 * name + m_page.bookTitle.size() + m_page.author.size() + 8 * kLineRoom;
    return 2 * (m_text.size() + own) + (pages + 1) * 2 * (name + kLineRoom);
}

} // namespace qm
