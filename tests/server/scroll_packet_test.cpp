#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "server/scroll_packet.h"

namespace qm {
namespace {

TEST(ScrollPacketCode, LengthsFormACompletePrefixCode)
{
    const auto& lengths = huffmanCodeLengths();
    std::uint64_t kraft = 0; // sum of 2^(11 - length), in units of 2^-11
    unsigned shortest = 99, longest = 0;
    for (const std::uint8_t length : lengths) {
        ASSERT_GE(length, 1);
        ASSERT_LE(length, 11);
        kraft += std::uint64_t { 1 } << (11 - length);
        shortest = std::min<unsigned>(shortest, length);
        longest = std::max<unsigned>(longest, length);
    }
    EXPECT_EQ(kraft, std::uint64_t { 1 } << 11);
    EXPECT_EQ(shortest, 2u);
    EXPECT_EQ(longest, 11u);
    EXPECT_EQ(lengths[kHuffmanTerminal], 4);
}

/// The packet as the server lays it out, byte by byte.
std::string literalScrollPacket(const std::vector<std::string_view>& lines)
{
    std::string text;
    for (const std::string_view line : lines)
        (text += line) += '\r';
    const auto be16 = [](std::size_t v) { return std::string { char((v >> 8) & 0xFF), char(v & 0xFF) }; };
    std::string packet = "\xA6" + be16(text.size() + 11) + '\x02' + std::string(4, '\0') + be16(text.size() + 2);
    return packet + text + '\0';
}

TEST(ScrollPacketSize, TinyPacketsCountedByHand)
{
    struct Case {
        const char* name;
        std::size_t actual;
        std::size_t expected;
    };
    using namespace std::literals;
    const std::vector<Case> cases {
        { "nothing: the terminal symbol alone, 4 bits", compressedSize(""), 1 },
        { "two 0x00: 2 + 2 + 4 = 8 bits, one byte without padding", compressedSize("\0\0"sv), 1 },
        { "three 0x00: 10 bits", compressedSize("\0\0\0"sv), 2 },
        { "one 0xA6: 11 + 4 bits", compressedSize("\xA6"), 2 },
        // A6 00 0B 02 00 00 00 00 00 02 00: 11+2+8+6+2*4+2+6+2, terminal 4 = 49 bits
        { "scroll without lines", compressedScrollPacketSize({}), 7 },
        // A6 00 0D 02 00 00 00 00 00 04 'a' 0D 00: 11+2+8+6+2*4+2+7+7+8+2, terminal 4 = 65 bits
        { "scroll holding \"a\"", compressedScrollPacketSize({ "a" }), 9 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ScrollPacketSize, EqualsTheCompressedLiteralPacket)
{
    const std::string wide(300, 'x'), worst(5000, '\xFC'), czech = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
    const std::vector<std::vector<std::string_view>> scrolls {
        { "" },
        { "", "", "" },
        { "Jedna", "dv\xEC", "  t\xF8i  " },
        { wide, czech, "\t\r" }, // 16-bit fields with a high byte; a CR kept from the file
        { worst, worst, wide },
    };
    for (const auto& lines : scrolls)
        EXPECT_EQ(compressedScrollPacketSize(lines), compressedSize(literalScrollPacket(lines))) << lines.size();
}

TEST(ScrollPacketSize, AnyTextOf13085BytesFitsAndTheWorstOf13086DoesNot)
{
    // The worst text of n bytes (its 0x0D included) is one line of n - 1 bytes of the longest code.
    const std::string worst(13085, '\xA6');
    std::size_t largest = 0;
    for (std::size_t n = 1; n <= 13085; ++n)
        largest = std::max(largest, compressedScrollPacketSize({ std::string_view(worst).substr(0, n - 1) }));
    EXPECT_EQ(largest, 17999u);
    EXPECT_EQ(compressedScrollPacketSize({ worst }), 18001u);
}

/// `paragraph` repeated and cut at spaces into lines of at most 60 bytes, `textBytes` bytes in all with
/// each line's 0x0D.
std::vector<std::string> proseLines(const std::string& paragraph, std::size_t textBytes)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t total = 0, at = 0;
    while (total < textBytes) {
        const std::size_t space = paragraph.find(' ', at);
        std::string word = paragraph.substr(at, space - at);
        at = space == std::string::npos ? 0 : space + 1;
        if (!line.empty() && line.size() + 1 + word.size() > 60) {
            total += line.size() + 1;
            lines.push_back(std::exchange(line, {}));
        }
        line += (line.empty() ? "" : " ") + word;
        if (total + line.size() + 1 >= textBytes) {
            line.resize(textBytes - total - 1);
            total = textBytes;
            lines.push_back(line);
        }
    }
    return lines;
}

std::size_t proseSize(const std::string& paragraph, std::size_t textBytes)
{
    const std::vector<std::string> lines = proseLines(paragraph, textBytes);
    std::size_t total = 0;
    for (const std::string& line : lines)
        total += line.size() + 1;
    EXPECT_EQ(total, textBytes);
    return compressedScrollPacketSize({ lines.begin(), lines.end() });
}

/// Czech prose written in UTF-8 here, sent as Windows-1250.
std::string windows1250(std::string text)
{
    static const std::pair<const char*, char> letters[] = {
        { "á", '\xE1' }, { "č", '\xE8' }, { "ď", '\xEF' }, { "é", '\xE9' }, { "ě", '\xEC' }, { "í", '\xED' },
        { "ň", '\xF2' }, { "ó", '\xF3' }, { "ř", '\xF8' }, { "š", '\x9A' }, { "ť", '\x9D' }, { "ú", '\xFA' },
        { "ů", '\xF9' }, { "ý", '\xFD' }, { "ž", '\x9E' }, { "Ř", '\xD8' }, { "Ž", '\x8E' }, { "Č", '\xC8' },
    };
    for (const auto& [utf8, byte] : letters)
        for (std::size_t at; (at = text.find(utf8)) != std::string::npos;)
            text.replace(at, std::string_view(utf8).size(), 1, byte);
    return text;
}

const std::string kEnglish = "Long ago, when dragons still flew above the forests, an old scribe named Andrew lived "
                             "below the castle. Every morning he lit the fire, sharpened a goose quill and wrote into "
                             "the chronicle everything the pilgrims told him: of battles by the river, of gold hidden "
                             "under the roots of oaks, of the witch who could call down the rain. People laughed that "
                             "he wrote fairy tales, but he knew that every legend holds a grain of truth. One autumn "
                             "evening a young knight with a broken shield knocked at the door and asked for a bed.";

const std::string kCzech = windows1250(
    "Kdysi dávno, v době, kdy se nad hvozdy ještě vznášeli draci, žil v podhradí starý písař jménem Ondřej. "
    "Každého rána rozdělal oheň v krbu, nabrousil husí brk a zapisoval do kroniky všechno, co mu poutníci "
    "vyprávěli: o bitvách u řeky, o zlatě ukrytém pod kořeny dubů, o čarodějnici, která uměla přivolat déšť. "
    "Lidé se mu smáli, že píše pohádky, ale on věděl, že každá pověst má v sobě zrnko pravdy. Jednoho "
    "podzimního večera zaklepal na dveře mladý rytíř s rozbitým štítem a požádal o nocleh. Řekl, že přichází "
    "z hradu na severu, kde se zdi samy od sebe rozpadají v prach a studny vysychají.");

TEST(ScrollPacketSize, MeasuredProseLimitsLandNearTheLimit)
{
    // Measured: 19,798 bytes of ASCII text and 17,486 bytes of Czech text were the most that fit. Other
    // prose of those lengths compresses a little differently, but must land close to the limit.
    const std::size_t english = proseSize(kEnglish, 19798), czech = proseSize(kCzech, 17486);
    EXPECT_NEAR(double(english), double(kScrollPacketLimit), 0.08 * kScrollPacketLimit) << english;
    EXPECT_NEAR(double(czech), double(kScrollPacketLimit), 0.08 * kScrollPacketLimit) << czech;

    // Text thick with accented letters costs more than the measured Czech text did: the same length fails.
    const std::string dense = windows1250("Příliš žluťoučký kůň úpěl ďábelské ódy. ");
    EXPECT_GT(proseSize(dense, 17486), kScrollPacketLimit);
}

} // namespace
} // namespace qm
