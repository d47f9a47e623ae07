#include "safe_forms.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "server/server_reader.h"
#include "text/line_ends.h"

namespace qm {

namespace {

// The longest text line: with its CR the script line stays within kServerLineLimit.
constexpr std::size_t kMaxTextLine = kServerLineLimit - 1;

bool continuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

#if defined(__SSE2__)
/// Where the 64 bytes at `p` are control bytes (isControlByte), as bits.
inline std::uint64_t controlBytes64(const char* p)
{
    const __m128i top = _mm_set1_epi8(0x1F), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'),
                  cr = _mm_set1_epi8('\r');
    std::uint64_t found = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, top), v);
        const __m128i allowed
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
        found |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(allowed, low))))
            << (16 * k);
    }
    return found;
}
#endif

/// Where the "]" stands that brings `depth` open brackets down to none, reading `text` from its start:
/// each "[" opens one more. npos when `text` does not close them, `depth` then holding those still open.
std::size_t closingBracket(std::string_view text, std::size_t& depth)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

/// Appends `line` (no CR or LF inside) to `out` in its safe form. Returns the brackets its leading "["
/// leaves open at its end (itself and those opened after it), 0 when it had none or closed it.
std::size_t appendSafeLine(std::string& out, std::string_view line, std::string_view lineBreak, bool utf8,
                           SafeFormChanges& changes, bool piece = false)
{
    std::string fixed(line);
    const std::size_t before = fixed.size();
    std::erase_if(fixed, [](char c) { return isControlByte(static_cast<unsigned char>(c)); });
    changes.removed += before - fixed.size();
    std::size_t lead = 0;
    while (lead < fixed.size() && isServerBlank(static_cast<unsigned char>(fixed[lead])))
        ++lead;
    std::size_t open = 0;
    if (lead < fixed.size() && fixed[lead] == '[') {
        fixed[lead] = '(';
        open = 1;
        // The "]" that closes it, not the first one: "[a [b] c]" keeps its inner pair.
        if (const std::size_t close = closingBracket(std::string_view(fixed).substr(lead + 1), open);
            close != std::string_view::npos)
            fixed[lead + 1 + close] = ')';
        ++changes.brackets;
    }
    std::string_view rest(fixed);
    while (rest.size() > kMaxTextLine) {
        std::size_t cut = rest.rfind(' ', kMaxTextLine);
        std::size_t resume;
        if (cut != std::string_view::npos && cut > 0) {
            resume = cut + 1; // the space becomes the break
        } else {
            cut = kMaxTextLine;
            while (utf8 && cut > 1 && continuationByte(static_cast<unsigned char>(rest[cut])))
                --cut;
            resume = cut;
        }
        out.append(rest.substr(0, cut));
        out.append(lineBreak);
        ++changes.breaks;
        rest.remove_prefix(resume);
        // A piece that now starts with "[" would be misread in turn; its pair is sought on the line.
        if (const auto first = firstNonBlank(rest); first && *first == '[') {
            appendSafeLine(out, std::string(rest), lineBreak, utf8, changes, true);
            return piece ? 0 : open;
        }
    }
    out.append(rest);
    return piece ? 0 : open;
}

/// True when [p, end) begins a line that a lone CR joins to the line before it: a break of the wrap
/// within one paragraph, where a CR LF (or a lone LF) ends the paragraph.
bool wrapBreakAt(const char* p, const char* end)
{
    return p < end && *p == '\r' && !(p + 1 < end && p[1] == '\n');
}

/// Goes on with the leading "[" of a line that its line left open, `open` brackets deep, over the
/// lines the wrap made of the rest of its paragraph (each after a lone CR, from `q` on), in place: the
/// "]" that closes it becomes ")". A line there that leads with "[" in turn gets its safe form here
/// too, and its pair with it; the scan ends when every such pair is closed, or with the paragraph.
/// So each byte is read once, however many of its lines lead with "[".
void closeAcrossWrap(char* q, const char* const end, std::size_t open, SafeFormChanges& changes)
{
    // The brackets open, innermost last: true for one whose "]" is to become ")".
    std::vector<bool> stack(open, false);
    stack.front() = true;
    std::size_t pending = 1;
    while (pending && wrapBreakAt(q, end)) {
        ++q;
        char* lead = q;
        while (lead < end
               && (isServerBlank(static_cast<unsigned char>(*lead)) || isControlByte(static_cast<unsigned char>(*lead)))
               && *lead != '\r' && *lead != '\n')
            ++lead;
        if (lead < end && *lead == '[') {
            *lead = '(';
            ++changes.brackets;
            stack.push_back(true);
            ++pending;
            q = lead + 1;
        }
        for (; q < end && *q != '\r' && *q != '\n'; ++q) {
            if (*q == '[') {
                stack.push_back(false);
            } else if (*q == ']' && !stack.empty()) {
                if (stack.back()) {
                    *q = ')';
                    if (--pending == 0)
                        return;
                }
                stack.pop_back();
            }
        }
    }
}

bool needsChange(std::string_view line)
{
    if (line.size() > kMaxTextLine)
        return true;
    for (const char c : line) {
        if (isControlByte(static_cast<unsigned char>(c)))
            return true;
    }
    const auto first = firstNonBlank(line);
    return first && *first == '[';
}

/// The start of the first line that needs a change among those starting in [p, stop], or null,
/// by reading each line.
const char* firstUnsafeLineSlow(const char* p, const char* const end, const char* const stop)
{
    while (p <= stop) {
        const char* q = findLineEnd(p, end);
        if (needsChange(std::string_view(p, static_cast<std::size_t>(q - p))))
            return p;
        if (q == end)
            return nullptr;
        p = q + 1;
    }
    return nullptr;
}

/// The start of the first line that needs a change, or null. Almost every text has neither a "["
/// nor a long line: 64 bytes at a time, only the lines of a block that holds a "[" or ends a long
/// line are read one by one.
const char* firstUnsafeLine(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
#if defined(__SSE2__)
    const char* lineStart = begin; // start of the line the scan is in
    const char* p = begin;
    while (end - p >= 64) {
        const std::uint64_t ends = bytesAmong64(p, '\r', '\n');
        const bool suspect = bytesAmong64(p, '[', '[') != 0 || controlBytes64(p) != 0;
        const char* const nextStart = ends ? p + (64 - std::countl_zero(ends)) : lineStart;
        // A line that reaches past the limit within this block, or a "[" in it: read the lines
        // that start from the line this block starts in up to its end.
        if (suspect
            || static_cast<std::size_t>((ends ? p + std::countr_zero(ends) : p + 64) - lineStart) > kMaxTextLine) {
            if (const char* unsafe = firstUnsafeLineSlow(lineStart, end, p + 63))
                return unsafe;
        }
        lineStart = nextStart;
        p += 64;
    }
    return firstUnsafeLineSlow(lineStart, end, end);
#else
    return firstUnsafeLineSlow(begin, end, end);
#endif
}

} // namespace

bool needsSafeForm(std::string_view text)
{
    return firstUnsafeLine(text) != nullptr;
}

SafeFormResult makeTextSafe(std::span<char> text, std::string_view lineBreak, bool utf8, std::string& grown)
{
    SafeFormResult result;
    char* const begin = text.data();
    const char* const end = begin + text.size();
    // The safe text is written over the text itself, never ahead of what is still to be read; a safe
    // form that needs more room than that moves the text into `grown`, there to go on.
    char* w = begin;
    bool moved = false;
    const auto put = [&](const char* p, std::size_t n, const char* unread) {
        if (!moved && n <= static_cast<std::size_t>(unread - w)) {
            if (w != p && n)
                std::memmove(w, p, n);
            w += n;
            return;
        }
        if (!moved) {
            grown.reserve(text.size() + text.size() / 64);
            grown.assign(begin, w);
            moved = true;
        }
        grown.append(p, n);
    };
    // Most texts need nothing, and in those that do most lines are safe: the quick scan jumps from one
    // line that needs a change to the next, and only those lines are rebuilt.
    std::string line;
    const char* p = begin;
    while (const char* unsafe = firstUnsafeLine({ p, static_cast<std::size_t>(end - p) })) {
        put(p, static_cast<std::size_t>(unsafe - p), unsafe);
        const char* const q = findLineEnd(unsafe, end);
        line.clear();
        if (const std::size_t open = appendSafeLine(
                line, std::string_view(unsafe, static_cast<std::size_t>(q - unsafe)), lineBreak, utf8, result.changes))
            closeAcrossWrap(begin + (q - begin), end, open, result.changes); // ahead of what is read yet
        put(line.data(), line.size(), q);
        if (q == end) {
            p = end;
            break;
        }
        put(q, 1, q + 1); // the line end itself: CR, LF, or the CR of a CR LF pair
        p = q + 1;
    }
    put(p, static_cast<std::size_t>(end - p), end);
    result.size = moved ? grown.size() : static_cast<std::size_t>(w - begin);
    result.moved = moved;
    return result;
}

SafeFormChanges makeTextSafe(std::string& text, std::string_view lineBreak, bool utf8)
{
    std::string grown;
    const SafeFormResult result = makeTextSafe(std::span<char>(text), lineBreak, utf8, grown);
    if (result.moved)
        text = std::move(grown);
    else
        text.resize(result.size);
    return result.changes;
}

} // namespace qm
