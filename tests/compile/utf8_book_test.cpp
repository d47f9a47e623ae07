#include <gtest/gtest.h>

#include <random>

#include "compile/book.h"
#include "compile/target.h"
#include "compile/wrap.h"
#include "server/server_check.h"
#include "server/server_reader.h"
#include "text/encoding.h"
#include "text/text_width.h"
#include "text/utf8.h"

namespace qm {
namespace {

const std::string kSep(63, '/');

TEST(UnicodeText, MeasuringTextHasOneByteACodePoint)
{
    // Ž is in Windows-1250, è has its best fit e, 中 and 😀 none (the default width), and the bytes
    // the wrap treats specially only stand for themselves.
    EXPECT_EQ(measuringText("Žè中&\t \r\n😀a"),
              "\x8E"
              "e\x01&\t \r\n\x01"
              "a");
    EXPECT_EQ(measuringText("\xFF"), "\x01");
    const TextWidthMeasurer m;
    EXPECT_EQ(m.measure(measuringText("ŽŽ")), m.measure("\x8E\x8E"));
    EXPECT_EQ(m.measure(measuringText("中")), 6); // the font's default glyph
}

// Every character measures as one, whatever its length in bytes: with 5 px a character and 50 px a
// line, ten characters fit.
TEST(SphereXBook, SmallBookByteForByte)
{
    std::string text = "Žluťoučký kůň úpěl 中文 ódy";
    wrapUtf8InPlace(text, 50, TextWidthMeasurer(uniformWidths(5)));
    EXPECT_EQ(text, "Žluťoučký\rkůň úpěl\r中文 ódy");

    ItemFields item;
    item.itemdefLine = "[ITEMDEF i_b_x]";
    item.more1 = "b_x";
    const std::string script
        = strankovani(text, pageSettingsFor(Target::SphereX, PageSettings { 2, "b_x", "Kůň", "Šárka" }),
                      bookItemBlock(item, Target::SphereX), nullptr, LineEnds::Lf);
    EXPECT_EQ(script,
              "[BOOK b_x]\nPAGES=2    \nTITLE=\"Kůň\"\nAUTHOR=Šárka\n\n"
              "[BOOK b_x 1]\nŽluťoučký\nkůň úpěl\n"
              "[BOOK b_x 2]\n中文 ódy\n"
              "[ITEMDEF i_b_x]\nID=i_book_lg\n\nCATEGORY=Knihy\nSUBSECTION=Numenor Knihy\n"
              "DESCRIPTION=Kralove Numeronu (orig)\n\nON=@Create\nMORE1=b_x\n\n"
                  + kSep + "\n" + kSep + "\n");
}

// The wrap of UTF-8 text breaks exactly where the Windows-1250 wrap breaks the same Czech text.
TEST(SphereXBook, CzechWrapsAsInWindows1250)
{
    const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy, a pak ještě jednou a znovu: "
                              "Příliš žluťoučký kůň úpěl ďábelské ódy.\r\nDruhý odstavec je tu také.";
    for (int width : { 30, 60, 110, 200 }) {
        std::string utf8 = czech;
        wrapUtf8InPlace(utf8, width, TextWidthMeasurer());
        EXPECT_EQ(utf8ToCp1250(utf8), wrapText(utf8ToCp1250(czech), width, TextWidthMeasurer())) << width;
    }
}

std::vector<std::string> linesOf(std::string_view wrapped)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        if (wrapped[i] == '\r' || wrapped[i] == '\n') {
            if (wrapped[i] == '\r' && i + 1 < wrapped.size() && wrapped[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += wrapped[i];
        }
    }
    return lines;
}

// Random texts of any Unicode characters (no "[", which the check answers for): the page lines the
// server sends, read as UTF-8, are the wrapped lines in order, a page holds at most its lines, and
// the script holds no CR.
TEST(SphereXBook, RandomUnicodeTextsKeepTheirLines)
{
    const std::vector<char32_t> pool = { 'a',    'b',    'Z',    '1',    '.',    ' ',    ' ',     ' ',     ' ',   '&',
                                         '\t',   0xA0,   0xE1,   0x10D,  0x159,  0x160,  0x16F,   0xE8,    0x142, 0x301,
                                         0x4E2D, 0x3042, 0x20AC, 0x201E, 0x2028, 0xFEFF, 0x1F600, 0x10348, '\n' };
    std::mt19937 random(20261216);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(3, 400)(random);
        for (int i = 0; i < length; ++i) {
            const char32_t ch = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
            if (ch == '\n')
                text += "\r\n";
            else
                appendUtf8(text, ch);
        }
        const int width = std::uniform_int_distribution<int>(20, 200)(random);
        const int linesPerPage = std::uniform_int_distribution<int>(1, 8)(random);
        std::string wrapped = text;
        wrapUtf8InPlace(wrapped, width, TextWidthMeasurer());
        ASSERT_EQ(wrapped.size(), text.size());

        const std::string script = strankovani(
            wrapped, pageSettingsFor(Target::SphereX, PageSettings { linesPerPage, "b_r", "Kůň 中", "Š." }),
            bookItemBlock(ItemFields {}, Target::SphereX), nullptr, LineEnds::Lf);
        ASSERT_EQ(script.find('\r'), std::string::npos) << text;

        const ServerReading reading = readAsServer(script);
        const std::vector<ServerBook> books = booksOf(reading);
        ASSERT_EQ(books.size(), 1u);
        std::vector<std::string> sent;
        ASSERT_EQ(books[0].pages.size(), books[0].pageCount()); // no page missing
        for (const ServerPage& page : books[0].pages) {
            const std::size_t before = sent.size();
            forEachBodyLine(script, page.section(), [&](const ServerLine& line) {
                EXPECT_TRUE(isValidUtf8(line.bytes));
                sent.emplace_back(line.bytes);
            });
            EXPECT_LE(sent.size() - before, static_cast<std::size_t>(linesPerPage));
        }
        const std::vector<std::string> expected = linesOf(wrapped);
        ASSERT_EQ(sent.size(), expected.size()) << text;
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i], expected[i]) << "line " << i << " of " << text;
        const auto findings = checkScript(script, checkOptionsFor(Target::SphereX));
        EXPECT_FALSE(hasFatal(findings));
        for (const Finding& f : findings)
            EXPECT_NE(f.rule, Rule::PageLines) << f.message;
    }
}

} // namespace
} // namespace qm
