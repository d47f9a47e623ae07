#include <gtest/gtest.h>

#include "compile/book.h"
#include "compile/target.h"
#include "server/server_check.h"
#include "text/line_ends.h"

namespace qm {
namespace {

const std::string kSep(63, '/');

ItemFields demoFields()
{
    ItemFields f;
    f.itemdefLine = "[ITEMDEF i_b_demo]";
    f.more1 = "b_demo";
    return f;
}

// The worked example of the pagination (a page closed by the CR of a CR LF included), written for
// today's server: LF line ends, page sections one after the other, no empty line before the item.
TEST(SphereXBook, WorkedExampleByteForByte)
{
    const std::string wrapped = "Line 1\rLine 2\r\nLine 3\rLine 4\rLine 5";
    const PageSettings page = pageSettingsFor(Target::SphereX, PageSettings { 2, "b_demo", "Demo", "Anon" });
    const std::string script
        = strankovani(wrapped, page, bookItemBlock(demoFields(), Target::SphereX), nullptr, LineEnds::Lf);
    EXPECT_EQ(script,
              "[BOOK b_demo]\nPAGES=3    \nTITLE=\"Demo\"\nAUTHOR=Anon\n\n"
              "[BOOK b_demo 1]\nLine 1\nLine 2\n"
              "[BOOK b_demo 2]\nLine 3\nLine 4\n"
              "[BOOK b_demo 3]\nLine 5\n"
              "[ITEMDEF i_b_demo]\nID=i_book_lg\n\nCATEGORY=Knihy\nSUBSECTION=Numenor Knihy\n"
              "DESCRIPTION=Kralove Numeronu (orig)\n\nON=@Create\nMORE1=b_demo\n\n"
                  + kSep + "\n" + kSep + "\n");
}

// The server trims an unquoted key value at both ends; an author that begins or ends with a blank
// byte (0xA0 ends a UTF-8 "à") goes in quotes, which keep it. Other authors are written as before.
TEST(SphereXBook, AuthorKeepsItsLastCharacter)
{
    struct Case {
        Target target;
        const char* author;
        const char* line;
    };
    for (const Case& c :
         { Case { Target::SphereX, "N\xC3\xA0", "AUTHOR=\"N\xC3\xA0\"" },
           Case { Target::SphereX, "Anon", "AUTHOR=Anon" }, Case { Target::Sphere055, "Anon ", "AUTHOR=\"Anon \"" },
           Case { Target::Sphere055, " x", "AUTHOR=\" x\"" },
           Case { Target::Sphere055, "K\xF9\xF2", "AUTHOR=K\xF9\xF2" } }) {
        const PageSettings page = pageSettingsFor(c.target, PageSettings { 2, "b", "T", c.author });
        const std::string script = strankovani("x", page, "", nullptr, LineEnds::Lf);
        EXPECT_NE(script.find(std::string("\n") + c.line + "\n"), std::string::npos) << script;
        CheckOptions options = checkOptionsFor(c.target);
        EXPECT_TRUE(checkScript(script, options).empty()) << c.author;
    }
}

TEST(SphereXScroll, NoBlankLineOfItsOwn)
{
    ScrollFields s;
    s.number = "0007";
    s.text = "a\r\n\r\nb\r\n\r\n";
    const std::string script = scrollScriptFor(s, Target::SphereX);
    EXPECT_EQ(script.substr(0, script.find("id=")), "[SCROLL SCROLL_0007]\ra\r\n\r\nb\r[ITEMDEF i_pergamen_0007]\r");
}

TEST(SphereXBook, DoubleClickLineAndRows)
{
    ItemFields f = demoFields();
    f.userDclick = true;
    f.rowLines = { "abc=xyz" };
    const std::string block = bookItemBlock(f, Target::SphereX);
    EXPECT_NE(block.find("MORE1=b_demo\r\rON=@DClick\rabc=xyz\r" + kSep), std::string::npos);
    EXPECT_EQ(block.find("userDCLICK"), std::string::npos);
}

// The default target is exactly what it always was.
TEST(Sphere055, SameAsBefore)
{
    ItemFields f = demoFields();
    f.userDclick = true;
    EXPECT_EQ(bookItemBlock(f, Target::Sphere055), zahlavi(f));
    ScrollFields s;
    s.text = "a\r\nb";
    s.rowLines = { "k=v" };
    EXPECT_EQ(scrollScriptFor(s, Target::Sphere055), scrollScript(s));
    EXPECT_TRUE(pageSettingsFor(Target::Sphere055, {}).blankLineBetweenPages);
    EXPECT_EQ(scriptLineEnds(Target::Sphere055), LineEnds::CrLf);
    EXPECT_FALSE(checkOptionsFor(Target::Sphere055).bookUtf8);
}

TEST(SphereXScroll, TriggerLinesAndLayout)
{
    ScrollFields s;
    s.number = "0042";
    s.text = "Text\r\nmore";
    s.rowLines = { "WEIGHT=1" };
    EXPECT_EQ(withLineEnds(scrollScriptFor(s, Target::SphereX), LineEnds::Lf),
              "[SCROLL SCROLL_0042]\nText\nmore\n[ITEMDEF i_pergamen_0042]\nid=i_scroll_blank\n"
              "type=t_normal\n\nCATEGORY=Knihy\nSUBSECTION=Gondorske svitky\nDESCRIPTION=nic..\n\n"
              "ON=@DClick\nSRC.SCROLL scroll_0042\nWEIGHT=1\nRETURN 1\n"
                  + kSep + "\n" + kSep + "\n");
}

TEST(Target, Names)
{
    EXPECT_EQ(targetFromName("sphere-x"), Target::SphereX);
    EXPECT_EQ(targetFromName("sphere-055"), Target::Sphere055);
    EXPECT_FALSE(targetFromName("Sphere-X"));
    EXPECT_FALSE(targetFromName(""));
    EXPECT_EQ(targetName(Target::SphereX), "sphere-x");
}

struct LineEndCase {
    const char* in;
    const char* lf;
    const char* crlf;
};

TEST(LineEndWriter, LfForEveryKindOfLineEnd)
{
    const LineEndCase cases[] = {
        { "a\rb", "a\nb", "a\r\nb" },
        { "a\r\nb", "a\nb", "a\r\nb" },
        { "a\nb", "a\nb", "a\r\nb" },
        { "\r\r\n\n\r", "\n\n\n\n", "\r\n\r\n\r\n\r\n" },
        { "", "", "" },
    };
    for (const LineEndCase& c : cases) {
        EXPECT_EQ(withLineEnds(c.in, LineEnds::Lf), c.lf) << c.in;
        EXPECT_EQ(withLineEnds(c.in, LineEnds::CrLf), c.crlf) << c.in;
    }
    // A pair split between two pieces is still one line end.
    std::string out;
    LineEndWriter writer(out, LineEnds::Lf);
    writer.append("a\r");
    writer.append("\nb\r");
    writer.appendLineEnd('\n');
    EXPECT_EQ(out, "a\nb\n");
}

TEST(SphereXCheck, TitleEndingInATrimmedUtf8Byte)
{
    // "Š" is C5 A0 in UTF-8; the server trims the A0 of an unquoted value, not inside quotes.
    const std::string script = "[BOOK b]\nPAGES=1     \nTITLE=\"Kůň Š\"\nAUTHOR=Šárka Š\n\n[BOOK b 1]\nx\n";
    const auto findings = checkScript(script, checkOptionsFor(Target::SphereX));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].rule, Rule::TrimmedValue);
    EXPECT_EQ(findings[0].line, 4u);
    EXPECT_NE(findings[0].message.find("„Š“"), std::string::npos) << findings[0].message;
    // Eight lines a page pass with no empty line between sections; the same page before an empty line
    // is nine lines as the server sends it.
    const std::string eight = "[BOOK b 1]\n1\n2\n3\n4\n5\n6\n7\n8\n";
    EXPECT_TRUE(checkScript(eight + "[BOOK b 2]\nx\n", checkOptionsFor(Target::SphereX)).empty());
    EXPECT_EQ(checkScript(eight + "\n[BOOK b 2]\nx\n", checkOptionsFor(Target::SphereX)).size(), 1u);
}

} // namespace
} // namespace qm
