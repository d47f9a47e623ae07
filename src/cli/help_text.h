#pragma once

#include <optional>
#include <string_view>

#include "text/language.h"
#include "text/messages.h"

// The help and usage texts of the command line are messages of the one catalogue
// (text/messages.cpp), where each is written in Czech and in English side by side; the language is
// picked when the help is printed.

namespace qm::cli {

/// A text of the help (a usage head or tail, an option's help, a group's heading, a command's
/// summary): a message of the catalogue, or words that are the same in every language (an option's
/// default value).
class HelpText {
public:
    /// No text: an option the help leaves out, options under no heading.
    constexpr HelpText() = default;
    constexpr HelpText(Msg id)
        : m_id(id)
    {
    }
    static constexpr HelpText verbatim(std::string_view text)
    {
        HelpText help;
        help.m_verbatim = text;
        return help;
    }

    bool empty() const { return !m_id && m_verbatim.empty(); }
    bool operator==(const HelpText&) const = default;

    /// The text in the language of messages.
    std::string_view text() const { return m_id ? messageText(*m_id, messageLanguage()) : m_verbatim; }

private:
    std::optional<Msg> m_id;
    std::string_view m_verbatim;
};

} // namespace qm::cli
