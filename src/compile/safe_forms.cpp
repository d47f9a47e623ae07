#include "safe_forms.h"

#include <bit>
#include <cstdint>
#include <cstring>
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

/// Appends `line` (no CR or LF inside) to `out` in its safe form.
void appendSafeLine(std::string& out, std::string_view line, std::string_view lineBreak, bool utf8,
                    SafeFormChanges& changes)
{
    std::string fixed(line);
    const std::size_t before = fixed.size();
    std::erase_if(fixed, [](char c) { return isControlByte(static_cast<unsigned char>(c)); });
    changes.removed += before - fixed.size();
    std::size_t lead = 0;
    while (lead < fixed.size() && isServerBlank(static_cast<unsigned char>(fixed[lead])))
        ++lead;
    if (lead < fixed.size() && fixed[lead] == '[') {
        fixed[lead] = '(';
        const std::size_t close = fixed.find(']', lead + 1);
        if (close != std::string::npos)
            fixed[close] = ')';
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
        // A piece that now starts with "[" would be misread in turn.
        if (const auto first = firstNonBlank(rest); first && *first == '[') {
            appendSafeLine(out, std::string(rest), lineBreak, utf8, changes);
            return;
        }
    }
    out.append(rest);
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
        appendSafeLine(line, std::string_view(unsafe, static_cast<std::size_t>(q - unsafe)), lineBreak, utf8,
                       result.changes);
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
