#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

/// How generated text ends its lines: with a lone CR, as the script is assembled, already in
/// the CR LF form that every text view holds, or with a lone LF (what today's server reads clean).
enum class LineEnds { Cr, CrLf, Lf };

/// Position of the first CR or LF in [p, end), or end. Scans sixteen bytes at a time where SSE2 is
/// there (every x86-64), else eight (little-endian machines).
inline const char* findLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto found
            = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (found)
            return p + std::countr_zero(found);
        p += 16;
    }
#endif
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t cr = word ^ (ones * '\r'), lf = word ^ (ones * '\n');
        // A byte of cr or lf is zero exactly where the word holds CR or LF; the lowest flagged byte
        // is always a true one (bytes are read little-endian).
        const std::uint64_t found = ((cr - ones) & ~cr & highs) | ((lf - ones) & ~lf & highs);
        if (found)
            return p + (std::countr_zero(found) >> 3);
        p += 8;
    }
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

#if defined(__SSE2__)
/// Where the 64 bytes at `p` are `a` or `b`, as bits (bit k for p[k]).
inline std::uint64_t bytesAmong64(const char* p, char a, char b)
{
    const __m128i av = _mm_set1_epi8(a), bv = _mm_set1_epi8(b);
    std::uint64_t found = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        found |= static_cast<std::uint64_t>(static_cast<unsigned>(
                     _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, av), _mm_cmpeq_epi8(v, bv)))))
            << (16 * k);
    }
    return found;
}
#endif

/// Calls `each(q)` for every LF `q` in [p, end), in order: 64 bytes at a time where SSE2 is there,
/// so that short lines cost no call each.
template <typename F> void forEachLf(const char* p, const char* const end, F&& each)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 64; p += 64) {
        for (std::uint64_t found = bytesAmong64(p, '\n', '\n'); found; found &= found - 1)
            each(p + std::countr_zero(found));
    }
    for (; end - p >= 16; p += 16) {
        auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf)));
        while (found) {
            each(p + std::countr_zero(found));
            found &= found - 1;
        }
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n')
            each(p);
    }
}

/// Appends text to a string, turning every CR LF, lone CR and lone LF into CR LF (or LF) when asked
/// to; a CR at the end of one piece and an LF at the start of the next count as one pair.
class LineEndWriter {
public:
    /// `afterCr`: what `out` holds so far ended with a CR, so an LF at the start of the text completes it.
    LineEndWriter(std::string& out, LineEnds ends, bool afterCr = false)
        : m_out(out)
        , m_crlf(ends != LineEnds::Cr)
        , m_lineEnd(ends == LineEnds::Lf ? "\n" : "\r\n")
        , m_afterCr(afterCr)
    {
    }

    void append(std::string_view text)
    {
        if (!m_crlf) {
            m_out.append(text);
            return;
        }
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            if (m_afterCr && *p == '\n')
                ++p; // the second half of a pair whose CR was already written as CR LF
            m_afterCr = false;
            const char* q = findLineEnd(p, end);
            m_out.append(p, static_cast<std::size_t>(q - p));
            if (q == end)
                break;
            m_out.append(m_lineEnd);
            m_afterCr = *q == '\r';
            p = q + 1;
        }
    }

    void append(char c) { append(std::string_view(&c, 1)); }

    /// Appends [p, q), which holds no CR or LF.
    void appendLine(const char* p, const char* q)
    {
        if (p == q)
            return;
        m_out.append(p, static_cast<std::size_t>(q - p));
        m_afterCr = false;
    }

    /// Appends one CR or LF.
    void appendLineEnd(char c)
    {
        if (!m_crlf) {
            m_out.push_back(c);
        } else if (!(m_afterCr && c == '\n')) {
            m_out.append(m_lineEnd);
        }
        m_afterCr = c == '\r';
    }

private:
    std::string& m_out;
    bool m_crlf; // any normalising at all
    std::string_view m_lineEnd;
    bool m_afterCr;
};

} // namespace qm
