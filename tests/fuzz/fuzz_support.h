#pragma once

// Shared by the fuzz targets: a reader over the fuzzer's bytes, and a check that stops the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qm::fuzz {

/// Takes small numbers from the front of the input; what is left is the text.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size)
    {
    }
    std::uint8_t take()
    {
        if (m_rest.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }
    std::int16_t take16() { return static_cast<std::int16_t>(take() | take() << 8); }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

/// A broken consistency rule is a finding: say which and abort, so the fuzzer keeps the input.
inline void check(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "consistency rule broken: %s\n", rule);
        std::abort();
    }
}

} // namespace qm::fuzz
