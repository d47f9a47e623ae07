#pragma once

#include <string_view>

#include "text/language.h"

// The help and usage texts of the command line are written in English and in Czech side by side,
// where each is defined (the option tables, the usage heads, the overview), so neither can change
// without the other in sight; the language is picked when the help is printed.

namespace qm::cli {

/// A text of the help (a usage head or tail, an option's help, a group's heading, a command's
/// summary) in both languages.
struct Said {
    std::string_view english;
    std::string_view czech;

    /// No text: an option the help leaves out, options under no heading.
    constexpr Said() = default;
    /// Refused at compile time when one language has the text and the other has not.
    consteval Said(std::string_view inEnglish, std::string_view inCzech)
        : english(inEnglish)
        , czech(inCzech)
    {
        if (english.empty() != czech.empty())
            throw "a help text needs both its English and its Czech form";
    }

    bool empty() const { return english.empty(); }
    bool operator==(const Said&) const = default;

    /// The text in the language of messages.
    std::string_view text() const { return messageLanguage() == Language::Czech ? czech : english; }
};

} // namespace qm::cli
