#include "text_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__unix__)
#include <sys/mman.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

namespace {

constexpr std::size_t kHugePage = std::size_t { 2 } << 20;

std::size_t roundUp(std::size_t n, std::size_t grain) { return (n + grain - 1) / grain * grain; }

/// Fresh memory for `capacity` bytes (rounded up into `capacity`), and the length to unmap it with.
char* allocate(std::size_t& capacity, std::size_t& mapped)
{
#if defined(__unix__)
    if (capacity >= kHugePage) {
        capacity = roundUp(capacity, kHugePage);
        // One huge page more than asked, so that the memory can start on a huge-page boundary.
        const std::size_t length = capacity + kHugePage;
        void* const memory
            = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED)
            return nullptr;
        const auto base = reinterpret_cast<std::uintptr_t>(memory);
        const std::uintptr_t start = roundUp(base, kHugePage);
        if (start > base)
            ::munmap(memory, start - base);
        if (base + length > start + capacity)
            ::munmap(reinterpret_cast<void*>(start + capacity), base + length - (start + capacity));
        char* const data = reinterpret_cast<char*>(start);
        ::madvise(data, capacity, MADV_HUGEPAGE); // a wish: small pages where there are no huge ones
        mapped = capacity;
        return data;
    }
#endif
    mapped = 0;
    return new (std::nothrow) char[std::max<std::size_t>(capacity, 1)];
}

void release(char* data, std::size_t mapped)
{
#if defined(__unix__)
    if (mapped) {
        ::munmap(data, mapped);
        return;
    }
#endif
    delete[] data;
}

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
            lone += bitCount(lfs & ~preceded)            // LFs without their CR
                + bitCount(crs & ~(lfs >> 1) & 0x7FFFu) // CRs without their LF (the last one waits)
                + (crBefore & ~lfs & 1u);                // the previous block's last CR, unpaired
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

TextBuffer::~TextBuffer()
{
    if (m_data)
        release(m_data, m_mapped);
}

bool TextBuffer::reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    std::size_t mapped = 0;
    char* const data = allocate(capacity, mapped);
    if (!data)
        return false;
    if (m_data) {
        std::memcpy(data, m_data, m_size);
        release(m_data, m_mapped);
    }
    m_data = data;
    m_capacity = capacity;
    m_mapped = mapped;
    return true;
}

bool TextBuffer::resize(std::size_t size)
{
    if (size > m_capacity && !reserve(std::max(size, 2 * m_capacity)))
        return false;
    m_size = size;
    return true;
}

bool TextBuffer::append(std::string_view bytes)
{
    const std::size_t at = m_size;
    if (!resize(at + bytes.size()))
        return false;
    if (!bytes.empty())
        std::memcpy(m_data + at, bytes.data(), bytes.size());
    return true;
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
