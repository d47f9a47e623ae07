#include "cli/book_source.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compile/line_ends.h"
#include "store/encoding.h"

namespace qm::cli {

namespace {

constexpr std::size_t kHugePage = std::size_t { 2 } << 20;

/// Pieces in which a whole text goes through the store's conversions: small enough to stay in the
/// cache, large enough that the calls cost nothing.
constexpr std::size_t kPiece = std::size_t { 1 } << 18;

std::size_t roundUp(std::size_t n, std::size_t grain) { return (n + grain - 1) / grain * grain; }

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// Where a piece of UTF-8 that would end at `cut` ends so that no sequence is split: a sequence is a
/// lead byte and at most three continuation bytes, so it never reaches over a byte that is not one.
std::size_t pieceEnd(const char* data, std::size_t begin, std::size_t cut)
{
    for (std::size_t k = cut; k + 3 >= cut && k > begin; --k) {
        if (!isContinuation(data[k]))
            return k;
    }
    return cut;
}

/// UTF-8 in data[from, size) to Windows-1250 in data[0, ...), piece by piece: a piece never gives
/// more bytes than it takes, so the output never overtakes the input. Returns the new size.
std::size_t utf8ToCp1250InPlace(char* data, std::size_t from, std::size_t size)
{
    std::size_t out = 0;
    while (from < size) {
        const std::size_t cut = size - from > kPiece ? pieceEnd(data, from, from + kPiece) : size;
        const std::string piece = utf8ToCp1250({ data + from, cut - from });
        std::memcpy(data + out, piece.data(), piece.size());
        out += piece.size();
        from = cut;
    }
    return out;
}

void stripDiacriticsInPlace(char* data, std::size_t size)
{
    for (std::size_t at = 0; at < size; at += kPiece) {
        const std::string piece = stripDiacritics({ data + at, std::min(kPiece, size - at) });
        std::memcpy(data + at, piece.data(), piece.size());
    }
}

/// Position of the last CR or LF in [begin, p), or nullptr. Eight bytes at a time, with an exact
/// test for each byte (the quick one of findLineEnd is exact only for the lowest byte).
const char* findLastLineEnd(const char* begin, const char* p)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull, low7 = 0x7F7F7F7F7F7F7F7Full;
    auto zeroBytes = [](std::uint64_t v) { return ~(((v & low7) + low7) | v | low7); };
    while (p - begin >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p - 8, 8);
        const std::uint64_t found = zeroBytes(word ^ (ones * '\r')) | zeroBytes(word ^ (ones * '\n'));
        if (found)
            return p - 1 - (std::countl_zero(found) >> 3);
        p -= 8;
    }
    while (p > begin) {
        if (*--p == '\r' || *p == '\n')
            return p;
    }
    return nullptr;
}

/// How many CRs and LFs of [begin, end) do not form a CR LF pair: a count of CRs, LFs and pairs,
/// sixteen bytes at a time where SSE2 is there, with no branch per line.
std::size_t loneLineEnds(const char* const begin, const char* const end)
{
    std::size_t crs = 0, lfs = 0, pairs = 0;
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    unsigned crBefore = 0; // the previous block ended with a CR
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto crs16 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const auto lfs16 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        if (crs16 | lfs16) {
            crs += static_cast<std::size_t>(std::popcount(crs16));
            lfs += static_cast<std::size_t>(std::popcount(lfs16));
            pairs += static_cast<std::size_t>(std::popcount(((crs16 << 1) | crBefore) & lfs16));
        }
        crBefore = crs16 >> 15;
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        crs += *p == '\r';
        if (*p == '\n') {
            ++lfs;
            pairs += p > begin && p[-1] == '\r';
        }
    }
    return crs + lfs - 2 * pairs;
}

/// NormalizeLineBreaks in place: every lone CR and lone LF becomes CR LF. Texts that hold only CR LF
/// cost one quick scan.
bool normalizeLineBreaks(SourceBuffer& text)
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

} // namespace

SourceBuffer::~SourceBuffer()
{
    if (m_mapped)
        munmap(m_mapped, m_capacity);
}

bool SourceBuffer::reserve(std::size_t capacity)
{
    capacity = roundUp(std::max<std::size_t>(capacity, 1), kHugePage);
    // One huge page more than asked, so that the buffer can start on a huge-page boundary.
    const std::size_t length = capacity + kHugePage;
    void* const mapped
        = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = roundUp(base, kHugePage);
    if (start > base)
        munmap(mapped, start - base);
    if (base + length > start + capacity)
        munmap(reinterpret_cast<void*>(start + capacity), base + length - (start + capacity));
    char* const memory = reinterpret_cast<char*>(start);
    madvise(memory, capacity, MADV_HUGEPAGE); // only a wish: small pages where there are no huge ones
    if (m_mapped) {
        std::memcpy(memory, m_mapped, m_size);
        munmap(m_mapped, m_capacity);
    }
    m_mapped = memory;
    m_capacity = capacity;
    return true;
}

bool SourceBuffer::resize(std::size_t size)
{
    if (!m_mapped) {
        m_bytes.resize(size);
    } else if (size > m_capacity && !reserve(std::max(size, 2 * m_capacity))) {
        return false;
    }
    m_size = size;
    return true;
}

bool SourceBuffer::read(std::FILE* file)
{
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        m_size = 0;
        const bool ok = readAll(file, m_bytes);
        m_size = m_bytes.size();
        return ok;
    }
    std::rewind(file); // from the start, as readAll reads a file it can seek in
    const auto expected = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    // Room for the line breaks to double the text; room never touched costs no memory.
    if (!reserve(2 * expected + 2))
        return false;
    for (;;) {
        if (m_size == m_capacity && !reserve(2 * m_capacity)) // the file grew while it was read
            return false;
        const std::size_t got = std::fread(m_mapped + m_size, 1, m_capacity - m_size, file);
        m_size += got;
        if (got == 0)
            break;
    }
    return !std::ferror(file);
}

bool decodeBookSource(SourceBuffer& text, Encoding encoding, bool ascii)
{
    if (encoding != Encoding::Windows1250) {
        const std::string_view bytes = text.view();
        const std::size_t body = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        // Automatic: UTF-8 when the bytes are well-formed UTF-8, else Windows-1250 (BOM included).
        if (encoding == Encoding::Utf8 || isValidUtf8(bytes.substr(body)))
            text.resize(utf8ToCp1250InPlace(text.data(), body, text.size()));
    }
    if (!normalizeLineBreaks(text))
        return false;
    if (ascii)
        stripDiacriticsInPlace(text.data(), text.size());
    return true;
}

} // namespace qm::cli
