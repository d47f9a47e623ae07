/*
 * Holds a text in one block of bytes that grows on demand. Growth runs from append through resize
 * to reserve, which takes a new block, copies the held bytes and then frees the old one. On Unix
 * large blocks come from mmap, the others from new[]; the mapped length kept beside the pointer
 * decides how a block is freed.
 */
#include "text/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace qm {

namespace {

#if defined(__unix__)
constexpr std::size_t kHugePage = std::size_t { 2 } << 20;

std::size_t roundUp(std::size_t n, std::size_t grain)
{
    return (n + grain - 1) / grain * grain;
}
#endif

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
        // With 2 MiB asked and the mapping at 3 MiB, it spans 3 to 7 MiB: start becomes 4 MiB, and
        // 3 to 4 and 6 to 7 are unmapped.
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

void release(char* data, [[maybe_unused]] std::size_t mapped)
{
#if defined(__unix__)
    if (mapped) {
        ::munmap(data, mapped);
        return;
    }
#endif
    delete[] data;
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
    // May raise capacity, and the raised value is what m_capacity records. On failure the buffer
    // still holds its old block unchanged.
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
    // Doubling keeps copying rare over many small appends: at capacity 100, size 101 asks for 200.
    if (size > m_capacity && !reserve(std::max(size, 2 * m_capacity)))
        return false;
    m_size = size;
    return true;
}

bool TextBuffer::append(std::string_view bytes)
{
    const std::size_t at = m_size;
    // `bytes` must not view this buffer: growing frees the old block before the copy below.
    if (!resize(at + bytes.size()))
        return false;
    // Skips memcpy when m_data may still be null.
    if (!bytes.empty())
        std::memcpy(m_data + at, bytes.data(), bytes.size());
    return true;
}

} // namespace qm
