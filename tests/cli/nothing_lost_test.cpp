// Nothing a user wrote is lost without a word, and no word is wrong: each row is a run that once lost
// text silently, wrote a file the server cannot take, quoted a line wrongly, warned of a loss that
// does not happen, or held far more memory than the script it refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli_support.h"
#include "heap_peak.h"

namespace qm {
namespace {

// One run and what it has to say. The words are pieces searched for in the output, so a row can
// pin down a number or a position without quoting the whole message.
struct LossCase {
    // Becomes part of the GoogleTest name, so it takes letters and digits only, and no two rows
    // may share one.
    std::string name;
    /// "{dir}" stands for a temporary folder; with "{file}" the input is that file's bytes, else
    /// standard input.
    std::vector<std::string> args;
    std::string input;
    Language language = Language::Czech;
    int status = 0;
    std::vector<std::string> said; ///< each on standard error (`check`: standard output)
    // Searched for as written: unlike in said, "{dir}" is not replaced here.
    std::vector<std::string> notSaid;
    // For "check" a false value is not tested, since its report goes to standard output.
    bool writes = true; ///< a script reaches standard output or the --output file
    /// The most heap the run may hold above what it began with, as a share of the input (0: not measured).
    double heapPerInputByte = 0;
};

// GoogleTest finds this by the argument's type when it prints a parameter; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

/// A book text whose pages would hold lines the server reads as section headers.
std::string bracketLines(std::size_t bytes)
{
    // Whole pairs of lines are added, so the result may run a little past the size asked for.
    std::string text;
    while (text.size() < bytes)
        text += "Byl jednou jeden brk, který psal knihy.\n[poznámka pod čarou]\n";
    return text;
}

std::string lines(std::size_t count, std::string_view line)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text.append(line).push_back('\n');
    return text;
}

// The name is repeated in the header of every page. With one line to a page, 70000 lines of "x"
// are 140000 bytes of input but make a script of 5589398 bytes, about 80 a page, most of it this
// name.
const std::string kLongName(60, 'k');

std::vector<LossCase> lossCases()
{
    // The counts can be worked out by hand: 5 Greek letters, 6 Cyrillic, 2 Chinese characters and
    // the emoji make 14, and the Ω in the English row's title makes 15. Accented Latin letters the
    // encoding lacks, such as è, take their base letter and are not counted, so the scroll row has
    // just the 6 letters of "Привет".
    return {
        { "GreekCyrillicCjkAndEmojiAreCountedNotSilentlyQuestionMarks",
          { "book" },
          "Ωμέγα Привет 你好 🙂 a è, jež má svůj základ.",
          Language::Czech,
          0,
          { "quillmark-cli: varování: Znaky, které kódování Windows-1250 nemá, se zapsaly jako „?“ (celkem 14, "
            "první z nich „Ω“): hráč je neuvidí.",
            "--target sphere-x" },
          {} },
        { "TheSameWarningInEnglish",
          { "book", "--title", "Kniha Ω", "{file}" },
          "Ωμέγα Привет 你好 🙂 a è, jež má svůj základ.",
          Language::English,
          0,
          { "{dir}/input: warning: Characters that the Windows-1250 encoding lacks were written as \"?\" (15 in all, "
            "the first \"Ω\")",
            "(--target sphere-x) keeps them all." },
          {} },
        { "AScrollOfTodaysServerLosesThemToWindows1252",
          { "scroll", "--target", "sphere-x" },
          "Kůň řekl Привет a šel dál.",
          Language::Czech,
          0,
          { "kódování Windows-1252 nemá, se zapsaly jako „?“ (celkem 6, první z nich „П“)",
            "zachová je jen kniha s --target sphere-x" },
          {} },
        { "AccentedLatinLettersTakeTheirBaseLetterWithoutAWord",
          { "book" },
          "Kůň è ő ł a ã: jejich základ čtenář přečte.",
          Language::Czech,
          0,
          {},
          { "varování" } },
        { "OverFiveMegabytesThroughOutputIsRefused",
          { "book", "--lines", "1", "--script", kLongName, "--output", "{dir}/out.scp" },
          lines(70000, "x"),
          Language::Czech,
          2,
          { "{dir}/out.scp:1: chyba: Skript má 5589398 bajtů",
            "Oprava: rozdělte text do několika knih.\nNic nebylo zapsáno.\n" },
          { "--fix" },
          false },
        { "OverFiveMegabytesToStandardOutputIsRefused",
          { "book", "--lines", "1", "--script", kLongName },
          lines(70000, "x"),
          Language::English,
          2,
          { "-:1: error: The script has 5589398 bytes",
            "Fix: split the text into several books.\nNothing was written.\n" },
          { "--fix" },
          false },
        { "AWindows1250LineIsQuotedInItsOwnLetters",
          { "book", "--input-encoding", "windows-1250" },
          "\xDAvod ke knize.\r\n[Kapitola prvn\xED]\r\nDal\x9A\xED text.\r\n",
          Language::Czech,
          2,
          { "Řádek textu „[Kapitola první]“ začíná znakem „[“" },
          { "\xEF\xBF\xBD", "\\x" },
          false },
        { "AndSoInEnglishWhenTheEncodingIsFoundAlone",
          { "book" },
          "\xDAvod ke knize.\r\n[Kapitola prvn\xED]\r\nDal\x9A\xED text.\r\n",
          Language::English,
          2,
          { "The text line \"[Kapitola první]\" begins with \"[\"" },
          { "\xEF\xBF\xBD", "\\x" },
          false },
        { "BlanksTheServerTrimsFromATitleLoseNothing",
          { "check", "{file}" },
          "[BOOK b]\r\nTITLE=Titul s mezerami  \t\r\nAUTHOR=Autor \r\n\r\n[BOOK b 1]\r\nradek\r\n",
          Language::Czech,
          0,
          {},
          { "varování" },
          false },
        { "ANoBreakSpaceTheAuthorMeantIsLost",
          { "check", "{file}" },
          "[BOOK b]\r\nTITLE=Titul\xA0 \r\nAUTHOR=Autor\r\n\r\n[BOOK b 1]\r\nradek\r\n",
          Language::Czech,
          0,
          { ":2: varování: Název knihy končí bajtem 0xA0" },
          {},
          false },
        { "AUtf8LetterEndingInA0LosesItsLastByteBehindBlanks",
          { "check", "--target", "sphere-x", "{file}" },
          "[BOOK b]\nTITLE=Titul\nAUTHOR=Nà \t\n[BOOK b 1]\nradek\n",
          Language::English,
          0,
          { ":3: warning: The book's author ends in the character \"à\", whose last byte 0xA0" },
          {},
          false },
        { "ARefusalHoldsNoCopyOfTheScriptItRefuses",
          { "book" },
          bracketLines(3'000'000),
          Language::Czech,
          2,
          { "Nic nebylo zapsáno. Volba --fix dá řádkům bezpečnou podobu." },
          {},
          false,
          1.5 }, // the text itself, read from standard input, and little more
    };
}

class NothingLost : public ::testing::TestWithParam<LossCase> { };

TEST_P(NothingLost, EveryLossIsToldAndEveryWordIsTrue)
{
    const LossCase& c = GetParam();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // Searches from the beginning after each replacement and ends when no mark is left, which
    // needs a folder path without "{dir}" in it.
    const auto placed = [&](std::string text) {
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, folder);
        return text;
    };
    std::vector<std::string> args;
    std::string input = c.input;
    for (const std::string& arg : c.args) {
        if (arg != "{file}") {
            args.push_back(placed(arg));
            continue;
        }
        args.push_back(folder + "/input");
        // The file is closed at the end of this pass of the loop, so the bytes are on disk before
        // the run starts.
        QFile file(QString::fromStdString(args.back()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(input.data(), static_cast<qint64>(input.size()));
        // The run must get the text from the file alone. The heap limit below is worked out from
        // c.input, which stays whole.
        input.clear();
    }

    // Marked after the test has made its own strings, and read straight after the run, before the
    // checks build theirs, so that the peak belongs to the run.
    test::markHeapPeak();
    const CliRun r = run(args, input, c.language);
    const std::size_t heap = test::heapPeakSinceMark();

    EXPECT_EQ(r.status, c.status) << r.err;
    // "check" prints its findings as its result; the other commands keep standard output for the
    // script and warn on the error stream.
    const std::string& told = c.args.front() == "check" ? r.out : r.err;
    for (const std::string& words : c.said)
        EXPECT_NE(told.find(placed(words)), std::string::npos) << placed(words) << "\nnot in:\n" << told;
    for (const std::string& words : c.notSaid)
        EXPECT_EQ(told.find(words), std::string::npos) << words << "\nin:\n" << told;
    const QString output = dir.filePath("out.scp");
    if (c.writes) {
        // Either place will do, as the row's options decide where the script goes.
        EXPECT_TRUE(!r.out.empty() || QFile::exists(output));
    } else if (c.args.front() != "check") {
        // A refusal must leave neither a part of a script on standard output nor an output file.
        EXPECT_TRUE(r.out.empty() && !QFile::exists(output)) << r.out.size();
    }
    // With about 3000000 bytes of input and a share of 1.5, the run may hold about 4.5 MB: room
    // for the text once, but not for a second full copy.
    if (c.heapPerInputByte > 0) {
        EXPECT_LT(double(heap), c.heapPerInputByte * double(c.input.size())) << heap << " bytes held at most";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, NothingLost, ::testing::ValuesIn(lossCases()),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

} // namespace
} // namespace qm
