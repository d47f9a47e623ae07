/*
 * Finds the lines and sections of a script that the server would cut, drop or misread, and returns
 * the findings in line order. referenceCheck skips a byte order mark, feeds each line to one
 * ReferenceChecker and then calls finish once. line() classifies the line, keeps track of the open
 * section and reports what concerns that line, while closeSection reports what is known only at a
 * section's end: the line count of a page and the packed size of a scroll. Both go through add,
 * which limits the findings of each rule and counts the rest.
 */
#include "check_reference.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "compile/scroll_packet.h"

// The server check as it was first written, kept to test the faster one against: the whole text
// read line by line, every line through the one general path.

namespace qm {

namespace {

// Any scroll text of this many bytes or fewer fits in the packet, whatever it holds.
constexpr std::size_t kScrollTextAlwaysFits = 13085;

// There is no default case, so a compiler that warns of unhandled enumerators points here when a
// rule is added. The rules that leave the switch by break are warnings.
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

// The cast matters where char is signed: 0xA0 would otherwise be a negative number.
bool endsInBlank(std::string_view value)
{
    return !value.empty() && isServerBlank(static_cast<unsigned char>(value.back()));
}

/// The value of "KEY=value" when the key is `key` (any case).
bool keyIs(std::string_view line, std::string_view key, std::string_view& value)
{
    // Blanks around the key are dropped, but those in the value stay, as the check for a trailing
    // blank needs them. `value` is a view into `line` and is left alone when the key differs.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !sameResourceName(trimServerBlanks(line.substr(0, eq)), key))
        return false;
    value = line.substr(eq + 1);
    return true;
}

// Takes the lines in order, once each, and is spent after finish(), which moves the findings out.
class ReferenceChecker {
public:
    explicit ReferenceChecker(const CheckOptions& options)
        : m_options(options)
    {
    }

    template <typename Message> void add(std::size_t line, Rule rule, Message&& message)
    {
        Tally& tally = m_tally[static_cast<std::size_t>(rule)];
        if (tally.kept < m_options.findingsPerRule) {
            ++tally.kept;
            m_findings.push_back(Finding { line, kindOf(rule), rule, message() });
        } else if (tally.left++ == 0) {
            tally.leftLine = line;
        }
    }

    // Must run before the section's fields are overwritten, as the messages use the old name, line
    // and counts. The kind becomes None at the end, so a second call does nothing, as when
    // finish() follows an [eof] line.
    void closeSection()
    {
        // A page of exactly clientPageLines lines passes; one more is reported, on the line of the
        // section's header.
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

    void line(const ServerLine& l)
    {
        if (m_afterEof) {
            // Anything but blanks below the end of the file is lost; say so once.
            if (m_eofLine && firstNonBlank(l.bytes)) {
                add(m_eofLine, Rule::EofLine, [&] {
                    return "Řádek „[eof]“ ukončí čtení souboru: server nenačte nic, co stojí pod ním, ani starší knihy "
                           "a "
                           "svitky v souboru. Oprava: nahraďte „[“ a „]“ na tomto řádku kulatými závorkami.";
                });
                // 0 means already told, so further text below [eof] does not even reach the tally.
                m_eofLine = 0;
            }
            return;
        }
        // Comes before the classifying and does not return, so an overlong header is reported and
        // still opens its section.
        if (l.bytes.size() > kServerLineLimit) {
            add(l.number, Rule::LongLine, [&] {
                return "Řádek má " + number(l.bytes.size()) + " bajtů; server čte řádky jen do "
                    + number(kServerLineLimit)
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
            // Copied, because `name` is a view into this line while the messages that use it are
            // built when the section closes.
            m_sectionName.assign(name);
            m_sectionLine = l.number;
            m_sectionLines = 0;
            // Starts the next scroll from an empty packet; otherwise the text of the one before
            // would count towards it.
            m_packet = ScrollPacketSize();
            ServerSection probe;
            probe.name = name;
            const std::string type = probe.type();
            // An unknown type is taken for text that happens to start with a bracket. The kind
            // becomes Other, so the lines below it count towards no page or scroll.
            if (!isKnownSectionType(type)) {
                m_kind = Kind::Other;
                add(l.number, Rule::BracketLine, [&] {
                    return "Řádek textu začíná znakem „[“: server ho přečte jako začátek nové sekce a zbytek stránky "
                           "nebo "
                           "svitku hráč neuvidí. Oprava: nahraďte „[“ a „]“ na začátku řádku kulatými závorkami.";
                });
            } else if (type == "BOOK") {
                // A blank inside the argument tells a page from the book's header: "kniha 1" is a
                // page, "kniha" alone is the header whose TITLE and AUTHOR are checked.
                const std::string_view argument = probe.argument();
                const bool page
                    = std::any_of(argument.begin(), argument.end(), [](char c) { return c == ' ' || c == '\t'; });
                m_kind = page ? Kind::Page : Kind::BookHeader;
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
            const std::string type = probe.type();
            // The type decides how grave the line is: an indented header of a known type gives a
            // warning, anything else is text that ends the page or scroll and is fatal.
            if (isKnownSectionType(type)) {
                add(l.number, Rule::IndentedHeader, [&] {
                    return "Hlavička sekce „" + std::string(probe.name)
                        + "“ nezačíná hned znakem „[“: dnešní server ji nepřečte a sekci vynechá. Oprava: odstraňte "
                          "mezery na začátku řádku.";
                });
            } else {
                add(l.number, Rule::DroppedLine, [&] {
                    return "Řádek začíná mezerou a znakem „[“: server na něm ukončí stránku nebo svitek, řádek zahodí "
                           "a "
                           "zbytek hráč neuvidí. Oprava: nahraďte „[“ a „]“ kulatými závorkami.";
                });
            }
            // Closing may add a finding for the earlier header line after this line's own; the
            // sort in finish() puts them in order. The dropped line itself is not in the section's
            // count.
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
                // The || keeps the second call from touching `value` once TITLE has matched.
                if (title || keyIs(l.bytes, "AUTHOR", value)) {
                    value = withoutCr(value);
                    // A CR left at the end would hide the closing quote, so it is removed first.
                    // The length check stops a lone quote mark from serving as both ends. An
                    // author keeps its quotes.
                    if (title && value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    // A value of nothing but blanks is passed over: it has no visible last
                    // character to lose.
                    if (endsInBlank(value) && !trimServerBlanks(value).empty()) {
                        char byte[8];
                        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(value.back()));
                        const std::string what = title ? "Název" : "Autor";
                        // Walks back over UTF-8 continuation bytes (10xxxxxx) to the start of the
                        // last character, stopping at 0. For C5 A0 it steps from A0 to C5, start +
                        // 1 is then below the size and the message names the character. Without
                        // bookUtf8, or with a plain space at the end, start stays on the last byte
                        // and the other message names that byte.
                        std::size_t start = value.size() - 1;
                        while (m_options.bookUtf8 && start > 0
                               && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80)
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
                                    + ", který server ořízne: hráč uvidí poškozený nebo chybějící poslední znak. "
                                      "Oprava: "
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

    std::vector<Finding> finish()
    {
        // The last section has no header after it to close it.
        closeSection();
        // A rule that went over its limit gets one more finding, placed on the first hit that was
        // not kept.
        for (std::size_t rule = 0; rule < m_tally.size(); ++rule) {
            if (const Tally& tally = m_tally[rule]; tally.left) {
                m_findings.push_back(Finding { tally.leftLine, kindOf(static_cast<Rule>(rule)), static_cast<Rule>(rule),
                                               "Stejný nález se opakuje ještě " + number(tally.left)
                                                   + "× dál ve skriptu, poprvé na tomto řádku." });
            }
        }
        // Section findings carry the header's line but are added after those of the lines inside,
        // hence the sort. Being stable, it leaves findings of one line in the order they were
        // added.
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        // The move is written out because a plain return would copy a member.
        return std::move(m_findings);
    }

private:
    CheckOptions m_options;
    ServerLineClassifier m_classifier;
    std::vector<Finding> m_findings;
    // kept does not pass findingsPerRule, and leftLine has a meaning only when left is not 0.
    struct Tally {
        std::size_t kept = 0;
        std::size_t left = 0;
        std::size_t leftLine = 0;
    };
    // Indexed by the number of the Rule, which finish() casts back.
    std::array<Tally, kRuleCount> m_tally {};
    bool m_afterEof = false;
    std::size_t m_eofLine = 0;
    // None while no section is open for checking; Other for an open section that has no checks of
    // its own.
    enum class Kind { None, Page, Scroll, BookHeader, Other } m_kind = Kind::None;
    std::string m_sectionName;
    std::size_t m_sectionLine = 0;
    std::size_t m_sectionLines = 0;
    ScrollPacketSize m_packet;
};

} // namespace

std::vector<Finding> referenceCheck(std::string_view text, const CheckOptions& options)
{
    // The mark would otherwise stand before the first bracket, and a header on the first line
    // would not begin with it.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    ReferenceChecker checker(options);
    forEachServerLine(text, [&](const ServerLine& l) {
        // Goes on below [eof] too, as line() must see the text there to report that it is lost.
        checker.line(l);
        return true;
    });
    return checker.finish();
}

} // namespace qm
