#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "cli/common.h"

namespace qm::cli {

/// The one buffer a book run works in: the source is read into it, decoded, normalised, wrapped and
/// paginated from it, without another copy. A regular file is read into fresh memory of its size,
/// on huge pages where the system offers them (first touches of small pages are what a large text
/// costs most on this path); other input is taken over as readAll reads it.
class SourceBuffer {
public:
    SourceBuffer() = default;
    SourceBuffer(const SourceBuffer&) = delete;
    SourceBuffer& operator=(const SourceBuffer&) = delete;
    ~SourceBuffer();

    char* data() { return m_mapped ? m_mapped : m_bytes.data(); }
    std::size_t size() const { return m_size; }
    std::span<char> bytes() { return { data(), m_size }; }
    std::string_view view() { return { data(), m_size }; }

    /// Longer (the new bytes unset) or shorter; false when no memory is left.
    bool resize(std::size_t size);

    /// Reads `file` (a regular file from its start, as readAll does); false on a read error.
    bool read(std::FILE* file);

private:
    bool reserve(std::size_t capacity);

    char* m_mapped = nullptr; // the mapped memory, or nothing while m_bytes holds the text
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::string m_bytes;
};

/// decodeSource in place: the book's source as the editor would hold it (Windows-1250, CR LF
/// breaks), with diacritics stripped when `ascii`.
bool decodeBookSource(SourceBuffer& text, Encoding encoding, bool ascii);

} // namespace qm::cli
