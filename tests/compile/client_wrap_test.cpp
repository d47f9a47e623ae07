/*
 * Checks that books wrapped by pixel width for the game client come out as the client then lays
 * them out. Tables pin the wrap rule and the insertion of breaks. The property test sends random
 * prose through ScriptMaker (refusal, prepare, then write), reads the script back as the server
 * would, lays it out as the client would, and expects nothing joined, changed, lost or
 * overflowing. Further tests cover refused sizes, the encoding finding and growth inside the
 * caller's buffer. The wrap cases and the client layout share one built-in font, so both measure
 * alike.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compile/client_wrap.h"
#include "compile/make_script.h"
#include "server/book_pages.h"
#include "server/client_check.h"
#include "server/client_layout.h"
#include "text/utf8.h"

namespace qm {
namespace {

const ClientFont& font()
{
    return *ClientFont::builtIn();
}

struct WrapCase {
    // Becomes the test's name through the lambda at the end of the suite, so it has to be unique
    // and made of letters, digits or underscores.
    const char* name;
    const char* text;
    int width;
    // A break at a space replaces that space and keeps the length; a split inside a word adds a
    // CR.
    const char* wrapped;
};

class ClientWrapCases : public ::testing::TestWithParam<WrapCase> { };

// At 26 px two words of "!!! !!! !!!" take 9 + 8 + 9 = 26, so the second space turns into the CR.
// At 25 px "%%%%%" has no space to give up: two letters make 20 and a third 30, so a CR is added
// after the second and the fourth.
TEST_P(ClientWrapCases, BreaksWhereTheClientKeepsTheLine)
{
    EXPECT_EQ(wrapForClient(GetParam().text, GetParam().width, font()), GetParam().wrapped);
}

// "!" 3 px, "%" 10 px, a space 8 px.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClientWrapCases,
    ::testing::Values(WrapCase { "FitsExactly", "!!! !!!", 26, "!!! !!!" },
                      WrapCase { "LastSpaceBreaks", "!!! !!! !!!", 26, "!!! !!!\r!!!" },
                      WrapCase { "SpacePastTheWidthBreaks", "!!!!!!!! !!", 24, "!!!!!!!!\r!!" },
                      // Blanks after the word stay on the line they fitted on; the one past it breaks.
                      WrapCase { "TrailingBlanksStay", "!!   !!", 30, "!!  \r!!" },
                      WrapCase { "WordWiderThanTheLine", "%%%%%", 25, "%%\r%%\r%" },
                      WrapCase { "LongWordAfterAShortOne", "! %%%%%", 25, "!\r%%\r%%\r%" },
                      // Leading blanks are no place to break: the word after them is split instead.
                      WrapCase { "IndentedLongWord", "  %%%%", 30, "  %\r%%%" },
                      // Tabs and letters without a glyph take no room; the text's own breaks reset the line.
                      WrapCase { "NoRoom", "!\t!\xC2\xA0!\xF0\x9F\x99\x82!", 12, "!\t!\xC2\xA0!\xF0\x9F\x99\x82!" },
                      WrapCase { "OwnBreaks", "!!!\r\n!!! !!!", 20, "!!!\r\n!!!\r!!!" }),
    [](const auto& info) { return std::string(info.param.name); });

// A split is an offset into the old text, and the CR goes in front of the byte there: 0 opens the
// text, 2 falls before "c", 6 is the end. The string is lengthened by one byte per split
// beforehand because the breaks go in without a second buffer; 6 bytes and 3 splits give the
// returned length 9.
TEST(ClientWrap, InsertsSplitsInPlace)
{
    std::string text = "abcdef";
    const std::vector<std::size_t> splits { 0, 2, 6 };
    text.resize(text.size() + splits.size());
    EXPECT_EQ(insertBreaks(text, 6, splits), 9u);
    EXPECT_EQ(text, "\rab\rcdef\r");
}

/// Random prose: long words, wide letters, letters without a glyph, marks that advance -1, every
/// blank kind, empty lines and indented ones.
std::string randomProse(std::mt19937& random, bool utf8)
{
    static const std::vector<std::string> letters { "a", "e", "i", "l", "m", "W", "M", "!", ";", "/", "\xC3\xAD" };
    static const std::vector<std::string> wide { "\xD0\xA8",     "\xD0\xB6",         "\xCE\xA9",
                                                 "\xE4\xBD\xA0", "\xF0\x9F\x99\x82", "\xE0\xB8\xB5",
                                                 "\xC2\xA0",     "\xE3\x80\x80",     "\xE2\x80\x83" };
    static const std::vector<std::string> blanks { " ", " ", " ", " ", "  ", "\t", "\r\n", "\r\n\r\n", "\r\n   " };
    std::string text;
    const int words = std::uniform_int_distribution<int>(3, 400)(random);
    for (int w = 0; w < words; ++w) {
        // One word in ten gets 20 to 90 letters, to force splits inside a word.
        const int length = std::uniform_int_distribution<int>(0, 9)(random) == 0
            ? std::uniform_int_distribution<int>(20, 90)(random)
            : std::uniform_int_distribution<int>(1, 9)(random);
        for (int k = 0; k < length; ++k) {
            const bool other = utf8 && std::uniform_int_distribution<int>(0, 7)(random) == 0;
            const auto& from = other ? wide : letters;
            const std::string& letter = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
            // Without UTF-8 only `letters` is drawn from, and its one two-byte entry becomes a
            // single byte, so the text holds no UTF-8 sequence.
            text += utf8 || letter.size() == 1 ? letter : std::string("\xED"); // the Windows-1250 "í"
        }
        text += blanks[std::uniform_int_distribution<std::size_t>(0, blanks.size() - 1)(random)];
    }
    return text;
}

/// The script's first book, as the client lays it out.
ClientBook shownByClient(const std::string& script)
{
    const ServerReading reading = readAsServer(script);
    const std::vector<ServerBook> books = booksOf(reading);
    EXPECT_EQ(books.size(), 1u);
    return layOutBook(pageLinesOf(bookPagesFrom(script, books.front(), PreviewOptions {})), font());
}

TEST(ClientWrap, EveryPageWrittenIsThePageTheClientShows)
{
    std::mt19937 random(20261218);
    for (int run = 0; run < 600; ++run) {
        ScriptRequest request;
        request.target = run % 3 == 2 ? Target::Sphere055 : Target::SphereX;
        request.clientMeasure = true;
        // The first 20 runs walk down from the widest line one pixel at a time, so the upper limit
        // is covered whatever the random widths turn out to be.
        request.lineWidth = run < 20 ? kClientWidestLine - run : std::uniform_int_distribution<int>(9, 147)(random);
        request.page.linesPerPage = std::uniform_int_distribution<int>(1, 8)(random);
        request.page.scriptName = "b";
        request.fix = run % 2 == 0;
        request.ends = scriptLineEnds(request.target);
        std::string text = randomProse(random, request.target == Target::SphereX);
        if (request.fix && run % 4 == 0)
            text = "[Editor] " + text;
        ScriptMaker maker(request, text);
        ASSERT_EQ(maker.refusal(), ScriptRefusal::None);
        maker.prepare();
        std::string script;
        maker.write([&](std::string_view piece) { script += piece; });

        const ClientBook shown = shownByClient(script);
        SCOPED_TRACE("run " + std::to_string(run) + ", width " + std::to_string(request.lineWidth) + ", lines "
                     + std::to_string(request.page.linesPerPage));
        // The message is evaluated only when the check fails, that is when the list has an
        // element, so front() is not called on an empty one. The next check relies on the same.
        EXPECT_TRUE(shown.joins.empty()) << shown.joins.front().seen;
        EXPECT_TRUE(shown.changedPages.empty()) << "page " << shown.changedPages.front();
        EXPECT_EQ(shown.lostLines, 0u) << shown.firstLostText;
        EXPECT_EQ(shown.overflowLines, 0u) << shown.firstOverflowText;
        // The checks above do not end the test, so this stops at the first failing run instead of
        // reporting up to 600.
        if (HasFailure())
            break;
    }
}

TEST(ClientWrap, RefusesWhatTheClientCannotShow)
{
    std::string text = "Once upon a time.";
    ScriptRequest request;
    request.target = Target::SphereX;
    request.lineWidth = kClientWidestLine + 1;
    EXPECT_EQ(ScriptMaker(request, text).refusal(), ScriptRefusal::TooWide);
    request.lineWidth = kClientWidestLine;
    request.page.linesPerPage = 9;
    EXPECT_EQ(ScriptMaker(request, text).refusal(), ScriptRefusal::TooManyLines);
    // The default target keeps its own measure unless asked.
    request.target = Target::Sphere055;
    // linesPerPage is still 9 here, so None shows that neither limit applies to this target by
    // default. With clientMeasure on, both are exceeded and the width is the one reported.
    request.lineWidth = 200;
    EXPECT_EQ(ScriptMaker(request, text).refusal(), ScriptRefusal::None);
    request.clientMeasure = true;
    EXPECT_EQ(ScriptMaker(request, text).refusal(), ScriptRefusal::TooWide);
}

TEST(ClientWrap, AWindows1250BookMeasuredForTodaysClientIsToldOnce)
{
    for (const char* text : { "Kapitola prvn\xED a druh\xE1", "Kapitola prvni" }) {
        std::string source = text;
        ScriptRequest request;
        request.clientMeasure = true;
        request.lineWidth = kClientWidestLine;
        request.page.scriptName = "b";
        ScriptMaker maker(request, source);
        maker.prepare();
        maker.write([](std::string_view) {});
        const std::vector<Finding> findings = maker.findings();
        const auto told = std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.rule == Rule::ClientEncoding; });
        EXPECT_EQ(told, std::string_view(text).ends_with("i") ? 0 : 1) << text;
        EXPECT_EQ(maker.findings().size(), findings.size()); // asked again, said once
    }
}

TEST(ClientWrap, SplitsGrowIntoTheRoomBehindTheText)
{
    std::string buffer = std::string(300, '%') + std::string(100, '\0');
    ScriptRequest request;
    request.target = Target::SphereX;
    request.lineWidth = kClientWidestLine;
    request.page.scriptName = "b";
    // The span marks the 300 bytes of text; the last argument is the whole buffer of 400, which
    // leaves 100 bytes for breaks.
    ScriptMaker maker(request, std::span<char>(buffer.data(), 300), buffer.size());
    maker.prepare();
    std::string script;
    maker.write([&](std::string_view piece) { script += piece; });
    // 14 "%" a line at 147 px: 21 full lines and one of 6, all in the buffer the text came in.
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 321, '\r'), 21);
    EXPECT_TRUE(shownByClient(script).changedPages.empty());
}

} // namespace
} // namespace qm
