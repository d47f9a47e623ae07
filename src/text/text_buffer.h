#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace qm {

/// The memory a whole text is read into and then changed in place: taken straight from the system,
/// on huge pages where the system offers them, and never zero-filled. On a text of megabytes the
/// first touch of every small page costs more than the work done on it.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer();

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    std::string_view view() const { return { m_data, m_size }; }
    std::span<char> span() { return { m_data, m_size }; }

    /// Room for `capacity` bytes in all, the bytes held kept; false when no memory is left.
    bool reserve(std::size_t capacity);
    /// Longer (the new bytes unset) or shorter; false when no memory is left.
    bool resize(std::size_t size);
    /// Appends `bytes`; false when no memory is left.
    bool append(std::string_view bytes);

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_mapped = 0; ///< length of the mapping behind m_data (0: from new[])
};

} // namespace qm
