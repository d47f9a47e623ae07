/*
 * Holds the system-independent side of the file layer: message and outcome helpers, thin forwards
 * to the per-system readers and writer, moving of locks, and a check for device names. It also
 * keeps the test limit on writes: failWritesAfter sets a budget, writeAllowance cuts or refuses a
 * write by it, and countWritten takes off what was really written.
 */
#include "file_system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "file_system_shared.h"
#include "text/ascii.h"

// The file layer's code that is the same on every system; each system's own calls are in its half.

namespace qm::files {

namespace {

// The write seam: bytes left before writes fail (negative: no limit) and the errno they fail with.
std::atomic<long long> g_writeBudget { -1 };
std::atomic<int> g_writeError { ENOSPC };

} // namespace

namespace shared {

std::string about(Msg id, const std::filesystem::path& path)
{
    return message(id, { displayPath(path) });
}

std::string about(Msg id, const std::filesystem::path& path, const std::filesystem::path& other)
{
    return message(id, { displayPath(path), displayPath(other) });
}

Outcome fail(Problem problem, int error, std::string message)
{
    return Outcome { problem, error, std::move(message) };
}

std::optional<std::size_t> writeAllowance(std::size_t size, int& error)
{
    const long long budget = g_writeBudget.load();
    if (budget < 0)
        return size;
    if (budget == 0) {
        error = g_writeError.load();
        return std::nullopt;
    }
    // A write may be cut short here: with 10 bytes left, a request for 4096 is allowed 10, and the
    // next one fails once those are counted.
    return std::min<std::size_t>(size, static_cast<std::size_t>(budget));
}

void countWritten(std::size_t bytes)
{
    if (g_writeBudget.load() >= 0)
        g_writeBudget -= static_cast<long long>(bytes);
}

std::string temporarySuffix(unsigned long long process, unsigned long long clock)
{
    static std::atomic<unsigned> counter { 0 };
    // The counter keeps names apart when one process asks twice at the same clock value. The mask
    // leaves 48 bits, which are the 12 hex digits after the dot.
    const unsigned long long salt = (process << 32) ^ clock ^ (counter++ * 0x9E3779B97F4A7C15ull);
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, ".%012llx", salt & 0xFFFFFFFFFFFFull);
    return suffix;
}

} // namespace shared

Outcome readRegularFile(const std::filesystem::path& path, std::string& out)
{
    return shared::readRegularStart(path, std::string::npos, out);
}

Outcome readFileStart(const std::filesystem::path& path, std::size_t size, std::string& out)
{
    return shared::readRegularStart(path, size, out);
}

Outcome replaceFile(const std::filesystem::path& path, std::string_view bytes)
{
    return replaceFile(path, [bytes](const PieceWriter& write) { write(bytes); });
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
    , m_path(std::move(other.m_path))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        unlock();
        m_handle = std::exchange(other.m_handle, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

FileLock::~FileLock()
{
    unlock();
}

namespace testing {
void failWritesAfter(long long bytes, int error)
{
    // The error is set before the budget, so a write that meets the new limit finds the matching
    // error.
    g_writeError = error;
    g_writeBudget = bytes < 0 ? -1 : bytes;
}
} // namespace testing

bool isWindowsDeviceName(std::string_view name)
{
    // Cut at the first dot, so nul.tar.gz is tested as NUL; without a dot the whole name is taken.
    const std::string stem = asciiUpper(name.substr(0, name.find('.')));
    for (const char* device : { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" }) {
        if (stem == device)
            return true;
    }
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

} // namespace qm::files
