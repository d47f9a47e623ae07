#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/book_encoding.h"

namespace qm {
namespace {

struct EncodingCase {
    const char* name;
    std::string script;
    std::optional<TextEncoding> books;
};

// Only the lines the server keeps in a book count: a header, another section, a lost line or
// whatever follows [eof] tells nothing, and one book line that is not UTF-8 settles it.
TEST(BookTextEncoding, OnlyTheBooksLinesCount)
{
    const std::string utf8 = "K\xC5\xAF\xC5\x88"; // Kůň
    const std::string cp1250 = "K\xF9\xF2";       // Kůň in Windows-1250
    const std::vector<EncodingCase> cases = {
        { "no books", "[ITEMDEF i]\r\n" + utf8 + "\r\n", std::nullopt },
        { "plain ASCII books", "[BOOK b]\r\nPAGES=1\r\n[BOOK b 1]\r\nabc\r\n", std::nullopt },
        { "UTF-8 page", "[BOOK b 1]\r\n" + utf8 + "\r\n", TextEncoding::Utf8 },
        { "Windows-1250 page", "[BOOK b 1]\r\n" + cp1250 + "\r\n", TextEncoding::Windows1250 },
        { "one bad line among UTF-8 ones",
          "[BOOK b 1]\r\n" + utf8 + "\r\n[BOOK b 2]\r\n" + cp1250 + "\r\n[BOOK b 3]\r\n" + utf8 + "\r\n",
          TextEncoding::Windows1250 },
        { "Windows-1250 outside the books", "[ITEMDEF i]\r\n" + cp1250 + "\r\n[BOOK b 1]\r\n" + utf8 + "\r\n",
          TextEncoding::Utf8 },
        { "a header's own bytes", "[BOOK " + cp1250 + "]\r\nabc\r\n", std::nullopt },
        { "a lost line", "[BOOK b 1]\r\nabc\r\n  [" + cp1250 + "\r\n", std::nullopt },
        { "after the end of the file", "[BOOK b 1]\r\n" + utf8 + "\r\n[eof]\r\n[BOOK c 1]\r\n" + cp1250 + "\r\n",
          TextEncoding::Utf8 },
        { "lower-case section name", "[book b 1]\n" + cp1250 + "\n", TextEncoding::Windows1250 },
        { "a UTF-8 mark before the first section", "\xEF\xBB\xBF[BOOK b 1]\n" + utf8 + "\n", TextEncoding::Utf8 },
    };
    for (const EncodingCase& c : cases)
        EXPECT_EQ(bookTextEncodingOf(c.script), c.books) << c.name;
}

} // namespace
} // namespace qm
