#include "book.h"

#include "server/server_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace qm {

namespace {

const std::string kSeparator(63, '/');

void appendRowLines(std::string& out, const std::vector<std::string>& rowLines)
{
    for (const std::string& line : rowLines) {
        out += line;
        out += CR;
    }
}

} // namespace

bool settingsNotSet(std::int32_t linesPerPage, std::int32_t lineWidth)
{
    // Fewer than one line per page would make every character close a page and drop the whole text.
    return lineWidth < (linesPerPage | 1) || linesPerPage < 1;
}

std::string itemdefLineFor(std::string_view scriptName)
{
    std::string line = "[ITEMDEF i_";
    line += scriptName;
    line += ']';
    return line;
}

std::string zahlavi(const ItemFields& fields)
{
    std::string out;
    out.reserve(256 + fields.itemdefLine.size() + fields.category.size() + fields.subsection.size()
                + fields.description.size() + fields.more1.size());
    out += "\r\r";
    out += fields.itemdefLine + CR;
    out += fields.idLine + "\r\r";
    out += "CATEGORY=" + fields.category + CR;
    out += "SUBSECTION=" + fields.subsection + CR;
    out += "DESCRIPTION=" + fields.description + "\r\r";
    out += fields.triggerLine + CR;
    out += "MORE1=" + fields.more1 + "\r\r";
    if (fields.userDclick)
        out += "ON=@userDCLICK\r";
    appendRowLines(out, fields.rowLines);
    out += kSeparator + CR;
    out += kSeparator + CR;
    return out;
}

namespace {

/// The page count field of the header: the digits of P padded to five places, "1" and five blanks
/// for a single page; beyond five digits the field grows rather than losing digits.
std::string pageCountField(std::uint64_t pages)
{
    std::string count = std::to_string(pages);
    if (pages == 1)
        count += "     ";
    else if (count.size() < 5)
        count.append(5 - count.size(), ' ');
    return count;
}

/// Gathers the script in one buffer and hands it to the sink each time the buffer is full: the script
/// goes out in large pieces, the buffer is reused, and the whole script is never held.
class ChunkedOutput {
public:
    static constexpr std::size_t kChunk = std::size_t { 1 } << 18;

    explicit ChunkedOutput(const ScriptSink& sink)
        : m_sink(sink)
        , m_buffer(new char[kChunk]) // left unfilled; libc++ 14 (the page's build) lacks make_unique_for_overwrite
        , m_pos(m_buffer.get())
        , m_end(m_pos + kChunk)
    {
    }

    void put(const char* p, std::size_t n)
    {
        if (n <= static_cast<std::size_t>(m_end - m_pos)) [[likely]] {
            std::memcpy(m_pos, p, n);
            m_pos += n;
            return;
        }
        while (n > 0) {
            if (m_pos == m_end)
                flush();
            const std::size_t k = std::min(n, static_cast<std::size_t>(m_end - m_pos));
            std::memcpy(m_pos, p, k);
            m_pos += k;
            p += k;
            n -= k;
        }
    }

    void put(std::string_view text) { put(text.data(), text.size()); }

    void put(char c)
    {
        if (m_pos == m_end)
            flush();
        *m_pos++ = c;
    }

    /// Copies [p, end) up to its first CR or LF and returns where it stopped: copy and search in one
    /// pass, sixteen bytes at a time where SSE2 is there.
    const char* putLine(const char* p, const char* end)
    {
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        while (end - p >= 16) {
            if (m_end - m_pos < 16)
                flush();
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_pos), v); // bytes past a line end: written over later
            const auto found
                = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            if (found) {
                const int length = std::countr_zero(found);
                m_pos += length;
                return p + length;
            }
            p += 16;
            m_pos += 16;
        }
#endif
        const char* const q = findLineEnd(p, end);
        put(p, static_cast<std::size_t>(q - p));
        return q;
    }

    /// Direct writing: write from pos() up to end() at most, then hand the new position to advanceTo.
    char* pos() const
    {
        return m_pos;
    }
    const char* end() const
    {
        return m_end;
    }
    void advanceTo(char* pos)
    {
        m_pos = pos;
    }

    void flush()
    {
        if (m_pos != m_buffer.get())
            m_sink({ m_buffer.get(), static_cast<std::size_t>(m_pos - m_buffer.get()) });
        m_pos = m_buffer.get();
    }

private:
    const ScriptSink& m_sink;
    std::unique_ptr<char[]> m_buffer;
    char* m_pos;
    char* m_end;
};

/// The section line that opens the next page, "\r\r[BOOK name N]\r", its number counted up in place.
class SectionLine {
public:
    SectionLine(std::string_view head, std::string_view tail)
        : m_line(std::string(head) + "1" + std::string(tail))
        , m_digitsAt(head.size())
        , m_tailSize(tail.size())
    {
    }

    /// The line of the next page.
    std::string_view next()
    {
        std::size_t i = m_line.size() - m_tailSize;
        while (i > m_digitsAt && m_line[i - 1] == '9')
            m_line[--i] = '0';
        if (i == m_digitsAt)
            m_line.insert(m_digitsAt, 1, '1');
        else
            ++m_line[i - 1];
        return m_line;
    }

private:
    std::string m_line;
    std::size_t m_digitsAt;
    std::size_t m_tailSize;
};

/// `text` with its line ends as `ends` asks; `afterCr` tells whether what was written before it ended
/// with a CR, so that an LF at its start completes that pair.
std::string withLineEnds(std::string_view text, LineEnds ends, bool afterCr = false)
{
    std::string out;
    LineEndWriter(out, ends, afterCr).append(text);
    return out;
}

/// AUTHOR='s value: the server trims blanks (A0 among them, the last byte of a UTF-8 "à") off both ends
/// of a key's value, but keeps them inside quotes.
std::string authorValue(const std::string& author)
{
    const bool blankEnd = !author.empty()
        && (isServerBlank(static_cast<unsigned char>(author.front()))
            || isServerBlank(static_cast<unsigned char>(author.back())));
    return blankEnd ? "\"" + author + "\"" : author;
}

void paginate(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
              ProgressCounter* progress, LineEnds ends, std::optional<std::uint64_t> crCount, ChunkedOutput& out)
{
    const std::string& name = settings.scriptName;
    const std::int32_t linesPerPage = settings.linesPerPage;
    std::uint64_t pages;
    if (linesPerPage < 1) {
        pages = wrapped.size() + 1;
    } else {
        // Not value_or: its argument, a pass over the text, would be made even when the caller knows the count.
        pages = (crCount ? *crCount : static_cast<std::uint64_t>(std::count(wrapped.begin(), wrapped.end(), '\r')))
                / static_cast<std::uint64_t>(linesPerPage)
            + 1;
    }

    // The header ends with the CR of the first section line, as every section line does.
    out.put(withLineEnds("[BOOK " + name + "]\rPAGES=" + pageCountField(pages) + "\rTITLE=\"" + settings.bookTitle
                             + "\"\rAUTHOR=" + authorValue(settings.author) + "\r\r[BOOK " + name + " 1]\r",
                         ends));

    // Each closed page is followed at once by the section line of the next one; a page's own closing
    // CR is written nowhere. The section line's head starts with a CR, so it reads the same in any place.
    const std::string sectionHead
        = withLineEnds(std::string(settings.blankLineBetweenPages ? "\r\r" : "\r") + "[BOOK " + name + " ", ends);
    SectionLine sectionLine(sectionHead, ends == LineEnds::CrLf ? "]\r\n" : ends == LineEnds::Lf ? "]\n" : "]\r");
    auto closePage = [&] { out.put(sectionLine.next()); };

    const char* const begin = wrapped.data();
    const char* const end = begin + wrapped.size();
    // With CR LF (or LF) line ends every CR LF, lone CR and lone LF of the text is written as CR LF
    // (or LF); an LF that follows a CR, whether that CR was written or closed a page, belongs to it.
    const bool crlf = ends != LineEnds::Cr;
    const bool crlfPair = ends == LineEnds::CrLf;
    if (linesPerPage >= 1) {
        // One pass over the lines: copy each line, count the CRs, and turn the CR that ends a page's
        // linesPerPage-th line into the next section line.
        const char* pageStart = begin;
        const char* p = begin;
        if (crlf && p < end && *p == '\n')
            ++p; // completes the section line's CR
        std::int32_t lines = 0;
#if defined(__SSE2__)
        // 64 bytes at a time, every line end in them handled from one bitmask. Bytes are copied
        // sixteen at a time from where a line starts and the surplus is written over, so a block is
        // read only while 80 bytes remain; the rest goes through the loop below.
        // Per block: 64 bytes of text, one more per line end, and 16 written past the last of them.
        constexpr std::size_t kBlockRoom = 64 + 64 + 16;
        char* o = out.pos();
        auto makeRoom = [&](std::size_t n) {
            if (static_cast<std::size_t>(out.end() - o) < n) {
                out.advanceTo(o);
                out.flush();
                o = out.pos();
            }
        };
        // Copies [from, to) sixteen bytes at a time, up to fifteen more written past its end.
        auto copy = [&](const char* from, const char* to) {
            char* at = o;
            for (const char* f = from; f < to; f += 16, at += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(f)));
            o += to - from;
        };
        makeRoom(kBlockRoom);
        while (end - p >= 80) {
            std::uint64_t found = bytesAmong64(p, '\r', '\n');
            const char* s = p; // the start of the bytes not yet written
            const char* const blockEnd = p + 64;
            while (found) {
                const char* const q = p + std::countr_zero(found);
                found &= found - 1;
                copy(s, q);
                s = q + 1;
                const char c = *q;
                if (c == '\r' && ++lines >= linesPerPage) {
                    if (progress)
                        progress->advanceVisibly(static_cast<std::uint64_t>(s - pageStart));
                    const std::string_view next = sectionLine.next();
                    makeRoom(next.size() + kBlockRoom);
                    if (static_cast<std::size_t>(out.end() - o) >= next.size() + kBlockRoom) {
                        std::memcpy(o, next.data(), next.size());
                        o += next.size();
                    } else { // a name longer than the buffer
                        out.advanceTo(o);
                        out.put(next);
                        o = out.pos();
                        makeRoom(kBlockRoom);
                    }
                    lines = 0;
                    pageStart = s;
                } else if (crlf) {
                    if (crlfPair)
                        *o++ = '\r';
                    *o++ = '\n';
                } else {
                    *o++ = c;
                    continue;
                }
                if (crlf && c == '\r' && *s == '\n') {
                    ++s;                // s < end: a block is read only while 80 bytes remain
                    found &= found - 1; // its bit, when it lies in this block
                }
            }
            if (s < blockEnd) {
                // The rest of the block holds no line end.
                copy(s, blockEnd);
                s = blockEnd;
            }
            p = s;
            makeRoom(kBlockRoom);
        }
        out.advanceTo(o);
#endif
        while (p < end) {
            const char* const q = out.putLine(p, end);
            if (q == end)
                break;
            const char c = *q;
            p = q + 1;
            if (c == '\r' && ++lines >= linesPerPage) {
                if (progress)
                    progress->advanceVisibly(static_cast<std::uint64_t>(p - pageStart));
                closePage();
                lines = 0;
                pageStart = p;
            } else if (crlf) {
                if (crlfPair)
                    out.put('\r');
                out.put('\n');
            } else {
                out.put(c);
                continue;
            }
            if (crlf && c == '\r' && p < end && *p == '\n')
                ++p;
        }
        if (progress)
            progress->advanceVisibly(static_cast<std::uint64_t>(end - pageStart));
    } else {
        // Every character closes a page and is dropped.
        for (const char* p = begin; p < end; ++p) {
            if (progress)
                progress->advanceVisibly(1);
            closePage();
        }
    }

    // What was written last ends with a CR unless the text's last character was something else.
    const bool afterCr = linesPerPage < 1 || wrapped.empty() || wrapped.back() == '\r';
    out.put(withLineEnds(itemBlock, ends, afterCr));
    out.flush();
}

} // namespace

std::string strankovani(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
                        ProgressCounter* progress, LineEnds ends)
{
    std::string script;
    // Pages add their section lines and, as CR LF, one byte per line; untouched capacity costs nothing.
    script.reserve(wrapped.size() + wrapped.size() / 2 + itemBlock.size() + 512);
    strankovani(wrapped, settings, itemBlock, progress, ends, [&](std::string_view piece) { script.append(piece); });
    return script;
}

void strankovani(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
                 ProgressCounter* progress, LineEnds ends, const ScriptSink& sink, std::optional<std::uint64_t> crCount)
{
    ChunkedOutput out(sink);
    paginate(wrapped, settings, itemBlock, progress, ends, crCount, out);
}

std::string zahlavisvitek(const ScrollFields& fields)
{
    std::string out = "\r\r[ITEMDEF i_pergamen_" + fields.number + "]\r";
    out += "id=i_scroll_blank\r";
    out += "type=t_normal\r\r";
    out += "CATEGORY=" + fields.category + CR;
    out += "SUBSECTION=" + fields.subsection + CR;
    out += "DESCRIPTION=" + fields.description + "\r\r";
    out += "on=@userdclick\r";
    if (fields.simpleScroll)
        out += "src.scroll(scroll_" + fields.number + ")\r";
    appendRowLines(out, fields.rowLines);
    out += kSeparator + CR;
    out += kSeparator + CR;
    return out;
}

std::string scrollScript(const ScrollFields& fields)
{
    std::string out = "[SCROLL SCROLL_" + fields.number + "]\r\r";
    out += fields.text;
    out += "\r\r";
    out += zahlavisvitek(fields);
    return out;
}

} // namespace qm
