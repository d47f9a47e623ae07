/*
 * Declares the options of `book` and `scroll` as tables, joins them into one list per command and
 * reads the arguments with it. `o.book` chooses the syntax, so it must be set before parseOptions
 * is called. An option is first put to admit and then stored by its row's setter; an operand goes
 * to takeOperand. Combinations are checked only after the last argument, so options may come in
 * any order. Tables, lists and syntaxes are each built from what stands above them.
 */
#include "cli/make_script_command.h"

#include <optional>
#include <span>
#include <string_view>

#include "cli/commands.h"
#include "cli/common.h"
#include "compile/book.h"
#include "compile/target.h"
#include "text/encoding.h"
#include "text/messages.h"

namespace qm::cli {

namespace {

using O = ScriptOptions;
// The groups are more than headings: admit tells one command's own options from the other's by
// comparing with kBook and kScroll, so an option put under the wrong one is refused by its own
// command.
constexpr HelpText kInputOutput(Msg::HelpGroupInputOutput), kBook(Msg::HelpGroupBook), kScroll(Msg::HelpGroupScroll),
    kItem(Msg::HelpGroupItem);

// The options of `book` and `scroll`, in the order their help lists them: what both take, then each
// command's own, then the item's (with each command's defaults). A command also knows the other's
// own options, unlisted, to refuse them by name.
const Option<O> kSourceRows[] = {
    targetOption<O, &O::target>(Msg::HelpScriptTarget, kInputOutput),
    { "--input-encoding", "E", false, Msg::HelpScriptInputEncoding,
      [](O& o, std::string_view, const std::string& v) -> Problem {
          if (v == "auto")
              o.inputEncoding = std::nullopt;
          else if (v == "utf-8")
              o.inputEncoding = TextEncoding::Utf8;
          else if (v == "windows-1250")
              o.inputEncoding = TextEncoding::Windows1250;
          else
              return message(Msg::UsageUnknownInputEncoding, { v });
          return {};
      },
      kInputOutput },
    { "--output", "FILE", false, Msg::HelpScriptOutput,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.output = v, Problem(); }, kInputOutput },
    { "--output-encoding", "E", false, Msg::HelpScriptOutputEncoding,
      [](O& o, std::string_view, const std::string& v) -> Problem {
          if (v != "utf-8" && v != "windows-1250")
              return message(Msg::UsageUnknownOutputEncoding, { v });
          o.outputUtf8 = v == "utf-8";
          // Remembered apart from the value, because `--output-encoding windows-1250` leaves
          // outputUtf8 false just as no option does, and parseOptions must still refuse it for
          // SphereX.
          o.outputEncodingGiven = true;
          return {};
      },
      kInputOutput },
    { "--ascii", "", false, Msg::HelpScriptAscii,
      [](O& o, std::string_view, const std::string&) -> Problem { return o.ascii = true, Problem(); }, kInputOutput },
};

const Option<O> kBookAddTo
    = { "--add-to",
        "FILE",
        false,
        Msg::HelpBookAddTo,
        [](O& o, std::string_view, const std::string& v) -> Problem { return o.addTo = v, Problem(); },
        kInputOutput };

const Option<O> kScrollAddTo
    = { "--add-to",
        "FILE",
        false,
        Msg::HelpScrollAddTo,
        [](O& o, std::string_view, const std::string& v) -> Problem { return o.addTo = v, Problem(); },
        kInputOutput };

const Option<O> kWriteRows[] = {
    { "--replace", "", false, Msg::HelpScriptReplace,
      [](O& o, std::string_view, const std::string&) -> Problem { return o.replace = true, Problem(); }, kInputOutput },
    { "--keep-duplicates", "", false, Msg::HelpScriptKeepDuplicates,
      [](O& o, std::string_view, const std::string&) -> Problem { return o.keepDuplicates = true, Problem(); },
      kInputOutput },
    { "--new", "FILE", false, Msg::HelpScriptNew,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.newFile = v, Problem(); }, kInputOutput },
    { "--force", "", false, Msg::HelpScriptForce,
      [](O& o, std::string_view, const std::string&) -> Problem { return o.force = true, Problem(); }, kInputOutput },
    { "--fix", "", false, Msg::HelpScriptFix,
      [](O& o, std::string_view, const std::string&) -> Problem { return o.fix = true, Problem(); }, kInputOutput },
};

const Option<O> kBookRows[] = {
    { "--width", "N", false, Msg::HelpBookWidth,
      [](O& o, std::string_view n, const std::string& v) {
          // Set because a typed 110 could not be told from the default. The number is stored only
          // when it parses and is at least 1; `--width 0` leaves o.width alone.
          o.widthGiven = true;
          return wholeNumberAtLeast(n, v, 1, o.width);
      },
      kBook },
    { "--lines", "N", false, Msg::HelpBookLines,
      [](O& o, std::string_view n, const std::string& v) { return wholeNumberAtLeast(n, v, 1, o.lines); }, kBook },
    { "--client-layout", "", false, Msg::HelpBookClientLayout,
      [](O& o, std::string_view, const std::string&) -> Problem { return o.clientLayout = true, Problem(); }, kBook },
    { "--client-fonts", "DIR", false, Msg::HelpBookClientFonts,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.clientFonts = v, Problem(); }, kBook },
    { "--script", "NAME", true, Msg::HelpBookScript,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.script = v, Problem(); }, kBook },
    { "--title", "T", true, Msg::HelpBookTitle,
      [](O& o, std::string_view, const std::string& v) -> Problem {
          o.title = v;
          o.titleGiven = true;
          return {};
      },
      kBook },
    { "--author", "A", true, Msg::HelpBookAuthor,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.author = v, Problem(); }, kBook },
    { "--look", "ID", true, Msg::HelpBookLook,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.look = v, Problem(); }, kBook },
    { "--more1", "M", true, Msg::HelpBookMore1,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.more1 = v, Problem(); }, kBook },
    { "--dclick", "", false, Msg::HelpBookDclick,
      [](O& o, std::string_view, const std::string&) -> Problem { return o.dclick = true, Problem(); }, kBook },
};

const Option<O> kScrollRows[] = {
    { "--number", "N", true, Msg::HelpScrollNumber,
      [](O& o, std::string_view, const std::string& v) -> Problem { return o.number = v, Problem(); }, kScroll },
};

// The item setters are named functions because both item tables use them. The comma assigns first,
// then yields an empty Problem, which the parser reads as success.
Problem setCategory(O& o, std::string_view, const std::string& v)
{
    return o.category = v, Problem();
}
Problem setSubsection(O& o, std::string_view, const std::string& v)
{
    return o.subsection = v, Problem();
}
Problem setDescription(O& o, std::string_view, const std::string& v)
{
    return o.description = v, Problem();
}

// The item's category texts: their defaults are the book settings' and the scroll panel's.
const Option<O> kBookItemRows[] = {
    { "--category", "C", true, HelpText::verbatim("(Knihy)"), setCategory, kItem },
    { "--subsection", "S", true, HelpText::verbatim("(Numenor Knihy)"), setSubsection, kItem },
    { "--description", "D", true, HelpText::verbatim("(Kralove Numeronu (orig))"), setDescription, kItem },
};
const Option<O> kScrollItemRows[] = {
    { "--category", "C", true, HelpText::verbatim("(Knihy)"), setCategory, kItem },
    { "--subsection", "S", true, HelpText::verbatim("(Gondorske svitky)"), setSubsection, kItem },
    { "--description", "D", true, HelpText::verbatim("(nic..)"), setDescription, kItem },
};

const Option<O> kRowRow = { "--row",
                            "TEXT",
                            true,
                            Msg::HelpItemRow,
                            [](O& o, std::string_view, const std::string& v) -> Problem {
                                // The count is tested before the push: with 12 rows stored a 13th
                                // is still taken, and a 14th is refused.
                                if (o.rows.size() == 13)
                                    return message(Msg::UsageTooManyRows);
                                o.rows.push_back(v);
                                return {};
                            },
                            kItem };

// Builds one command's list in help order. usageText starts a new heading whenever the group
// changes between listed rows, so the rows of one group must stay side by side; that is why
// kRowRow directly follows the item rows.
std::vector<Option<O>> optionsOf(bool book)
{
    std::vector<Option<O>> rows(std::begin(kSourceRows), std::end(kSourceRows));
    rows.push_back(book ? kBookAddTo : kScrollAddTo);
    rows.insert(rows.end(), std::begin(kWriteRows), std::end(kWriteRows));
    using Rows = std::span<const Option<O>>;
    const Rows own = book ? Rows(kBookRows) : Rows(kScrollRows);
    const Rows other = book ? Rows(kScrollRows) : Rows(kBookRows);
    rows.insert(rows.end(), own.begin(), own.end());
    const Rows item = book ? Rows(kBookItemRows) : Rows(kScrollItemRows);
    rows.insert(rows.end(), item.begin(), item.end());
    rows.push_back(kRowRow);
    for (Option<O> row : other) {
        // Without help the row is skipped by usageText and the name lists, but the parser still
        // finds it, and admit refuses it by its group. The parser takes the last row of a matching
        // name, so a name in both own tables would be refused even to its owner.
        row.help = {};
        rows.push_back(row);
    }
    return rows;
}

// Must stay below the tables it copies and above the syntax that holds a span of its rows.
const std::vector<Option<O>> kBookOptions = optionsOf(true);
const std::vector<Option<O>> kScrollOptions = optionsOf(false);

// The first operand becomes o.file, later ones go to moreFiles in the order given. Extra ones are
// not refused here, since --add-to may still follow; parseOptions decides at the end.
Problem takeOperand(O& o, const std::string& arg)
{
    (o.file ? o.moreFiles.emplace_back(arg) : o.file.emplace(arg));
    return {};
}

/// The other command's own options are refused, not ignored.
Problem admit(const O& o, const Option<O>& option, std::string_view name)
{
    // The parser asks this before it reads the value, so `scroll --width` with nothing after it is
    // refused as a book option, not for a missing value.
    if (!o.book && option.group == kBook)
        return message(Msg::UsageBookOption, { name });
    if (o.book && option.group == kScroll)
        return message(Msg::UsageScrollOption, { name });
    return {};
}

// Help starts in column 24: `--width N` with its indent is 11 characters and is padded to 24,
// while an entry of 24 or more would push its first help line one space past itself.
const CommandSyntax<O> kBookSyntax { Msg::HelpBookHead, kBookOptions, Msg::HelpBookTail, 24, takeOperand, admit };
const CommandSyntax<O> kScrollSyntax {
    Msg::HelpScrollHead, kScrollOptions, Msg::HelpScrollTail, 24, takeOperand, admit
};

const CommandSyntax<O>& syntaxOf(const O& o)
{
    return o.book ? kBookSyntax : kScrollSyntax;
}

} // namespace

// parseArguments may already end the run, with --help even when the options contradict each other.
// After it, the first rule broken gives the usage error. The width message shows `o.lines | 1` as
// the least width, which rounds an even count up: 4 lines give 5, 5 lines stay 5.
std::optional<int> parseOptions(const std::vector<std::string>& args, ScriptOptions& o, std::FILE* out, std::FILE* err)
{
    const CommandSyntax<O>& syntax = syntaxOf(o);
    if (auto status = parseArguments(syntax, args, o, out, err))
        return status;
    const int destinations = (o.output ? 1 : 0) + (o.addTo ? 1 : 0) + (o.newFile ? 1 : 0);
    if (destinations > 1)
        return usageError(err, usageText(syntax), message(Msg::UsageDestinations));
    if (o.force && !o.newFile)
        return usageError(err, usageText(syntax), message(Msg::UsageForceWithNew));
    if ((o.replace || o.keepDuplicates) && !o.addTo)
        return usageError(err, usageText(syntax), message(Msg::UsageReplaceWithAddTo));
    if (o.replace && o.keepDuplicates)
        return usageError(err, usageText(syntax), message(Msg::UsageReplaceOrKeep));
    // Several texts need a book added to a file: `scroll --add-to F a b` is refused as much as
    // `book a b`.
    if (!o.moreFiles.empty() && !(o.book && o.addTo))
        return usageError(err, usageText(syntax), message(Msg::UsageSeveralSources));
    if (o.outputEncodingGiven && o.target == Target::SphereX)
        return usageError(err, usageText(syntax), message(Msg::UsageOutputEncodingTarget));
    // The window's rule for settings that are not set: a line narrower than the odd number of lines
    // at or above the page's.
    if (o.book && settingsNotSet(o.lines, o.width))
        return usageError(err, usageText(syntax),
                          message(Msg::CliWidthBelowLines,
                                  { std::to_string(o.width), std::to_string(o.lines | 1), std::to_string(o.lines) }));
    return std::nullopt;
}

// These are the fields whose options are marked oneLine; a new such option belongs here too. The
// pointers lead into this object, so callers can change the texts in place, but they may dangle
// once rows grows, more1 is reset or the object is gone.
std::vector<std::string*> ScriptOptions::texts()
{
    std::vector<std::string*> texts
        = { &script, &title, &author, &look, &number, &category, &subsection, &description };
    if (more1)
        texts.push_back(&*more1);
    for (std::string& row : rows)
        texts.push_back(&row);
    return texts;
}

// Leaves out the rows whose help optionsOf cleared, so the scroll's own options are not reported
// as the book's.
std::vector<OptionName> bookOptionNames()
{
    std::vector<OptionName> names;
    for (const Option<O>& o : kBookOptions)
        if (!o.help.empty())
            names.push_back({ o.name, !o.value.empty() });
    return names;
}

std::vector<OptionName> scrollOptionNames()
{
    std::vector<OptionName> names;
    for (const Option<O>& o : kScrollOptions)
        if (!o.help.empty())
            names.push_back({ o.name, !o.value.empty() });
    return names;
}

} // namespace qm::cli
