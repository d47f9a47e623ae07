// The font files of a game folder, found as the client finds them. Plain C++ (std::filesystem), so
// that the Windows build runs the same cases under Wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "store/client_font_folder.h"
#include "store/file_system.h"
#include "text/font_file_maker.h"
#include "text/messages.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

/// A Unicode font whose "A" advances `advance` pixels.
std::string fontWithA(int advance)
{
    // The stored width is one less than the advance asked for, as the reader is expected to count
    // one pixel more: fontWithA(9) stores 8 and advance(u'A') must give 9. The width is a signed
    // byte, so `advance` can be 128 at most.
    return test::makeUnicodeFontFile({ { u'A', 0, 0, static_cast<std::int8_t>(advance - 1), 12, {} } });
}

// The glyphs come from test::plainAsciiGlyph, so a test can ask the same function which width it
// should read back.
const std::string kAsciiFonts = test::makeAsciiFontsFile(10, test::plainAsciiGlyph);

class ClientFontFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random number in the name keeps runs that overlap out of each other's folder.
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("quillmark-fonts-" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // ASSERT_TRUE returns from this method only: a failed write marks the test as failed, but the
    // calling test goes on.
    void write(const std::string& name, const std::string& bytes) const
    {
        // Without the binary flag Windows would write each 0x0A byte of a font as two bytes.
        std::ofstream out(m_dir / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    // The path as a message is expected to show it; without a name, that of the folder itself.
    std::string shown(const std::string& name = {}) const
    {
        return files::displayPath(name.empty() ? m_dir : m_dir / name);
    }

    fs::path m_dir;
};

TEST_F(ClientFontFolder, FindsTheFontsAsTheClientDoes)
{
    // Each file gets its own advance for "A", so advanceOfA proves which file's bytes were loaded,
    // apart from the path that is reported.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string unicodeFile;
        int advanceOfA;
        std::string asciiFile;
    };
    const Case cases[] = {
        { "unifont1.mul before unifont.mul",
          { { "unifont.mul", fontWithA(5) }, { "unifont1.mul", fontWithA(9) }, { "fonts.mul", kAsciiFonts } },
          "unifont1.mul",
          9,
          "fonts.mul" },
        { "unifont.mul when unifont1.mul is missing",
          { { "unifont.mul", fontWithA(5) }, { "unifont2.mul", fontWithA(9) }, { "fonts.mul", kAsciiFonts } },
          "unifont.mul",
          5,
          "fonts.mul" },
        { "names in any case",
          { { "UNIFONT.MUL", fontWithA(5) }, { "UniFont1.Mul", fontWithA(9) }, { "FONTS.MUL", kAsciiFonts } },
          "UniFont1.Mul",
          9,
          "FONTS.MUL" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A file left from the case before would change the search: the first case's unifont1.mul
        // would win in the second, which needs it missing.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const auto& [name, bytes] : c.files)
            write(name, bytes);
        ClientFontFiles fonts;
        const Result r = readClientFonts(m_dir, fonts);
        ASSERT_TRUE(r) << r.message;
        // Paths compare by their spelling, so the third case passes only if the name comes back as
        // the folder holds it, UniFont1.Mul.
        EXPECT_EQ(fonts.unicodeFile, m_dir / c.unicodeFile);
        EXPECT_EQ(fonts.asciiFile, m_dir / c.asciiFile);
        ASSERT_TRUE(fonts.unicode && fonts.ascii);
        EXPECT_EQ(fonts.unicode->advance(u'A'), c.advanceOfA);
        EXPECT_TRUE(fonts.unicode->glyph(u'A'));
        ASSERT_TRUE(fonts.ascii->bookFont());
        // Glyphs are numbered from the space, 0x20, so 'A' (0x41) is glyph 33 of font 4.
        EXPECT_EQ(fonts.ascii->width(4, 'A'), test::plainAsciiGlyph(4, 'A' - 0x20).width);
    }
}

#if !defined(_WIN32)
// Where the system tells case apart, a folder may hold both spellings: the client's own wins.
TEST_F(ClientFontFolder, LowerCaseSpellingWinsOverOthers)
{
    // The lower-case file is neither the first nor the last one written, and only its font gives
    // 9.
    write("UNIFONT1.MUL", fontWithA(5));
    write("unifont1.mul", fontWithA(9));
    write("Unifont1.mul", fontWithA(7));
    write("fonts.mul", kAsciiFonts);
    ClientFontFiles fonts;
    ASSERT_TRUE(readClientFonts(m_dir, fonts));
    EXPECT_EQ(fonts.unicode->advance(u'A'), 9);
}
#endif

TEST_F(ClientFontFolder, MissingAndBrokenFilesAreNamed)
{
    struct Case {
        const char* what;
        // Runs only after the folder has been emptied, so building the table leaves nothing on the
        // disk.
        std::function<void()> make;
        fs::path folder;
        Failure failure;
        std::string expected;
    };
    const Case cases[] = {
        { "no such folder", [] {}, m_dir / "uo", Failure::Missing, message(Msg::FontFolderMissing, { shown("uo") }) },
        { "a file for the folder", [&] { write("uo", "x"); }, m_dir / "uo", Failure::Invalid,
          message(Msg::FontFolderNotFolder, { shown("uo") }) },
        { "no Unicode font", [&] { write("fonts.mul", kAsciiFonts); }, m_dir, Failure::Missing,
          message(Msg::FontUnicodeMissing, { shown() }) },
        { "no fonts.mul", [&] { write("unifont.mul", fontWithA(5)); }, m_dir, Failure::Missing,
          message(Msg::FontAsciiMissing, { shown() }) },
        { "a damaged unifont1.mul is not passed over",
          [&] {
              // These ten bytes are the "10" of the expected message. The good unifont.mul beside
              // them must not be used instead.
              write("unifont1.mul", "not a font");
              write("unifont.mul", fontWithA(5));
              write("fonts.mul", kAsciiFonts);
          },
          m_dir, Failure::Damaged, message(Msg::FontUnicodeTableCut, { shown("unifont1.mul"), "10", "262144" }) },
        { "a damaged fonts.mul",
          [&] {
              write("unifont1.mul", fontWithA(5));
              // One byte more than a whole file is enough to be refused. The capital F shows that
              // the message takes the name from the folder.
              write("Fonts.mul", kAsciiFonts + "!");
          },
          m_dir, Failure::Damaged, message(Msg::FontAsciiCut, { shown("Fonts.mul"), "10", "20" }) },
        { "a folder named unifont1.mul",
          [&] {
              fs::create_directory(m_dir / "unifont1.mul");
              write("fonts.mul", kAsciiFonts);
          },
          m_dir, Failure::Unreadable, message(Msg::FileIsFolder, { shown("unifont1.mul") }) },
        { "a file over the size limit",
          [&] {
              write("unifont1.mul", fontWithA(5));
              // Growing the file puts it one byte over the limit, while its start is still a good
              // font.
              fs::resize_file(m_dir / "unifont1.mul", kMaxFontFileBytes + 1);
              write("fonts.mul", kAsciiFonts);
          },
          m_dir, Failure::Damaged,
          message(Msg::FontFileTooLarge, { shown("unifont1.mul"), std::to_string(kMaxFontFileBytes) }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        c.make();
        // What was read before stays when a new read fails.
        ClientFontFiles fonts;
        const auto before = std::make_shared<const ClientFont>(std::vector<std::int8_t> { 1 });
        fonts.unicode = before;
        const Result r = readClientFonts(c.folder, fonts);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.message, c.expected);
        // Compares the pointers: the very same font object must still be there.
        EXPECT_EQ(fonts.unicode, before);
        // Holds also where fonts.mul itself is good, as in the case without a Unicode font: half a
        // result is not handed out.
        EXPECT_FALSE(fonts.ascii);
    }
}

} // namespace
} // namespace qm
