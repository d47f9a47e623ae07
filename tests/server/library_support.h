/*
 * Gives a library test its own randomly named folder below the system's temporary one, which the
 * constructor creates, write fills and the destructor deletes with its contents.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// A temporary folder that a library test fills with script files and removes at its end.

namespace qm::test {

class LibraryFolder {
public:
    LibraryFolder()
    {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() / ("quillmark-library-" + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~LibraryFolder()
    {
        // With the error_code overload a file that can't be deleted doesn't throw out of the
        // destructor, which would end the test program.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    void write(const std::string& relative, std::string_view bytes) const
    {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed ASSERT returns from write alone, so the calling test runs on.
        ASSERT_TRUE(out.good()) << file;
    }

private:
    std::filesystem::path m_path;
};

} // namespace qm::test
