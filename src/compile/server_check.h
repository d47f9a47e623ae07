#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scroll_packet.h"
#include "server_reader.h"

// The server check: what the game server will lose or show differently from what the user wrote,
// found by reading a script the way the server reads it.

namespace qm {

enum class FindingKind {
    Fatal,   ///< the server loses or breaks more than the line
    Warning, ///< the player sees something other than the user wrote
};

enum class Rule {
    BracketLine,   ///< a text line the server reads as a section header
    DroppedLine,   ///< blanks, then "[": the server ends the section there and drops the line
    EofLine,       ///< "[eof]" with more below: the server stops reading the file
    LongLine,      ///< a line longer than the server reads whole
    ScrollPacket,  ///< a scroll too large for the packet that sends it
    PageLines,     ///< more lines on a page than the client keeps
    TrimmedValue,  ///< a title or author whose last byte the server trims away
    IndentedHeader ///< a section header after a blank, which today's server does not read
};
inline constexpr std::size_t kRuleCount = static_cast<std::size_t>(Rule::IndentedHeader) + 1;

struct Finding {
    std::size_t line = 0; ///< 1-based line of the script or file
    FindingKind kind = FindingKind::Warning;
    Rule rule = Rule::BracketLine;
    std::string message; ///< Czech, UTF-8
};

struct CheckOptions {
    /// Lines a page holds in the client; more draw over the next page.
    std::size_t clientPageLines = 8;
    /// Book texts (pages, title, author) are UTF-8, as today's client reads them: a title or author
    /// whose last character ends in a byte the server trims (0xA0, as in "Š" or "à") loses it.
    bool bookUtf8 = false;
    /// Findings kept of each rule; later ones of the same rule are only counted, and the count comes
    /// as one more finding of that rule at the first line left out. A long book with too many lines
    /// on every page is one finding to fix, not one per page.
    std::size_t findingsPerRule = static_cast<std::size_t>(-1);
};

/// Checks a script or a whole script file; findings in line order.
std::vector<Finding> checkScript(std::string_view text, const CheckOptions& options = {});

/// The same check for a script that arrives in pieces (a book written while it is paginated).
class ServerChecker {
public:
    explicit ServerChecker(const CheckOptions& options = {});
    void feed(std::string_view piece);
    /// Ends the text; returns every finding in line order.
    std::vector<Finding> finish();

private:
    void feedLines(std::string_view piece);
    void line(const ServerLine& line);
    /// Reads a header like the open page's one with another number, as line() would; false otherwise.
    bool nextPageHeader(const ServerLine& line);
    void closeSection();
    /// Adds a finding, its message made by `message()` only when the finding is kept.
    template <typename Message> void add(std::size_t line, Rule rule, Message&& message);

    CheckOptions m_options;
    ServerLineSplitter m_splitter;
    ServerLineClassifier m_classifier;
    std::vector<Finding> m_findings;
    struct Tally {
        std::size_t kept = 0;
        std::size_t left = 0;     ///< findings only counted
        std::size_t leftLine = 0; ///< the first of them
    };
    std::array<Tally, kRuleCount> m_tally {};
    bool m_first = true;
    std::string m_markHeld; ///< the start of a UTF-8 mark split over pieces (a text of no more finds nothing)
    bool m_afterEof = false;
    std::size_t m_eofLine = 0;
    // The open section.
    enum class Kind { None, Page, Scroll, BookHeader, Other } m_kind = Kind::None;
    std::string m_sectionName;
    std::string m_pagePrefix; ///< the open page's header line up to the blank after the book's name
    std::size_t m_sectionLine = 0;
    std::size_t m_sectionLines = 0;
    ScrollPacketSize m_packet;
};

bool hasFatal(const std::vector<Finding>& findings);

/// True when a section type is one the server knows ("BOOK", "ITEMDEF", "CHARDEF"…): any other
/// header is a text line the server took for one.
bool isKnownSectionType(std::string_view upperType);

} // namespace qm
