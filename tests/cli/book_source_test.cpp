#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <random>

#include "cli/cli.h"
#include "cli/common.h"
#include "compile/book.h"
#include "compile/wrap.h"
#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/text_buffer.h"
#include "text/utf8.h"

namespace qm {
namespace {

/// The source as the editor holds it, made by whole-text conversions; the line break that ends the
/// file's last line is no line of the text.
std::string wholeTextSource(std::string bytes, std::optional<TextEncoding> encoding)
{
    std::string text = NormalizeLineBreaks(bytes);
    if (encoding != TextEncoding::Windows1250) {
        std::string_view body(bytes);
        if (body.starts_with("\xEF\xBB\xBF"))
            body.remove_prefix(3);
        const std::optional<std::string> converted
            = encoding == TextEncoding::Utf8 ? utf8ToCp1250(body) : strictUtf8ToCp1250(body);
        if (converted)
            text = NormalizeLineBreaks(*converted);
    }
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    return text;
}

/// The book as the plain library calls make it from a copy of the whole text: what the command
/// line, which reads the text into one buffer and makes the book there, must give byte for byte.
std::string expectedBook(const std::string& bytes, std::optional<TextEncoding> encoding, int width, int lines)
{
    const std::string wrapped = wrapText(wholeTextSource(bytes, encoding), width, TextWidthMeasurer());
    ItemFields item;
    item.itemdefLine = itemdefLineFor("Kniha_001_kestrin");
    item.more1 = "Kniha_001_kestrin";
    return strankovani(wrapped, PageSettings { lines, "Kniha_001_kestrin", "Bezejmeny", "Bezejmeny" }, zahlavi(item),
                       nullptr, LineEnds::CrLf);
}

/// Text of `size` bytes or more from pieces chosen at random: multi-byte letters fall on every offset,
/// so some straddle the points where long texts are converted piece by piece.
std::string randomText(std::size_t size, std::initializer_list<const char*> pieces, unsigned seed)
{
    const std::vector<const char*> choice(pieces);
    std::mt19937 rng(seed);
    std::string text;
    while (text.size() < size)
        text += choice[rng() % choice.size()];
    return text;
}

struct SourceCase {
    const char* name;
    std::string bytes;
    std::optional<TextEncoding> encoding; ///< nothing: automatic
    const char* option;
};

class BookSource : public ::testing::TestWithParam<SourceCase> { };

TEST_P(BookSource, FileAndStandardInputGiveTheWholeTextBook)
{
    const SourceCase& c = GetParam();
    QTemporaryDir folder;
    const std::string path = (folder.path() + "/source.txt").toStdString();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
    std::fclose(file);

    const std::string expected = expectedBook(c.bytes, c.encoding, 110, 8);
    for (const bool fromFile : { true, false }) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        std::vector<std::string> args = { "book", "--input-encoding", c.option, "--lines", "8" };
        if (fromFile)
            args.push_back(path);
        ASSERT_EQ(runCli(args, in, out, err), kExitOk);
        std::fclose(in);
        std::fclose(err);
        std::string script(static_cast<std::size_t>(std::ftell(out)), '\0');
        std::rewind(out);
        script.resize(std::fread(script.data(), 1, script.size(), out));
        std::fclose(out);
        EXPECT_TRUE(script == expected) << c.name << (fromFile ? " from the file" : " from standard input");
    }
}

const char* const kCzech[] = { "p\xC5\x99\xC3\xAD"
                               "b\xC4\x9B"
                               "h ",
                               "\xE2\x80\x9E"
                               "a\xE2\x80\x9C ",
                               "\xF0\x9F\x98\x80 ",
                               "kniha ",
                               "a\r\n",
                               "b\n",
                               "c\r",
                               " \n",
                               "\t&x " };

INSTANTIATE_TEST_SUITE_P(
    Cases, BookSource,
    ::testing::Values(
        // Over a megabyte: several pieces, line ends of every kind, a space before a lone LF.
        SourceCase { "Utf8MixedLineEnds",
                     randomText(1200000,
                                { kCzech[0], kCzech[1], kCzech[2], kCzech[3], kCzech[4], kCzech[5], kCzech[6],
                                  kCzech[7], kCzech[8] },
                                1),
                     TextEncoding::Utf8, "utf-8" },
        SourceCase { "AutomaticWithBom",
                     "\xEF\xBB\xBF" + randomText(700000, { kCzech[0], kCzech[3], kCzech[5], kCzech[6] }, 2),
                     std::nullopt, "auto" },
        // Malformed late in the text: automatic reading takes all of it as Windows-1250.
        SourceCase { "AutomaticMalformed",
                     randomText(700000, { kCzech[0], kCzech[4], kCzech[5] }, 3) + "\xC3(" + "konec\n", std::nullopt,
                     "auto" },
        SourceCase { "Windows1250LoneEnds",
                     randomText(600000,
                                { "\xE8"
                                  "ert ",
                                  "a\r", "b\n", "c\r\n", " \n" },
                                4),
                     TextEncoding::Windows1250, "windows-1250" },
        SourceCase { "OnlyLineFeeds", std::string(300000, '\n'), TextEncoding::Windows1250, "windows-1250" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qm
