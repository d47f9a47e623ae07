#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/common.h"
#include "cli/help_text.h"
#include "compile/target.h"
#include "store/number.h"
#include "text/messages.h"

// Options as data: each command declares its options in one table, read by one parser; its usage
// text is generated from the same table, and a test holds the manual page to it. The tables' texts
// are messages of the catalogue; the usage text is in the language of messages.

namespace qm::cli {

/// What is wrong with an argument, for a usage error; empty when nothing is.
using Problem = std::string;

/// One option of a command.
template <class Options> struct Option {
    std::string_view name;  ///< "--width"
    std::string_view value; ///< what its value is called in the help ("N"); empty for a switch
    bool oneLine;           ///< the value goes onto a script line, so a line break in it is refused
    HelpText help;          ///< lines of help, '\n' between them; empty for a spelling the help leaves out
    /// Takes the value (empty for a switch); `name` as given, for the problem it may return.
    Problem (*set)(Options& o, std::string_view name, const std::string& value);
    HelpText group = {};                  ///< the heading the help lists it under
    HelpText needs = Msg::HelpNeedsValue; ///< said of it when its value is missing
};

/// A command's arguments: its options, what the usage text says around them, and its operands.
template <class Options> struct CommandSyntax {
    HelpText head; ///< the usage text before the options
    std::span<const Option<Options>> options;
    HelpText tail;          ///< the usage text after them
    std::size_t helpColumn; ///< where the help of an option starts
    /// Takes an operand (an argument that is not an option: a file, a name, "-").
    Problem (*operand)(Options& o, const std::string& arg);
    /// Refuses an option before it is read, when other arguments rule it out; may be empty.
    Problem (*admit)(const Options& o, const Option<Options>& option, std::string_view name) = nullptr;
};

/// Reads a whole number of at least `least` into `out`; the problem names the option and the range.
inline Problem wholeNumberAtLeast(std::string_view name, const std::string& value, std::int32_t least,
                                  std::int32_t& out)
{
    const std::optional<std::int32_t> number = parseInt32(value);
    if (!number || *number < least)
        return message(Msg::UsageAtLeast, { name, std::to_string(least), value });
    out = *number;
    return {};
}

/// The --target row of every command that takes it: one name, one value and one reading of it into
/// `field` (a Target, or an optional one where the command can tell by itself); `help` says what the
/// target is to that command. `refusal` is said of a name that is no target.
template <class Options, auto field, Msg refusal = Msg::UsageUnknownTarget>
Option<Options> targetOption(HelpText help, HelpText group = {}, HelpText needs = Msg::HelpNeedsValue)
{
    return { "--target",
             "T",
             false,
             help,
             [](Options& o, std::string_view, const std::string& v) -> Problem {
                 const std::optional<Target> target = targetFromName(v);
                 if (!target)
                     return message(refusal, { v });
                 o.*field = *target;
                 return {};
             },
             group,
             needs };
}

/// The name and kind of an option, for the manual page's check.
struct OptionName {
    std::string_view name;
    bool takesValue;
    bool operator==(const OptionName&) const = default;
};

template <class Options> std::vector<OptionName> optionNames(std::span<const Option<Options>> options)
{
    std::vector<OptionName> names;
    for (const Option<Options>& o : options)
        names.push_back({ o.name, !o.value.empty() });
    return names;
}

/// The usage text: the head, then each group of options under its heading, then the tail.
template <class Options> std::string usageText(const CommandSyntax<Options>& syntax)
{
    std::string text(syntax.head.text());
    std::optional<HelpText> group;
    for (const Option<Options>& o : syntax.options) {
        if (o.help.empty())
            continue;
        if (o.group != group) {
            group = o.group;
            text += '\n';
            if (!o.group.empty())
                text.append(o.group.text()).append(":\n");
        }
        std::string line = "  ";
        line.append(o.name);
        if (!o.value.empty())
            line.append(" ").append(o.value);
        line.resize(std::max(syntax.helpColumn, line.size() + 1), ' ');
        std::string_view help = o.help.text();
        for (bool first = true; !help.empty(); first = false) {
            const std::size_t end = std::min(help.find('\n'), help.size());
            text += first ? line : std::string(syntax.helpColumn, ' ');
            text.append(help.substr(0, end)) += '\n';
            help.remove_prefix(std::min(end + 1, help.size()));
        }
    }
    return text.append(syntax.tail.text());
}

/// Reads `args` into `o`. Returns the exit status when the run ends here: the usage text printed for
/// --help, or a usage error (a value with a line break where it must stay on one line is refused
/// instead).
template <class Options>
std::optional<int> parseArguments(const CommandSyntax<Options>& syntax, const std::vector<std::string>& args,
                                  Options& o, std::FILE* out, std::FILE* err)
{
    const auto refuse = [&](const Problem& problem) { return usageError(err, usageText(syntax), problem); };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText(syntax).c_str(), out);
            return kExitOk;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            if (Problem problem = syntax.operand(o, arg); !problem.empty())
                return refuse(problem);
            continue;
        }
        const Option<Options>* option = nullptr;
        for (const Option<Options>& candidate : syntax.options)
            option = candidate.name == arg ? &candidate : option;
        if (option && syntax.admit) {
            if (Problem problem = syntax.admit(o, *option, arg); !problem.empty())
                return refuse(problem);
        }
        if (!option)
            return refuse(message(Msg::UsageUnknownOption, { arg }));
        std::string value;
        if (!option->value.empty()) {
            if (i + 1 >= args.size())
                return refuse(arg + " " + std::string(option->needs.text()));
            value = args[++i];
            // On a script line, a break would start lines (or sections) of its own.
            if (option->oneLine && hasLineBreak(value)) {
                writeMessage(err, "quillmark-cli: " + message(Msg::CliLineBreakInValue, { arg }));
                return kExitRefused;
            }
        }
        if (Problem problem = option->set(o, arg, value); !problem.empty())
            return refuse(problem);
    }
    return std::nullopt;
}

} // namespace qm::cli
