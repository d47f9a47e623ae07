#include "server_check.h"

#include "scroll_packet.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace qm {

namespace {

// Any scroll text of this many bytes or fewer fits in the packet, whatever it holds.
constexpr std::size_t kScrollTextAlwaysFits = 13085;

// Section types the server reads in script files; a header of any other type is a line of text that
// happened to begin with "[".
constexpr std::array<std::string_view, 62> kSectionTypes = {
    "ADVANCE",     "AREA",        "AREADEF",      "BLOCKEMAIL",  "BLOCKIP",   "BOOK",
    "CHAMPION",    "CHARDEF",     "COMMENT",      "DEFMESSAGE",  "DEFNAME",   "DEFNAMES",
    "DIALOG",      "EOF",         "EVENTS",       "FAME",        "FUNCTION",  "GMPAGE",
    "ITEMDEF",     "KARMA",       "KRDIALOGLIST", "MENU",        "MOONGATES", "MULTIDEF",
    "NAMES",       "NEWBIE",      "NOTOTITLES",   "OBSCENE",     "PLEVEL",    "REGIONRESOURCE",
    "REGIONTYPE",  "RESDEFNAME",  "RESOURCELIST", "RESOURCES",   "ROOM",      "ROOMDEF",
    "RUNES",       "SCROLL",      "SECTOR",       "SERVER",      "SERVERS",   "SKILL",
    "SKILLCLASS",  "SKILLMENU",   "SPAWN",        "SPEECH",      "SPELL",     "SPHERE",
    "SPHERECRYPT", "STARTS",      "STAT",         "TELEPORTERS", "TEMPLATE",  "TIMERF",
    "TIP",         "TYPEDEF",     "TYPEDEFS",     "WC",          "WEBPAGE",   "WORLDCHAR",
    "WORLDITEM",   "WORLDSCRIPT",
};

FindingKind kindOf(Rule rule)
{
    switch (rule) {
    case Rule::BracketLine:
    case Rule::DroppedLine:
    case Rule::EofLine:
    case Rule::LongLine:
    case Rule::ScrollPacket:
        return FindingKind::Fatal;
    case Rule::PageLines:
    case Rule::TrimmedValue:
    case Rule::IndentedHeader:
        break;
    }
    return FindingKind::Warning;
}

std::string number(std::size_t n)
{
    return std::to_string(n);
}

bool endsInBlank(std::string_view value)
{
    return !value.empty() && isServerBlank(static_cast<unsigned char>(value.back()));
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
        upper[length++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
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

ServerChecker::ServerChecker(const CheckOptions& options)
    : m_options(options)
{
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
    feedLines(piece);
}

void ServerChecker::feedLines(std::string_view piece)
{
    m_splitter.feed(piece, [this](const ServerLine& l) {
        // Most lines of a book: plain text lines of a page, counted here without a call.
        if (m_kind == Kind::Page && isPlainPageLine(l.bytes)) {
            ++m_sectionLines;
            return;
        }
        line(l);
    });
}

std::vector<Finding> ServerChecker::finish()
{
    m_splitter.finish([this](const ServerLine& l) { line(l); });
    closeSection();
    for (std::size_t rule = 0; rule < m_tally.size(); ++rule) {
        if (const Tally& tally = m_tally[rule]; tally.left) {
            m_findings.push_back(Finding { tally.leftLine, kindOf(static_cast<Rule>(rule)), static_cast<Rule>(rule),
                                           "Stejný nález se opakuje ještě " + number(tally.left)
                                               + "× dál ve skriptu, poprvé na tomto řádku." });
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
            return "Stránka „" + m_sectionName + "“ má " + number(m_sectionLines)
                + " řádků tak, jak je server pošle (prázdný řádek před další sekcí se počítá); klient jich na "
                  "stránce ukáže "
                + number(m_options.clientPageLines)
                + " a další řádek uloží na místo následující stránky. Oprava: nastavte méně řádků na stránku.";
        });
    }
    if (m_kind == Kind::Scroll) {
        const std::size_t size = m_packet.size();
        if (size > kScrollPacketLimit) {
            add(m_sectionLine, Rule::ScrollPacket, [&] {
                return "Svitek „" + m_sectionName + "“ zabere po kompresi " + number(size)
                    + " bajtů, server jich hráči pošle nejvýš " + number(kScrollPacketLimit)
                    + ": text se neodešle a hráč, který svitek otevře, bude odpojen. Zkraťte text (do "
                    + number(kScrollTextAlwaysFits) + " bajtů projde vždy).";
            });
        }
    }
    m_kind = Kind::None;
}

bool ServerChecker::nextPageHeader(const ServerLine& l)
{
    // The line begins as the open page's header did up to the blank after the book's name, so it is
    // a header of type BOOK that is not the end of the file; the name runs to the first "]" (there is
    // none in that beginning) or the end of the line, blanks trimmed. It opens a page when anything
    // but blanks follows that blank.
    const std::string_view bytes = l.bytes;
    if (m_kind != Kind::Page || bytes.size() > kServerLineLimit || !bytes.starts_with(m_pagePrefix))
        return false;
    const std::size_t close = bytes.find(']', m_pagePrefix.size());
    const std::string_view name
        = trimServerBlanks(bytes.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    if (name.data() + name.size() <= bytes.data() + m_pagePrefix.size())
        return false;
    closeSection();
    m_sectionName.assign(name);
    m_sectionLine = l.number;
    m_sectionLines = 0;
    m_packet = ScrollPacketSize();
    m_kind = Kind::Page;
    return true;
}

void ServerChecker::line(const ServerLine& l)
{
    // Most lines of a script are lines of a page that do not begin with "[" after blanks (feedLines
    // counts those that begin with neither): the server keeps them and they count towards the page,
    // nothing more. Most of the rest open the book's next page.
    if (m_kind == Kind::Page && l.bytes.size() <= kServerLineLimit && firstNonBlank(l.bytes) != '[') {
        ++m_sectionLines; // blanks first, as the empty line before the next page's header
        return;
    }
    if (nextPageHeader(l))
        return;
    if (m_afterEof) {
        // Anything but blanks below the end of the file is lost; say so once.
        if (m_eofLine && firstNonBlank(l.bytes)) {
            add(m_eofLine, Rule::EofLine, [&] {
                return "Řádek „[eof]“ ukončí čtení souboru: server nenačte nic, co stojí pod ním, ani starší knihy a "
                       "svitky v souboru. Oprava: nahraďte „[“ a „]“ na tomto řádku kulatými závorkami.";
            });
            m_eofLine = 0;
        }
        return;
    }
    if (l.bytes.size() > kServerLineLimit) {
        add(l.number, Rule::LongLine, [&] {
            return "Řádek má " + number(l.bytes.size()) + " bajtů; server čte řádky jen do " + number(kServerLineLimit)
                + " bajtů. Delší řádek ztratí konec, nebo server vynechá celý soubor i soubory načtené po něm. "
                  "Oprava: rozdělte dlouhé slovo nebo odstavec.";
        });
    }
    switch (m_classifier.classify(l.bytes)) {
    case LineRole::Eof:
        closeSection();
        m_afterEof = true;
        m_eofLine = l.number;
        return;
    case LineRole::Header: {
        closeSection();
        const std::string_view name = sectionNameOf(l.bytes);
        m_sectionName.assign(name);
        m_sectionLine = l.number;
        m_sectionLines = 0;
        m_packet = ScrollPacketSize();
        ServerSection probe;
        probe.name = name;
        const std::string_view type = knownTypeOf(name);
        if (type.empty()) {
            m_kind = Kind::Other;
            add(l.number, Rule::BracketLine, [&] {
                return "Řádek textu začíná znakem „[“: server ho přečte jako začátek nové sekce a zbytek stránky nebo "
                       "svitku hráč neuvidí. Oprava: nahraďte „[“ a „]“ na začátku řádku kulatými závorkami.";
            });
        } else if (type == "BOOK") {
            const std::string_view argument = probe.argument();
            const std::size_t blank = argument.find_first_of(" \t");
            m_kind = blank != std::string_view::npos ? Kind::Page : Kind::BookHeader;
            if (m_kind == Kind::Page) // the beginning the book's next pages share with this header
                m_pagePrefix.assign(
                    l.bytes.substr(0, static_cast<std::size_t>(argument.data() - l.bytes.data()) + blank + 1));
        } else if (type == "SCROLL") {
            m_kind = Kind::Scroll;
        } else {
            m_kind = Kind::Other;
        }
        return;
    }
    case LineRole::Dropped: {
        ServerSection probe;
        probe.name = sectionNameOf(l.bytes);
        if (!knownTypeOf(probe.name).empty()) {
            add(l.number, Rule::IndentedHeader, [&] {
                return "Hlavička sekce „" + std::string(probe.name)
                    + "“ nezačíná hned znakem „[“: dnešní server ji nepřečte a sekci vynechá. Oprava: odstraňte "
                      "mezery na začátku řádku.";
            });
        } else {
            add(l.number, Rule::DroppedLine, [&] {
                return "Řádek začíná mezerou a znakem „[“: server na něm ukončí stránku nebo svitek, řádek zahodí a "
                       "zbytek hráč neuvidí. Oprava: nahraďte „[“ a „]“ kulatými závorkami.";
            });
        }
        closeSection();
        return;
    }
    case LineRole::Body:
        ++m_sectionLines;
        if (m_kind == Kind::Scroll)
            m_packet.addLine(l.bytes);
        if (m_kind == Kind::BookHeader) {
            std::string_view value;
            const bool title = keyIs(l.bytes, "TITLE", value);
            if (title || keyIs(l.bytes, "AUTHOR", value)) {
                value = withoutCr(value);
                if (title && value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                if (endsInBlank(value) && !trimServerBlanks(value).empty()) {
                    char byte[8];
                    std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(value.back()));
                    const std::string what = title ? "Název" : "Autor";
                    std::size_t start = value.size() - 1;
                    while (m_options.bookUtf8 && start > 0 && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80)
                        --start;
                    if (start + 1 < value.size()) {
                        // A UTF-8 character whose last byte is one the server takes for a blank.
                        add(l.number, Rule::TrimmedValue, [&] {
                            return what + " knihy končí znakem „" + std::string(value.substr(start))
                                + "“, jehož poslední bajt 0x" + byte
                                + " server ořízne: hráč uvidí poškozený znak. Oprava: přidejte za poslední znak "
                                  "tečku.";
                        });
                    } else {
                        add(l.number, Rule::TrimmedValue, [&] {
                            return what + " knihy končí bajtem 0x" + byte
                                + ", který server ořízne: hráč uvidí poškozený nebo chybějící poslední znak. Oprava: "
                                  "odstraňte mezeru na konci, nebo přidejte za poslední znak tečku.";
                        });
                    }
                }
            }
        }
        return;
    case LineRole::Outside:
        return;
    }
}

std::vector<Finding> checkScript(std::string_view text, const CheckOptions& options)
{
    ServerChecker checker(options);
    checker.feed(text);
    return checker.finish();
}

} // namespace qm
