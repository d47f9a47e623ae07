#include "text/line_breaks.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/line_ends.h"
#include "text/text_buffer.h"

namespace qm {

namespace {

/// Position of the last CR or LF in [begin, p), or nullptr.
const char* findLastLineEnd(const char* begin, const char* p)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    while (p - begin >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 16));
        const auto found
            = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (found)
            return p - 16 + (31 - std::countl_zero(found));
        p -= 16;
    }
#endif
    while (p > begin) {
        if (*--p == '\r' || *p == '\n')
            return p;
    }
    return nullptr;
}

/// Set bits of a 16-bit mask, without the library call std::popcount becomes on a plain x86-64.
unsigned bitCount(unsigned x)
{
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (x + (x >> 8)) & 0x1Fu;
}

/// How many CRs and LFs of [begin, end) do not form a CR LF pair.
std::size_t loneLineEnds(const char* const begin, const char* const end)
{
    std::size_t lone = 0;
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    unsigned crBefore = 0; // the previous block ended with a CR, still to be paired
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        const unsigned preceded = ((crs << 1) | crBefore) & 0xFFFFu; // where an LF would pair
        // Blocks without line ends, or with CR LF pairs only, add nothing.
        if (preceded != lfs) {
            lone += bitCount(lfs & ~preceded)           // LFs without their CR
                + bitCount(crs & ~(lfs >> 1) & 0x7FFFu) // CRs without their LF (the last one waits)
                + (crBefore & ~lfs & 1u);               // the previous block's last CR, unpaired
        }
        crBefore = crs >> 15;
        p += 16;
    }
    if (crBefore && (p == end || *p != '\n'))
        ++lone;
#endif
    for (const char* q = p; q < end; ++q) {
        if (*q == '\r')
            lone += q + 1 == end || q[1] != '\n';
        else if (*q == '\n')
            lone += q == begin || q[-1] != '\r';
    }
    return lone;
}

} // namespace

std::string NormalizeLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    LineEndWriter(out, LineEnds::CrLf).append(text);
    return out;
}

void NormalizeLineBreaksInPlace(std::string& text)
{
    // Most texts already hold only CR LF pairs; then nothing is copied.
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        p = findLineEnd(p, end);
        if (p == end)
            return;
        if (*p == '\n' || p + 1 == end || p[1] != '\n')
            break;
        p += 2;
    }
    text = NormalizeLineBreaks(text);
}

bool normalizeLineBreaksInPlace(TextBuffer& text)
{
    const std::size_t lone = loneLineEnds(text.data(), text.data() + text.size());
    if (lone == 0)
        return true;
    const std::size_t oldSize = text.size();
    if (!text.resize(oldSize + lone))
        return false;
    // Backwards, so that nothing is overwritten before it has moved; once every lone line end has
    // been spread, the rest of the text is already in place.
    char* const data = text.data();
    char* src = data + oldSize;
    char* dst = data + oldSize + lone;
    while (src != dst) {
        const char* q = findLastLineEnd(data, src);
        const auto length = static_cast<std::size_t>(src - (q + 1));
        dst -= length;
        std::memmove(dst, q + 1, length);
        src = const_cast<char*>(q);
        if (*q == '\n' && q > data && q[-1] == '\r')
            --src;
        dst -= 2;
        dst[0] = '\r';
        dst[1] = '\n';
    }
    return true;
}

} // namespace qm
