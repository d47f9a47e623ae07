// Windows-1250 and UTF-8: round trips both ways, the strict and the lenient reader agreeing.
#include <string>

#include "fuzz_support.h"
#include "text/encoding.h"
#include "utf8_pieces.h"

using qm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every Windows-1250 text survives the way to UTF-8 and back.
    const std::string utf8 = qm::cp1250ToUtf8(bytes);
    check(qm::isValidUtf8(utf8), "Windows-1250 becomes well-formed UTF-8");
    const std::optional<std::string> back = qm::strictUtf8ToCp1250(utf8);
    check(back && *back == bytes, "Windows-1250 -> UTF-8 -> Windows-1250 gives the same bytes");
    check(qm::utf8ToCp1250(utf8) == bytes, "the lenient reader agrees on well-formed UTF-8");

    // The same bytes read as UTF-8.
    const std::optional<std::string> strict = qm::strictUtf8ToCp1250(bytes);
    check(strict.has_value() == qm::isValidUtf8(bytes), "the strict reader accepts exactly well-formed UTF-8");
    const std::string lenient = qm::utf8ToCp1250(bytes);
    if (strict)
        check(*strict == lenient, "strict and lenient readers agree on well-formed UTF-8");
    // A text already converted converts on unchanged, except what had no fit.
    check(qm::strictUtf8ToCp1250(qm::cp1250ToUtf8(lenient)) == lenient, "a converted text round-trips");

    // Long texts convert in blocks, in place too; short pieces cut where no sequence is split go
    // character by character.
    const std::string expected = qm::utf8ToCp1250InPieces(bytes);
    check(lenient == expected, "blocks and characters convert alike");
    std::string inPlace(bytes);
    inPlace.resize(qm::utf8ToCp1250InPlace(inPlace));
    check(inPlace == lenient, "the conversion in place gives the same bytes");

    const std::string plain = qm::stripDiacritics(bytes);
    check(plain.size() == bytes.size(), "stripping diacritics keeps one byte per character");
    check(qm::stripDiacritics(plain) == plain, "stripping twice changes nothing more");
    return 0;
}
