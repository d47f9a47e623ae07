// operator new and delete for the whole test program, counting the bytes held: each block carries
// its size in front of it. Blocks of other alignments keep the library's own operators.
#include <atomic>
#include <cstdlib>
#include <new>

#include "heap_peak.h"

namespace {

// As wide as the strictest ordinary alignment, so the address after the header is aligned like
// malloc's own: with 16, a block at 0x1000 is handed out as 0x1010.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<std::size_t> g_held { 0 };
std::atomic<std::size_t> g_peak { 0 };
std::size_t g_mark = 0;

void* take(std::size_t size) noexcept
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t held = g_held.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one: held 300 against 200 stops on finding 350.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) { }
    return block + kHeader;
}

void give(void* p) noexcept
{
    if (!p)
        return;
    // Holds only for pointers that take returned, whose size sits kHeader bytes before them.
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    g_held.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

void* takeOrThrow(std::size_t size)
{
    if (void* p = take(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return takeOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return takeOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return take(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return take(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    give(p);
}
void operator delete[](void* p) noexcept
{
    give(p);
}
// The size argument is not needed: the header has the number that was counted.
void operator delete(void* p, std::size_t) noexcept
{
    give(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    give(p);
}

namespace qm::test {

void markHeapPeak()
{
    g_mark = g_held.load();
    g_peak.store(g_mark);
}

std::size_t heapPeakSinceMark()
{
    // Cannot wrap, since the peak starts at the mark and only rises: 1000 held at the mark, then
    // 1500, then 900 gives 500.
    return g_peak.load() - g_mark;
}

} // namespace qm::test
