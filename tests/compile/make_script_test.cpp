/*
 * Checks that ScriptMaker, which hands a script out in pieces, gives the same bytes and findings
 * as the separate steps of wrapping, safe forms, building and checking. One helper fills a
 * request, another runs those steps on its own copy of the text, and the first test compares both
 * results over targets, kinds, line ends and texts. A maker is used in a fixed order: refusal()
 * can be asked right after construction, then come prepare() and write(), and findings() and
 * fatal() are read last. The other tests cover the counts of changes and the requests that are
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/client_wrap.h"
#include "compile/make_script.h"
#include "compile/wrap.h"

namespace qm {
namespace {

// One line of text for each finding, so that two lists compare in a single EXPECT_EQ and a
// mismatch is readable. The word "fatal" matters too: the first test looks for it to know what
// maker.fatal() must return.
std::string describe(const std::vector<Finding>& findings)
{
    std::string out;
    for (const Finding& f : findings)
        out += std::to_string(f.line) + (f.kind == FindingKind::Fatal ? " fatal " : " warning ")
            + std::to_string(static_cast<int>(f.rule)) + ": " + f.message + "\n";
    return out;
}

// Eight lines a page and a width of 110 are settings a book is accepted with; the refusal test
// overwrites these two. Item and scroll fields are both filled whichever kind is asked for.
ScriptRequest requestFor(Target target, bool book, bool fix, LineEnds ends)
{
    ScriptRequest request;
    request.target = target;
    request.book = book;
    request.lineWidth = 110;
    request.page = PageSettings { 8, "Kniha_001", "Titul", "Autor" };
    request.item.itemdefLine = itemdefLineFor("Kniha_001");
    request.item.more1 = "Kniha_001";
    request.item.rowLines = { "WEIGHT=1" };
    request.scroll.number = "0042";
    request.fix = fix;
    request.ends = ends;
    return request;
}

/// The script the request asks for, made step by step as the creators made it before they shared a
/// way: wrap, safe forms, pagination or scroll script, check of the whole.
std::pair<std::string, std::string> madeStepByStep(const ScriptRequest& r, std::string text)
{
    const bool utf8 = r.book && bookEncoding(r.target) == TextEncoding::Utf8;
    // A scroll that is not measured for the client matches none of these branches and goes on
    // unwrapped.
    if (clientMeasured(r))
        text = wrapForClient(text, r.lineWidth, *ClientFont::builtIn());
    else if (r.book && utf8)
        wrapUtf8InPlace(text, r.lineWidth, TextWidthMeasurer());
    else if (r.book)
        wrapTextInPlace(text, r.lineWidth, TextWidthMeasurer());
    // Must follow the wrap: a break put before a "[" in mid-line makes it a leading bracket, which
    // only then needs its round form.
    if (r.fix)
        makeTextSafe(text, r.book ? "\r" : "\r\n", utf8);
    CheckOptions options = checkOptionsFor(r.target);
    options.clientFont = nullptr; // the wrap makes the client's pages; the maker checks the server's reading
    std::string script;
    if (r.book) {
        const std::string itemBlock = bookItemBlock(r.item, r.target);
        // A book gets its line ends while it is paginated, a scroll only once it is built, through
        // withLineEnds.
        script = strankovani(text, pageSettingsFor(r.target, r.page), itemBlock, nullptr, r.ends);
        options.own = bookSections(r.page, itemBlock);
    } else {
        // A copy, because the request is const and the script needs the text as the steps above
        // left it.
        ScrollFields fields = r.scroll;
        fields.text = text;
        script = withLineEnds(scrollScriptFor(fields, r.target), r.ends);
        options.own = scrollSections(fields);
    }
    return { script, describe(checkScript(script, options)) };
}

// Adds whole pieces until at least size bytes are reached, so a CR LF or a letter of several bytes
// is never cut: the 58-byte prose line asked for 3000 bytes gives 52 pieces, 3016 bytes. An empty
// piece with a size above zero would loop for ever.
std::string repeated(std::string_view piece, std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += piece;
    return text;
}

// Whatever the target, the kind of script, the line ends or the text (clean and paginated on its way
// out in many pieces; with "[" lines checked whole; with a word too long for the server, whose cut
// moves the text out of its buffer and adds a line the page count must know; with control bytes
// taken out), the script and its findings are those of the steps one by one.
TEST(ScriptMaker, SameScriptAndFindingsAsItsStepsOneByOne)
{
    const std::string prose = "Byl pozdni vecer, prvni maj. Vecerni maj, byl lasky cas.\r\n";
    // The explicit length of the control-byte literal carries it past the NUL inside, where a
    // plain const char* would end.
    const std::vector<std::pair<const char*, std::string>> texts = {
        { "clean, longer than a piece", repeated(prose, 700'000) },
        { "bracket lines", repeated(prose + "[poznamka] k textu\r\n  [eof]\r\n", 20'000) },
        { "a word too long", repeated(prose, 3000) + std::string(40'000, 'w') + " " + repeated(prose, 3000) },
        { "control bytes", repeated(prose + std::string("a\x01\x02 b\0c\r\n", 10), 20'000) },
        { "UTF-8 letters", repeated("P\xC5\x99\xC3\xAD\x62\xC4\x9Bh \xC5\xBEluťou\xC4\x8Dk\xC3\xBD.\r\n", 5000) },
    };
    // Seventy-two comparisons: two targets, two values of fix and two line ends, each with five
    // books and four scrolls.
    for (const Target target : { Target::Sphere055, Target::SphereX })
        for (const bool book : { true, false })
            for (const bool fix : { false, true })
                for (const LineEnds ends : { scriptLineEnds(target), LineEnds::CrLf })
                    for (const auto& [name, source] : texts) {
                        // Leaves out the 700,002-byte text alone; the next longest has 46,033
                        // bytes.
                        if (!book && source.size() > 100'000)
                            continue; // a scroll is one packet
                        const ScriptRequest request = requestFor(target, book, fix, ends);
                        const std::string where = std::string(name) + (book ? ", book" : ", scroll")
                            + (fix ? ", fix, " : ", ") + std::string(targetName(target));
                        const auto [script, findings] = madeStepByStep(request, source);

                        std::string text = source;
                        ScriptMaker maker(request, text);
                        ASSERT_EQ(maker.refusal(), ScriptRefusal::None) << where;
                        maker.prepare();
                        std::string made;
                        int pieces = 0;
                        maker.write([&](std::string_view piece) {
                            made += piece;
                            ++pieces;
                        });
                        ASSERT_EQ(made, script) << where;
                        EXPECT_EQ(describe(maker.findings()), findings) << where;
                        EXPECT_EQ(maker.fatal(), findings.find("fatal") != std::string::npos) << where;
                        // Asked of books only: a scroll over the packet limit is fatal for its
                        // size alone, which round brackets do not change.
                        if (book && fix) {
                            EXPECT_FALSE(maker.fatal()) << where;
                        }
                        if (source.size() > 600'000) {
                            EXPECT_GT(pieces, 1) << where << ": a clean book goes out as it is made";
                        }
                    }
}

TEST(ScriptMaker, FixSaysWhatItChanged)
{
    std::string text = "Uvod.\r\n[poznamka] a [dalsi]\r\nkonec\x01.";
    ScriptMaker maker(requestFor(Target::Sphere055, true, true, LineEnds::CrLf), text);
    maker.prepare();
    std::string made;
    maker.write([&](std::string_view piece) { made += piece; });
    // The "[" that leads the second line and the "]" that closes it count as one change. [dalsi]
    // stands in mid-line and stays square; the one byte removed is \x01.
    EXPECT_EQ(maker.changes().brackets, 1u);
    EXPECT_EQ(maker.changes().removed, 1u);
    EXPECT_NE(made.find("\r\n(poznamka) a [dalsi]\r\n"), std::string::npos);
    EXPECT_EQ(maker.own().book, "Kniha_001");
}

TEST(ScriptMaker, RefusesWhatCannotBeABook)
{
    struct Case {
        const char* name;
        Target target;
        bool book;
        std::int32_t lines, width;
        std::string text;
        ScriptRefusal refusal;
    };
    // The least text is three, and a SphereX book counts letters, not bytes: four bytes that make
    // two letters are refused, six that make three pass. Settings are judged before text, as the
    // third case shows by lacking both. The scroll has no text, lines or width and still passes,
    // so these limits do not touch it.
    const std::vector<Case> cases = {
        { "no lines per page", Target::Sphere055, true, 0, 110, "enough text", ScriptRefusal::SettingsNotSet },
        { "narrower than its lines", Target::Sphere055, true, 8, 7, "enough text", ScriptRefusal::SettingsNotSet },
        { "settings before text", Target::Sphere055, true, 0, 110, "", ScriptRefusal::SettingsNotSet },
        { "two bytes", Target::Sphere055, true, 8, 110, "\r\n", ScriptRefusal::NoText },
        { "three bytes", Target::Sphere055, true, 8, 110, "abc", ScriptRefusal::None },
        { "two UTF-8 letters of four bytes", Target::SphereX, true, 8, 110, "\xC5\x99\xC5\xBE", ScriptRefusal::NoText },
        { "three UTF-8 letters", Target::SphereX, true, 8, 110, "\xC5\x99\xC5\xBE\xC3\xA1", ScriptRefusal::None },
        { "an empty scroll", Target::Sphere055, false, 0, 0, "", ScriptRefusal::None },
    };
    for (const Case& c : cases) {
        ScriptRequest request = requestFor(c.target, c.book, false, LineEnds::CrLf);
        request.page.linesPerPage = c.lines;
        request.lineWidth = c.width;
        std::string text = c.text;
        EXPECT_EQ(ScriptMaker(request, text).refusal(), c.refusal) << c.name;
    }
}

} // namespace
} // namespace qm
