#include "server_check.h"

#include "scroll_packet.h"
#include "server/client_check.h"
#include "text/ascii.h"
#include "text/encoding.h"
#include "text/messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

namespace {

// Any scroll text of this many bytes or fewer fits in the packet, whatever it holds.
constexpr std::size_t kScrollTextAlwaysFits = 13085;

// Section types the server reads in script files and saves; a header of any other type is a line of
// text that happened to begin with "[".
constexpr std::array<std::string_view, 66> kSectionTypes = {
    "ACCOUNT",     "ADVANCE",    "AREA",         "AREADEF",     "BLOCKEMAIL", "BLOCKIP",
    "BOOK",        "CHAMPION",   "CHARDEF",      "COMMENT",     "DEFMESSAGE", "DEFNAME",
    "DEFNAMES",    "DIALOG",     "EVENTS",       "FAME",        "FUNCTION",   "GMPAGE",
    "ITEMDEF",     "KARMA",      "KRDIALOGLIST", "MENU",        "MOONGATES",  "MULTIDEF",
    "NAMES",       "NEWBIE",     "NOTOTITLES",   "OBSCENE",     "PLEVEL",     "REGIONRESOURCE",
    "REGIONTYPE",  "RESDEFNAME", "RESOURCELIST", "RESOURCES",   "ROOM",       "ROOMDEF",
    "RUNES",       "SCROLL",     "SECTOR",       "SERVER",      "SERVERS",    "SKILL",
    "SKILLCLASS",  "SKILLMENU",  "SPAWN",        "SPEECH",      "SPELL",      "SPHERE",
    "SPHERECRYPT", "STARTS",     "STAT",         "TELEPORTERS", "TEMPLATE",   "TIMERF",
    "TIP",         "TYPEDEF",    "TYPEDEFS",     "WC",          "WEBPAGE",    "WI",
    "WORLDCHAR",   "WORLDITEM",  "WORLDLISTS",   "WORLDSCRIPT", "WORLDVARS",  "WS",
};

std::string number(std::size_t n)
{
    return std::to_string(n);
}

/// The value of "KEY=value" when the key is `key` (any case).
bool keyIs(std::string_view line, std::string_view key, std::string_view& value)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !sameResourceName(trimServerBlanks(line.substr(0, eq)), key))
        return false;
    value = line.substr(eq + 1);
    return true;
}

/// Bytes that make a line something other than plain text when they begin it: "[" and blanks.
constexpr std::array<bool, 256> kLineStartStops = [] {
    std::array<bool, 256> stops {};
    for (unsigned c = 0; c < 256; ++c)
        stops[c] = c == '[' || isServerBlank(static_cast<unsigned char>(c));
    return stops;
}();

/// A line of a page that the server keeps as it is and that counts towards the page, nothing more:
/// not too long and begun by neither "[" nor a blank, or an empty line (a lone CR, as the server
/// leaves it, or nothing).
inline bool isPlainPageLine(std::string_view bytes)
{
    if (bytes.size() - 1 < kServerLineLimit) {
        const auto first = static_cast<unsigned char>(bytes.front());
        return !kLineStartStops[first] || (first == '\r' && bytes.size() == 1);
    }
    return bytes.empty();
}

} // namespace

bool isKnownSectionType(std::string_view upperType)
{
    static_assert(std::is_sorted(kSectionTypes.begin(), kSectionTypes.end()));
    // A book's page headers are most of what a script holds.
    return upperType == "BOOK" || std::binary_search(kSectionTypes.begin(), kSectionTypes.end(), upperType);
}

namespace {

/// The name after its first word and the blanks behind it, as ServerSection::argument() gives it.
std::string_view afterFirstWordOf(std::string_view name)
{
    std::size_t i = 0;
    while (i < name.size() && !isServerBlank(static_cast<unsigned char>(name[i])))
        ++i;
    return trimServerBlanks(name.substr(i));
}

/// The type of a section named `name` ("BOOK", "SCROLL"…) when the server knows it, else empty:
/// what isKnownSectionType(ServerSection::type()) tells, without a string made for each header.
std::string_view knownTypeOf(std::string_view name)
{
    constexpr std::size_t kLongestType = 14; // "REGIONRESOURCE"
    char upper[kLongestType];
    std::size_t length = 0;
    for (const char c : name) {
        if (isServerBlank(static_cast<unsigned char>(c)))
            break;
        if (length == kLongestType)
            return {};
        upper[length++] = asciiUpper(c);
    }
    const std::string_view type(upper, length);
    if (type == "BOOK")
        return "BOOK";
    const auto found = std::lower_bound(kSectionTypes.begin(), kSectionTypes.end(), type);
    return found != kSectionTypes.end() && *found == type ? *found : std::string_view();
}

} // namespace

bool hasFatal(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.kind == FindingKind::Fatal; });
}

FindingKind kindOf(Rule rule)
{
    switch (rule) {
    case Rule::BracketLine:
    case Rule::DroppedLine:
    case Rule::EofLine:
    case Rule::LongLine:
    case Rule::ScrollPacket:
    case Rule::IndentedHeader:
    case Rule::NulByte:
    case Rule::LoneCr:
    case Rule::FileTooLarge:
    case Rule::ClientLost:
        return FindingKind::Fatal;
    case Rule::PageLines:
    case Rule::TrimmedValue:
    case Rule::LostLine:
    case Rule::CutLine:
    case Rule::ControlByte:
    case Rule::Duplicate:
    case Rule::ClientJoin:
    case Rule::ClientPages:
    case Rule::ClientEncoding:
        break;
    }
    return FindingKind::Warning;
}

std::optional<Finding> fileSizeFinding(std::uint64_t size)
{
    if (size <= kServerFileLimit)
        return std::nullopt;
    return Finding { 1, FindingKind::Fatal, Rule::FileTooLarge,
                     message(Msg::CheckFileTooLarge, { std::to_string(size), std::to_string(kServerFileLimit) }) };
}

namespace {

/// A page number, blanks around it; 0 for anything else.
std::size_t pageNumber(std::string_view text)
{
    std::size_t page = 0;
    for (const char c : trimServerBlanks(text)) {
        if (c < '0' || c > '9' || page > 1'000'000)
            return 0;
        page = page * 10 + static_cast<std::size_t>(c - '0');
    }
    return page;
}

/// The first word of a section's argument and the page number after it (0 for none or no number).
std::pair<std::string_view, std::size_t> bookNameAndPage(std::string_view argument)
{
    std::size_t blank = 0;
    while (blank < argument.size() && !isServerBlank(static_cast<unsigned char>(argument[blank])))
        ++blank;
    return { argument.substr(0, blank), pageNumber(argument.substr(blank)) };
}

} // namespace

ServerChecker::ServerChecker(const CheckOptions& options)
    : m_options(options)
{
    m_careful = options.plainPath;
}

template <typename Message> void ServerChecker::add(std::size_t line, Rule rule, Message&& message)
{
    Tally& tally = m_tally[static_cast<std::size_t>(rule)];
    if (tally.kept < m_options.findingsPerRule) {
        ++tally.kept;
        m_findings.push_back(Finding { line, kindOf(rule), rule, message() });
    } else if (tally.left++ == 0) {
        tally.leftLine = line;
    }
}

void ServerChecker::feed(std::string_view piece)
{
    if (m_first) {
        // A UTF-8 mark at the start is skipped, even when it comes split over pieces: the bytes that
        // may begin it are held until it is complete or cannot be.
        constexpr std::string_view mark = "\xEF\xBB\xBF";
        while (!piece.empty() && m_markHeld.size() < mark.size() && piece.front() == mark[m_markHeld.size()]) {
            m_markHeld += piece.front();
            piece.remove_prefix(1);
        }
        if (m_markHeld.size() < mark.size() && piece.empty())
            return;
        m_first = false;
        if (m_markHeld.size() < mark.size())
            feedLines(m_markHeld);
        m_markHeld.clear();
    }
    feedLines(piece, m_lastPiece);
}

void ServerChecker::scanForOddBytes(std::string_view piece)
{
    const char* p = piece.data();
    const char* const end = p + piece.size();
    if (p == end)
        return;
    if (m_oddPending) {
        m_oddPending = false;
        if (*p != '\n') {
            m_careful = true;
            return;
        }
    }
    // A CR is part of a line end right before an LF, and right after one (LF CR is one line end).
    bool afterLf = m_lastWasLf;
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi8(0x1F), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'),
                  cr = _mm_set1_epi8('\r');
    for (; end - p > 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, top), v);
        const __m128i isLf = _mm_cmpeq_epi8(v, lf), isCr = _mm_cmpeq_epi8(v, cr);
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), isLf), isCr);
        if (_mm_movemask_epi8(_mm_andnot_si128(allowed, low))) {
            m_careful = true;
            return;
        }
        const auto crs = static_cast<unsigned>(_mm_movemask_epi8(isCr));
        const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(isLf));
        if (crs) {
            const unsigned next = (lfs >> 1) | (p[16] == '\n' ? 0x8000u : 0u);
            const unsigned prev = (lfs << 1) | (afterLf ? 1u : 0u);
            if (crs & ~next & ~prev & 0xFFFFu) {
                m_careful = true;
                return;
            }
        }
        afterLf = (lfs & 0x8000u) != 0;
    }
#endif
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (isControlByte(c)) {
            m_careful = true;
            return;
        }
        if (c == '\r' && !afterLf) {
            if (p + 1 == end) {
                m_oddPending = true; // the next piece tells
            } else if (p[1] != '\n') {
                m_careful = true;
                return;
            }
        }
        afterLf = c == '\n';
    }
    m_lastWasLf = afterLf;
}

void ServerChecker::feedLines(std::string_view piece, bool last)
{
    if (!m_careful)
        scanForOddBytes(piece);
    m_splitter.feed(
        piece,
        [this](const ServerLine& l) {
            // Most lines of a book: plain text lines of a page, counted here without a call.
            if (m_kind == Kind::Page && !m_careful && isPlainPageLine(l.bytes)) {
                ++m_sectionLines;
                return;
            }
            line(l);
        },
        last);
}

std::vector<Finding> ServerChecker::finish()
{
    m_splitter.finish([this](const ServerLine& l) { line(l); });
    resolveDropped(false);
    closeSection();
    for (std::size_t rule = 0; rule < m_tally.size(); ++rule) {
        if (const Tally& tally = m_tally[rule]; tally.left) {
            m_findings.push_back(Finding { tally.leftLine, kindOf(static_cast<Rule>(rule)), static_cast<Rule>(rule),
                                           message(Msg::CheckRepeated, { number(tally.left) }) });
        }
    }
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(m_findings);
}

void ServerChecker::closeSection()
{
    if (m_kind == Kind::Page && m_sectionLines > m_options.clientPageLines) {
        add(m_sectionLine, Rule::PageLines, [&] {
            return message(Msg::CheckPageLines,
                           { quoted(m_sectionName, false), number(m_sectionLines), number(m_options.clientPageLines) });
        });
    }
    if (m_kind == Kind::Scroll) {
        const std::size_t size = m_packet.size();
        if (size > kScrollPacketLimit) {
            add(m_sectionLine, Rule::ScrollPacket, [&] {
                return message(Msg::CheckScrollPacket,
                               { quoted(m_sectionName, true), number(size), number(kScrollPacketLimit),
                                 number(kScrollTextAlwaysFits) });
            });
        }
    }
    m_kind = Kind::None;
}

bool ServerChecker::nextPageHeader(const ServerLine& l)
{
    const std::string_view bytes = l.bytes;
    if (m_kind != Kind::Page || m_options.plainPath || bytes.size() > kServerLineLimit)
        return false;
    std::string_view name;
    if (m_options.own) {
        // A script of the compiler's opens exactly its book's next page here; any other header is text.
        if (m_ownPage == 0 || m_ownPage > m_ownPages)
            return false;
        if (m_ownPagePrefix.empty())
            m_ownPagePrefix = "[BOOK " + m_options.own->book + " ";
        const std::string_view line = withoutCr(bytes);
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, m_ownPage).ptr;
        const std::string_view page(digits, static_cast<std::size_t>(written - digits));
        if (line.size() != m_ownPagePrefix.size() + page.size() + 1 || !line.starts_with(m_ownPagePrefix)
            || line.substr(m_ownPagePrefix.size(), page.size()) != page || line.back() != ']')
            return false;
        closeSection();
        m_sectionName.assign(line.substr(1, line.size() - 2));
        m_sectionLine = l.number;
        m_sectionLines = 0;
        m_kind = Kind::Page;
        m_bookPage = m_ownPage++;
        return true;
    } else {
        // The line begins as the open page's header did up to the blank after the book's name, so it is
        // a header of type BOOK that is not the end of the file; the name runs to the first "]" (there
        // is none in that beginning) or the end of the line, blanks trimmed. It opens a page when
        // anything but blanks follows that blank.
        if (m_pagePrefix.empty() || !bytes.starts_with(m_pagePrefix))
            return false;
        const std::size_t close = bytes.find(']', m_pagePrefix.size());
        name = trimServerBlanks(bytes.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        if (name.data() + name.size() <= bytes.data() + m_pagePrefix.size())
            return false;
    }
    closeSection();
    m_sectionName.assign(name);
    m_sectionLine = l.number;
    m_sectionLines = 0;
    m_packet = ScrollPacketSize();
    m_kind = Kind::Page;
    // The same book's next page: nothing to tell unless a section came between its pages.
    if (m_interruptLine)
        bookSection(afterFirstWordOf(name), l.number);
    else
        m_bookPage = bookNameAndPage(afterFirstWordOf(name)).second;
    return true;
}

void ServerChecker::carefulLine(const ServerLine& l)
{
    const std::string_view bytes = l.bytes;
    if (bytes.find('\0') != std::string_view::npos) {
        // Only a script made from a text has a --fix and a "Fix" button to offer; a file is mended by hand.
        add(l.number, Rule::NulByte,
            [&] { return message(m_options.own ? Msg::CheckNulByte : Msg::CheckNulByteInFile); });
    }
    for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos && cr + 1 < bytes.size();
         cr = bytes.find('\r', cr + 1)) {
        const std::string_view after = bytes.substr(cr + 1);
        if (trimServerBlanks(after).empty())
            break;
        const bool header = firstNonBlank(after) == '[';
        add(l.number, Rule::LoneCr, [&] { return message(header ? Msg::CheckLoneCrHeader : Msg::CheckLoneCrText); });
        break;
    }
    const bool text = m_kind == Kind::Page || m_kind == Kind::Scroll || m_kind == Kind::BookHeader;
    if (text && !m_classifier.scanning() && firstNonBlank(bytes) != '[') {
        const auto odd = std::find_if(bytes.begin(), bytes.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b != 0 && isControlByte(b);
        });
        if (odd != bytes.end()) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(*odd));
            add(l.number, Rule::ControlByte,
                [&] { return message(m_options.own ? Msg::CheckControlByte : Msg::CheckControlByteInFile, { byte }); });
        }
    }
}

void ServerChecker::line(const ServerLine& l)
{
    if (m_afterEof) {
        // Below the end of the file the server reads nothing; that loses something only where a section
        // stands there (blank lines, comments and more "[eof]" lines lose nothing).
        if (m_eofLine && firstNonBlank(l.bytes) == '[' && !isEofHeader(l.bytes, true)) {
            add(m_eofLine, Rule::EofLine, [&] { return message(Msg::CheckEofLine); });
            m_eofLine = 0;
        }
        return;
    }
    if (m_careful)
        carefulLine(l);
    const std::size_t size = l.bytes.size();
    if (size > kServerLineLimit + 1) {
        add(l.number, Rule::LongLine, [&] {
            return message(Msg::CheckLongLine, { number(size), number(kServerLineLimit) });
        });
    } else if (size == kServerLineLimit + 1 && l.bytes.back() != '\r') {
        add(l.number, Rule::CutLine, [&] {
            return message(Msg::CheckCutLine, { number(size), number(kServerLineLimit) });
        });
    }
    // Most lines of a script are lines of a page that do not begin with "[" after blanks (feedLines
    // counts those that begin with neither): the server keeps them and they count towards the page,
    // nothing more. Most of the rest open the book's next page.
    if (m_kind == Kind::Page && !m_options.plainPath && size <= kServerLineLimit + 1 && firstNonBlank(l.bytes) != '[') {
        ++m_sectionLines; // blanks first, as the empty line before the next page's header
        return;
    }
    if (nextPageHeader(l))
        return;
    const bool scanning = m_classifier.scanning();
    switch (m_classifier.classify(l.bytes)) {
    case LineRole::Eof:
        resolveDropped(false);
        closeSection();
        m_afterEof = true;
        m_eofLine = l.number;
        m_bookName.clear();
        m_interruptLine = 0;
        if (m_options.own) { // in a script of one text, "[eof]" is a line of the text
            add(l.number, Rule::EofLine, [] { return message(Msg::CheckEofTextLine); });
            m_eofLine = 0;
        }
        return;
    case LineRole::Header:
        resolveDropped(false);
        header(l, scanning);
        return;
    case LineRole::Dropped:
        dropped(l);
        return;
    case LineRole::Body:
        ++m_sectionLines;
        if (m_kind == Kind::Scroll)
            m_packet.addLine(l.bytes);
        if (m_kind == Kind::BookHeader) {
            std::string_view value;
            // A script of the compiler's opens as many pages as its header announces.
            if (m_options.own && keyIs(l.bytes, "PAGES", value))
                m_ownPages = pageNumber(withoutCr(value));
            const bool title = keyIs(l.bytes, "TITLE", value);
            if (title || keyIs(l.bytes, "AUTHOR", value)) {
                value = withoutCr(value);
                const std::string_view trimmed = trimServerBlanks(value);
                // In quotes the server keeps every byte between them. Unquoted, it trims the blanks at the
                // end, which loses something only where one is 0xA0: the end of a UTF-8 letter, or a
                // no-break space of a one-byte text.
                const bool quoted = trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"';
                const std::size_t kept = static_cast<std::size_t>(trimmed.data() + trimmed.size() - value.data());
                const std::size_t a0 = value.find('\xA0', kept);
                if (!quoted && !trimmed.empty() && a0 != std::string_view::npos) {
                    char byte[8];
                    std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(value[a0]));
                    std::size_t start = a0;
                    while (m_options.bookUtf8 && a0 == kept && start > 0
                           && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80)
                        --start;
                    if (start < a0) {
                        // A UTF-8 character whose last byte is one the server takes for a blank.
                        add(l.number, Rule::TrimmedValue, [&] {
                            return message(title ? Msg::CheckTitleEndsInCharacter : Msg::CheckAuthorEndsInCharacter,
                                           { value.substr(start, a0 + 1 - start), byte });
                        });
                    } else {
                        add(l.number, Rule::TrimmedValue, [&] {
                            return message(title ? Msg::CheckTitleEndsInByte : Msg::CheckAuthorEndsInByte, { byte });
                        });
                    }
                }
            }
        }
        return;
    case LineRole::Outside:
        if (m_droppedLine && firstNonBlank(l.bytes))
            resolveDropped(true);
        return;
    }
}

std::string ServerChecker::quoted(std::string_view bytes, bool scroll, std::size_t characters) const
{
    // A script the compiler made from one text is all in that text's encoding; a file for the old
    // server may have been written in UTF-8 (--output-encoding utf-8).
    if (m_options.own)
        scroll = !m_options.own->scroll.empty();
    const bool utf8 = m_options.bookUtf8 ? !scroll : !m_options.own && isValidUtf8(bytes);
    if (!utf8) {
        bytes = bytes.substr(0, characters);
        return m_options.bookUtf8 ? cp1252ToUtf8(bytes) : cp1250ToUtf8(bytes);
    }
    std::size_t end = 0;
    for (std::size_t n = 0; end < bytes.size() && n < characters; ++n) {
        ++end;
        while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            ++end;
    }
    return std::string(bytes.substr(0, end));
}

bool ServerChecker::ownHeader(std::string_view line)
{
    const OwnSections& own = *m_options.own;
    const std::string_view bytes = withoutCr(line);
    if (!own.book.empty()) {
        if (m_ownPage == 0 && bytes == "[BOOK " + own.book + "]") {
            m_ownPage = 1;
            return true;
        }
        if (m_ownPage > 0 && m_ownPage <= m_ownPages && bytes == "[BOOK " + own.book + " " + number(m_ownPage) + "]") {
            ++m_ownPage;
            return true;
        }
    }
    if (!own.scroll.empty() && bytes == "[SCROLL " + own.scroll + "]") {
        m_ownPage = 0;
        return true;
    }
    if (!m_ownItemSeen && bytes == own.itemdef) {
        m_ownItemSeen = true;
        return true;
    }
    return false;
}

void ServerChecker::header(const ServerLine& l, bool)
{
    const bool inScroll = m_kind == Kind::Scroll;
    closeSection();
    const std::string_view name = sectionNameOf(l.bytes);
    m_sectionName.assign(name);
    m_sectionLine = l.number;
    m_sectionLines = 0;
    m_packet = ScrollPacketSize();
    m_kind = Kind::Other;
    if (m_options.own && !ownHeader(l.bytes)) {
        add(l.number, Rule::BracketLine,
            [&] { return message(Msg::CheckTextHeader, { quoted(withoutCr(l.bytes), inScroll, 60) }); });
        return;
    }
    const std::string_view type = knownTypeOf(name);
    if (type.empty()) {
        add(l.number, Rule::BracketLine, [&] { return message(Msg::CheckBracketLine); });
        return;
    }
    const std::string_view argument = afterFirstWordOf(name);
    if (type == "BOOK") {
        const std::size_t blank = argument.find_first_of(" \t");
        m_kind = blank != std::string_view::npos ? Kind::Page : Kind::BookHeader;
        // The beginning the book's next pages share with this header (one found after blanks has none).
        m_pagePrefix.clear();
        if (m_kind == Kind::Page && l.bytes.front() == '[')
            m_pagePrefix.assign(
                l.bytes.substr(0, static_cast<std::size_t>(argument.data() - l.bytes.data()) + blank + 1));
        bookSection(argument, l.number);
    } else {
        if (type == "SCROLL")
            m_kind = Kind::Scroll;
        if (!m_bookName.empty() && m_bookPage > 0 && !m_interruptLine) {
            m_interruptLine = l.number;
            m_interruptName.assign(name);
        }
    }
    if (m_kind != Kind::Page && (type == "BOOK" || type == "SCROLL" || type == "ITEMDEF") && !argument.empty()) {
        const auto lineNumber = static_cast<std::uint32_t>(std::min<std::size_t>(l.number, UINT32_MAX));
        Definition* at = &definitionSlot(type, argument);
        if (at->at == kNoDefinition) {
            // Where the header line stands: in the whole text, or else in a copy of it.
            const auto bytes = reinterpret_cast<std::uintptr_t>(l.bytes.data());
            const auto whole = reinterpret_cast<std::uintptr_t>(m_whole.data());
            std::size_t offset = static_cast<std::size_t>(bytes - whole);
            if (m_whole.empty() || bytes < whole || offset >= m_whole.size() || offset >= kCopied) {
                offset = m_copiedHeaders.size();
                if (offset >= kCopied)
                    return; // two gigabytes of header lines: no more are compared
                m_copiedHeaders.append(l.bytes).push_back('\n');
                offset |= kCopied;
            }
            if (4 * (m_definedCount + 1) > 3 * m_defined.size()) {
                rehashDefinitions(
                    std::max({ std::size_t(16), 2 * m_defined.size(), m_mostDefinitions + m_mostDefinitions / 3 + 1 }));
                at = &definitionSlot(type, argument);
            }
            *at = Definition { static_cast<std::uint32_t>(offset), lineNumber };
            ++m_definedCount;
        } else {
            add(at->line, Rule::Duplicate, [&] {
                return message(Msg::CheckDuplicate, { quoted(name, type == "SCROLL"), number(l.number) });
            });
            at->line = lineNumber;
        }
    }
}

std::string_view ServerChecker::definedHeaderAt(std::uint32_t at) const
{
    return lineAt(at & kCopied ? std::string_view(m_copiedHeaders) : m_whole, at & ~kCopied);
}

namespace {

/// The key of a definition, type and argument as the server compares them, hashed.
std::uint32_t definitionHash(std::string_view type, std::string_view argument)
{
    return resourceNameHash(argument, resourceNameHash(" ", resourceNameHash(type)));
}

/// The slot a hash starts its search at, in a table of `size` slots.
std::size_t slotOf(std::uint32_t hash, std::size_t size)
{
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * size) >> 32);
}

} // namespace

ServerChecker::Definition& ServerChecker::definitionSlot(std::string_view type, std::string_view argument)
{
    if (m_defined.empty())
        rehashDefinitions(16);
    std::size_t slot = slotOf(definitionHash(type, argument), m_defined.size());
    for (;; slot = slot + 1 == m_defined.size() ? 0 : slot + 1) {
        Definition& d = m_defined[slot];
        if (d.at == kNoDefinition)
            return d;
        const std::string_view name = sectionNameOf(definedHeaderAt(d.at));
        if (knownTypeOf(name) == type && sameResourceName(afterFirstWordOf(name), argument))
            return d;
    }
}

void ServerChecker::rehashDefinitions(std::size_t capacity)
{
    std::vector<Definition> old(capacity);
    old.swap(m_defined);
    for (const Definition& d : old) {
        if (d.at == kNoDefinition)
            continue;
        const std::string_view name = sectionNameOf(definedHeaderAt(d.at));
        definitionSlot(knownTypeOf(name), afterFirstWordOf(name)) = d;
    }
}

void ServerChecker::bookSection(std::string_view argument, std::size_t line)
{
    // Not a structured binding: clang 14 (the fuzz build) cannot capture one in a lambda.
    const auto named = bookNameAndPage(argument);
    const auto& name = named.first;
    const auto& page = named.second;
    const std::string upper = asciiUpper(name);
    if (upper == m_bookName) {
        // A section stood between two pages of this book: it was a line of the page the server took
        // for a header, and the rest of that page went into it.
        if (m_interruptLine && page > m_bookPage) {
            add(m_interruptLine, Rule::BracketLine, [&] {
                return message(Msg::CheckInterruptedBook, { quoted(m_interruptName, false), quoted(name, false) });
            });
        }
    } else if (!m_interruptLine && !m_bookName.empty() && m_bookPage > 0) {
        // Another book's section after a page: the next section of a book tells whether it cut one.
        m_interruptLine = line;
        m_interruptName = "BOOK " + std::string(argument);
        return;
    }
    m_interruptLine = 0;
    m_bookName = upper;
    m_bookPage = page;
}

void ServerChecker::dropped(const ServerLine& l)
{
    std::string what;
    switch (m_kind) {
    case Kind::Page:
        what = message(Msg::CheckWhatPage, { quoted(m_sectionName, false) });
        break;
    case Kind::Scroll:
        what = message(Msg::CheckWhatScroll, { quoted(m_sectionName, true) });
        break;
    case Kind::BookHeader:
        what = message(Msg::CheckWhatBookHeader, { quoted(m_sectionName, false) });
        break;
    default:
        what = message(Msg::CheckWhatSection, { quoted(m_sectionName, false) });
    }
    closeSection();
    if (m_options.own) {
        add(l.number, Rule::DroppedLine, [&] { return message(Msg::CheckTextDroppedLine, { what }); });
        return;
    }
    const std::string_view name = sectionNameOf(l.bytes);
    if (!knownTypeOf(name).empty()) {
        add(l.number, Rule::IndentedHeader, [&] {
            return message(Msg::CheckIndentedHeader, { quoted(name, false), what });
        });
        return;
    }
    m_droppedLine = l.number;
    m_droppedWhat = what;
}

void ServerChecker::resolveDropped(bool textLost)
{
    if (!m_droppedLine)
        return;
    const std::size_t line = m_droppedLine;
    m_droppedLine = 0;
    if (textLost) {
        add(line, Rule::DroppedLine, [&] { return message(Msg::CheckDroppedLineTextLost, { m_droppedWhat }); });
    } else {
        add(line, Rule::LostLine, [&] { return message(Msg::CheckDroppedLine, { m_droppedWhat }); });
    }
}

std::vector<Finding> ServerChecker::checkWhole(std::string_view text)
{
    m_whole = text;
    // The headers that may define something bound the table: it starts at an eighth of that, for
    // files that define a few names again and again, and grows at most once, to the bound (a table
    // growing step by step would be held twice for a moment, again and again).
    std::size_t headers = 0;
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        std::size_t start = at;
        while (start > 0 && text[start - 1] != '\n' && isServerBlank(static_cast<unsigned char>(text[start - 1])))
            --start;
        if (start > 0 && text[start - 1] != '\n' && !(start == 3 && text.starts_with("\xEF\xBB\xBF")))
            continue;
        const std::string_view name = sectionNameOf(lineAt(text, at));
        const std::string_view type = knownTypeOf(name);
        const std::string_view argument = afterFirstWordOf(name);
        if ((type == "SCROLL" || type == "ITEMDEF"
             || (type == "BOOK" && argument.find_first_of(" \t") == std::string_view::npos))
            && !argument.empty())
            ++headers;
    }
    m_mostDefinitions = headers;
    rehashDefinitions(std::max<std::size_t>(16, headers / 6 + 1));
    m_lastPiece = true;
    feed(text);
    return finish();
}

std::vector<Finding> checkScript(std::string_view text, const CheckOptions& options)
{
    std::vector<Finding> findings = ServerChecker(options).checkWhole(text);
    if (!options.clientFont)
        return findings;
    const std::vector<Finding> client = clientLayoutFindings(text, *options.clientFont, options.findingsPerRule);
    std::vector<Finding> merged;
    merged.reserve(findings.size() + client.size());
    std::merge(std::make_move_iterator(findings.begin()), std::make_move_iterator(findings.end()), client.begin(),
               client.end(), std::back_inserter(merged),
               [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return merged;
}

} // namespace qm
