#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scroll_packet.h"
#include "server_reader.h"
#include "text/client_font.h"

// The server check: what the game server will lose or show differently from what the user wrote,
// found by reading a script the way the server reads it.

namespace qm {

enum class FindingKind {
    Fatal,   ///< the server loses or breaks more than the line
    Warning, ///< the player sees something other than the user wrote
};

enum class Rule {
    BracketLine,    ///< a text line the server reads as a section header
    DroppedLine,    ///< blanks, then "[" in a section: the section ends there, the rest of it is lost
    EofLine,        ///< "[eof]" with a section below: the server reads nothing of it
    LongLine,       ///< a line so long that the server skips the whole file
    ScrollPacket,   ///< a scroll too large for the packet that sends it
    PageLines,      ///< more lines on a page than the client keeps
    TrimmedValue,   ///< a title or author whose last byte the server trims away
    IndentedHeader, ///< blanks, then a section header, ending a section: the section it names is lost
    LostLine,       ///< blanks, then "[" at the end of a section: only that line is lost
    CutLine,        ///< a line one byte longer than the server reads whole: its last character is lost
    NulByte,        ///< a NUL byte: the server skips the whole file
    ControlByte,    ///< a byte below 0x20 in a text, which the client drops
    LoneCr,         ///< a CR that ends no line: what follows it joins the line
    Duplicate,      ///< a name defined twice in one file: the lower, older copy is the one shown
    ClientJoin,     ///< a book line the client joins to the next one, nothing between them
    ClientPages,    ///< book pages the client shows otherwise than written
    ClientLost,     ///< book lines the client never shows
    ClientEncoding, ///< book text the client cannot read as UTF-8: its letters show as nothing
    FileTooLarge,   ///< a script file larger than the server loads
};
inline constexpr std::size_t kRuleCount = static_cast<std::size_t>(Rule::FileTooLarge) + 1;

/// Whether findings of a rule are fatal (the server loses or breaks more than the line) or warnings.
FindingKind kindOf(Rule rule);

struct Finding {
    std::size_t line = 0; ///< 1-based line of the script or file
    FindingKind kind = FindingKind::Warning;
    Rule rule = Rule::BracketLine;
    std::string message; ///< in the language of messages, UTF-8
};

/// The sections a script made from one text opens. When the check knows them, every other line that the
/// server would take for a header (or that ends a section) is a line of the text: fatal, whatever it
/// names, as it would end the page and could become live server script.
struct OwnSections {
    std::string book;    ///< "[BOOK book]", then "[BOOK book 1]", "[BOOK book 2]"… in order; empty for none
    std::string scroll;  ///< "[SCROLL scroll]"; empty for none
    std::string itemdef; ///< the item section's header line as written
};

struct CheckOptions {
    /// Lines a page holds in the client; more draw over the next page.
    std::size_t clientPageLines = 8;
    /// Book texts (pages, title, author) are UTF-8, as today's client reads them: a title or author
    /// whose last character ends in a byte the server trims (0xA0, as in "Š" or "à") loses it. Scroll
    /// texts are then Windows-1252; otherwise every text is Windows-1250 (messages quote them so).
    bool bookUtf8 = false;
    /// Findings kept of each rule; later ones of the same rule are only counted, and the count comes
    /// as one more finding of that rule at the first line left out. A long book with too many lines
    /// on every page is one finding to fix, not one per page.
    std::size_t findingsPerRule = static_cast<std::size_t>(-1);
    /// Books laid out as today's client lays them out in this font (client_check.h); none when unset.
    /// Only checkScript does it, never a check of a script that arrives in pieces.
    std::shared_ptr<const ClientFont> clientFont;
    /// Set for a script the compiler made from one text (see OwnSections).
    std::optional<OwnSections> own;
    /// Test seam: every line through the one general path, none counted on the fast path.
    bool plainPath = false;
};

/// Checks a script or a whole script file; findings in line order.
std::vector<Finding> checkScript(std::string_view text, const CheckOptions& options = {});

/// The finding for a script file of `size` bytes, when the server will not load it.
std::optional<Finding> fileSizeFinding(std::uint64_t size);

/// The same check for a script that arrives in pieces (a book written while it is paginated).
class ServerChecker {
public:
    explicit ServerChecker(const CheckOptions& options = {});
    void feed(std::string_view piece);
    /// Ends the text; returns every finding in line order.
    std::vector<Finding> finish();
    /// Checks a whole text, as feed(text) and finish() do, keeping where things stand in its bytes
    /// instead of copies of them: a file of many tiny books costs less than itself.
    std::vector<Finding> checkWhole(std::string_view text);

private:
    /// A book, scroll or item definition: where its header line stands and the line's number.
    struct Definition {
        std::uint32_t at = kNoDefinition; ///< an offset in m_whole, or kCopied + an offset in m_copiedHeaders
        std::uint32_t line = 0;
    };
    static constexpr std::uint32_t kNoDefinition = 0xFFFFFFFF;
    static constexpr std::uint32_t kCopied = 0x80000000;
    /// The slot of the definition of type (upper case) and argument (any case), or the empty slot where
    /// it goes.
    Definition& definitionSlot(std::string_view type, std::string_view argument);
    std::string_view definedHeaderAt(std::uint32_t at) const;
    void rehashDefinitions(std::size_t capacity);

    void feedLines(std::string_view piece, bool last = false);
    /// Looks for bytes only a careful reading of each line finds (NUL, other control bytes, a CR that
    /// ends no line); from the first of them on, every line is read carefully.
    void scanForOddBytes(std::string_view piece);
    void line(const ServerLine& line);
    void carefulLine(const ServerLine& line);
    void header(const ServerLine& line, bool scanning);
    void dropped(const ServerLine& line);
    void resolveDropped(bool textLost);
    void bookSection(std::string_view name, std::size_t line);
    bool ownHeader(std::string_view line);
    /// Reads a header like the open page's one with another number, as line() would; false otherwise.
    bool nextPageHeader(const ServerLine& line);
    void closeSection();
    /// Adds a finding, its message made by `message()` only when the finding is kept.
    template <typename Message> void add(std::size_t line, Rule rule, Message&& message);
    /// Bytes of the script quoted in a message, in UTF-8: read as the texts of a scroll's section
    /// (`scroll`) or of any other are written for the target, cut after `characters` characters.
    std::string quoted(std::string_view bytes, bool scroll, std::size_t characters = SIZE_MAX) const;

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
    bool m_careful = false;    ///< odd bytes were seen: every line is read carefully
    bool m_oddPending = false; ///< the last piece ended in a CR: is an LF next?
    bool m_lastWasLf = false;  ///< the last piece ended in an LF
    // A lost "[" line whose loss is known only from what follows.
    std::size_t m_droppedLine = 0;
    std::string m_droppedWhat;
    // The book whose section came last, to find a section that stands between two of its pages.
    std::string m_bookName;
    std::size_t m_bookPage = 0;
    std::size_t m_interruptLine = 0;
    std::string m_interruptName;
    // Books, scrolls and items by type and name (any case), with the line of their last definition:
    // an open-addressing table of eight-byte slots.
    std::vector<Definition> m_defined;
    std::size_t m_definedCount = 0;
    std::size_t m_mostDefinitions = 0; ///< in a whole text: its headers that may define something
    std::string_view m_whole;          ///< the text checkWhole checks
    bool m_lastPiece = false;          ///< the piece fed ends the text and stays alive
    std::string m_copiedHeaders;       ///< header lines that do not stand in m_whole, each ended by an LF
    // A script of the compiler's: the next page header its book opens.
    std::size_t m_ownPage = 0;
    std::string m_ownPagePrefix;                           ///< "[BOOK name " of its book
    std::size_t m_ownPages = static_cast<std::size_t>(-1); ///< PAGES= of its book
    bool m_ownItemSeen = false;
    std::string m_markHeld; ///< the start of a UTF-8 mark split over pieces (a text of no more finds nothing)
    bool m_afterEof = false;
    std::size_t m_eofLine = 0; ///< while a section below it is still to be reported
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
/// header is a text line the server took for one. "EOF" is none: "[EOF x]" is an unknown section.
bool isKnownSectionType(std::string_view upperType);

} // namespace qm
