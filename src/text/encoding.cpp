#include "text/encoding.h"

#include "text/cp1250_data.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

namespace {

// Windows-1252 bytes 0x80-0x9F; 0xA0-0xFF are the Latin-1 characters of the same number.
constexpr std::array<char32_t, 32> kCp1252LowHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kMalformed = 0xFFFFFFFF;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

using Bytes = const unsigned char*;

/// Windows-1250 byte of every BMP character, encodable or by best fit; 0 for none. Index 0 is never
/// asked for: ASCII is handled before the table.
using BmpTable = std::array<unsigned char, 0x10000>;

const BmpTable& bmpTable()
{
    static const BmpTable table = [] {
        BmpTable t {};
        for (const auto& fit : detail::cp1250BestFits) {
            if (fit.codePoint < t.size())
                t[fit.codePoint] = fit.byte;
        }
        for (std::size_t i = 0; i < detail::cp1250HighChars.size(); ++i)
            t[detail::cp1250HighChars[i]] = static_cast<unsigned char>(0x80 + i);
        for (unsigned char c = 1; c < 0x80; ++c)
            t[c] = c;
        return t;
    }();
    return table;
}

std::optional<unsigned char> lookUp(char32_t ch, const BmpTable& table)
{
    if (ch < 0x80)
        return static_cast<unsigned char>(ch);
    if (ch < table.size()) {
        if (const unsigned char byte = table[ch])
            return byte;
        return std::nullopt;
    }
    const auto& fits = detail::cp1250BestFits;
    const auto it = std::lower_bound(fits.begin(), fits.end(), ch,
                                     [](const detail::Cp1250BestFit& fit, char32_t c) { return fit.codePoint < c; });
    if (it != fits.end() && it->codePoint == ch)
        return it->byte;
    return std::nullopt;
}

/// First byte at or after p that is not ASCII, or end. Eight bytes at a time while it can.
Bytes skipAscii(Bytes p, Bytes end)
{
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
        p += 8;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

/// Decodes the UTF-8 sequence at p (p < end) into ch and returns the bytes it takes. A sequence that is
/// not well-formed (overlong, surrogate, above U+10FFFF, cut short, stray continuation byte) gives
/// kMalformed and takes the longest prefix that could have begun a valid sequence, at least one byte,
/// so each malformed sequence counts once and the byte that broke it starts the next one.
std::size_t decodeOne(Bytes p, Bytes end, char32_t& ch)
{
    const unsigned char lead = *p;
    if (lead < 0x80) {
        ch = lead;
        return 1;
    }
    std::size_t trailing;
    char32_t cp;
    unsigned char low = 0x80; // allowed range of the first continuation byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        ch = kMalformed;
        return 1;
    }
    for (std::size_t i = 1; i <= trailing; ++i) {
        if (p + i == end || p[i] < low || p[i] > high) {
            ch = kMalformed;
            return i;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    ch = cp;
    return trailing + 1;
}

struct Utf8Form {
    unsigned char length = 0;
    std::array<char, 3> bytes {};
};

/// UTF-8 form of every byte 0x80-0xFF; all lie in the BMP.
const std::array<Utf8Form, 128>& highUtf8()
{
    static const auto forms = [] {
        std::array<Utf8Form, 128> f {};
        for (std::size_t i = 0; i < f.size(); ++i) {
            const char32_t ch = detail::cp1250HighChars[i];
            if (ch < 0x800) {
                f[i].length = 2;
                f[i].bytes = { static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F)), 0 };
            } else {
                f[i].length = 3;
                f[i].bytes = { static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
                               static_cast<char>(0x80 | (ch & 0x3F)) };
            }
        }
        return f;
    }();
    return forms;
}

} // namespace

char32_t cp1250ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? byte : detail::cp1250HighChars[byte - 0x80];
}

std::optional<unsigned char> unicodeToCp1250(char32_t ch)
{
    if (ch > kMaxCodePoint)
        return std::nullopt;
    return lookUp(ch, bmpTable());
}

bool isValidUtf8(std::string_view bytes)
{
    auto p = reinterpret_cast<Bytes>(bytes.data());
    const auto end = p + bytes.size();
    while ((p = skipAscii(p, end)) != end) {
        // Two-byte letters (every accented Latin letter) are most of what is not ASCII, and words mix
        // them with ASCII letters: both are checked here, a byte at a time, until something else.
        while (end - p >= 2) {
            if (p[0] < 0x80)
                ++p;
            else if (static_cast<unsigned char>(p[0] - 0xC2) <= 0xDF - 0xC2 && (p[1] & 0xC0) == 0x80)
                p += 2;
            else
                break;
        }
        if (p == end)
            break;
        char32_t ch;
        p += decodeOne(p, end, ch);
        if (ch == kMalformed)
            return false;
    }
    return true;
}

std::string printableBytes(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    const auto escape = [&](unsigned char byte) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 15];
    };
    auto p = reinterpret_cast<Bytes>(bytes.data());
    const auto end = p + bytes.size();
    while (p != end) {
        char32_t ch;
        const std::size_t length = decodeOne(p, end, ch);
        // C1 controls too: a terminal takes U+009B for the start of an escape sequence.
        if (ch == kMalformed || ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)) {
            escape(*p);
            ++p;
        } else {
            shown.append(reinterpret_cast<const char*>(p), length);
            p += length;
        }
    }
    return shown;
}

std::string replaceMalformedUtf8(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 16);
    auto p = reinterpret_cast<Bytes>(bytes.data());
    const auto end = p + bytes.size();
    while (p != end) {
        char32_t ch;
        const std::size_t length = decodeOne(p, end, ch);
        if (ch == kMalformed) {
            out += "\xEF\xBF\xBD";
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), length);
            p += length;
        }
    }
    return out;
}

namespace {

#if defined(__SSE2__)
/// One block of sixteen bytes (fifteen when the last is a lead byte) holding only ASCII and whole
/// two-byte sequences, converted at once: the block is copied, then each letter is written over its
/// lead byte and the rest of the block moved one place down over the continuation byte. Returns the
/// bytes taken, or 0 when the block holds anything else. Reads up to 33 bytes at `p` and writes up to
/// 33 at `o`, so the caller keeps that much room (in place: `o` at least 33 bytes behind `p`).
int convertBlock(Bytes p, char*& o, const BmpTable& table, Unfitted* unfitted)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
    if (high == 0) {
        o += 16;
        return 16;
    }
    const auto cont = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
    auto lead = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32)))));
    if (((high & ~(cont | lead)) & 0xFFFFu) != 0)
        return 0;                                // a byte of a longer sequence, or one never found in UTF-8
    const int length = lead & 0x8000u ? 15 : 16; // a last lead waits for the next block
    lead &= (1u << length) - 1;
    if ((cont & ((1u << length) - 1)) != lead << 1)
        return 0; // a continuation without its lead, or a lead without its continuation
    char* out = o;
    int moved = 0;
    while (lead) {
        const int at = std::countr_zero(lead);
        lead &= lead - 1;
        const char32_t ch = ((p[at] & 0x1Fu) << 6) | (p[at + 1] & 0x3Fu);
        const unsigned fit = table[ch];
        if (!fit && unfitted)
            unfitted->add(ch);
        out[at - moved] = static_cast<char>(fit ? fit : '?');
        ++moved;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 1 - (moved - 1)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 2)));
    }
    o += length - moved;
    return length;
}
#endif

/// Converts UTF-8 into `o` (room for one byte per input byte); returns the end of the output, or
/// nullptr when `strict` and a malformed sequence is met. `inPlace`: `o` starts at `p`. Characters
/// without a fit are added to `unfitted` when given.
char* convertUtf8(Bytes p, const Bytes end, char* o, bool strict, bool inPlace, Unfitted* unfitted)
{
    const BmpTable& table = bmpTable();
    while (p != end) {
        // Character by character up to here.
        Bytes slowUntil = p + 1;
#if defined(__SSE2__)
        // Sixteen bytes at a time while they are ASCII and letters of two bytes (Czech text: its
        // letters come at random among ASCII, which a branch per character would mispredict).
        while (end - p >= 33 && (!inPlace || p - reinterpret_cast<Bytes>(o) >= 33)) {
            const int taken = convertBlock(p, o, table, unfitted);
            if (taken == 0) {
                slowUntil = p + 16; // past what the block test refused, before it is tried again
                break;
            }
            p += taken;
        }
        // Plain ASCII runs while the room above is lacking; the load comes before the store.
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            p += 16;
            o += 16;
        }
#endif
        while (p < slowUntil && p != end) {
            const unsigned char lead = *p;
            if (lead < 0x80) {
                *o++ = static_cast<char>(lead);
                ++p;
                continue;
            }
            // Two-byte sequences (all of Windows-1250's letters) go straight to the table.
            if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
                const char32_t ch = ((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu);
                const unsigned char byte = table[ch];
                if (!byte && unfitted)
                    unfitted->add(ch);
                *o++ = static_cast<char>(byte ? byte : '?');
                p += 2;
                continue;
            }
            char32_t ch;
            p += decodeOne(p, end, ch);
            if (ch == kMalformed && strict)
                return nullptr;
            const auto byte = ch == kMalformed ? std::nullopt : lookUp(ch, table);
            if (!byte && ch != kMalformed && unfitted)
                unfitted->add(ch);
            *o++ = static_cast<char>(byte.value_or('?'));
        }
    }
    return o;
}

} // namespace

std::string utf8ToCp1250(std::string_view utf8, Unfitted* unfitted)
{
    // Every code point and every malformed sequence takes at least one byte and gives exactly one.
    std::string out(utf8.size(), '\0');
    const auto p = reinterpret_cast<Bytes>(utf8.data());
    char* const o = convertUtf8(p, p + utf8.size(), out.data(), false, false, unfitted);
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::size_t utf8ToCp1250InPlace(std::span<char> text, Unfitted* unfitted)
{
    const auto p = reinterpret_cast<Bytes>(text.data());
    return static_cast<std::size_t>(convertUtf8(p, p + text.size(), text.data(), false, true, unfitted) - text.data());
}

std::optional<std::string> strictUtf8ToCp1250(std::string_view utf8, Unfitted* unfitted)
{
    std::string out(utf8.size(), '\0');
    const auto p = reinterpret_cast<Bytes>(utf8.data());
    Unfitted found;
    char* const o = convertUtf8(p, p + utf8.size(), out.data(), true, false, &found);
    if (!o)
        return std::nullopt;
    if (unfitted)
        unfitted->add(found); // only for text taken as UTF-8
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string cp1250ToUtf8(std::string_view text)
{
    const auto& forms = highUtf8();
    auto p = reinterpret_cast<Bytes>(text.data());
    const auto end = p + text.size();

    std::size_t size = text.size();
    for (Bytes q = p; (q = skipAscii(q, end)) != end; ++q)
        size += forms[*q - 0x80].length - 1u;

    std::string out(size, '\0');
    char* o = out.data();
    while (p != end) {
        const Bytes run = skipAscii(p, end);
        std::memcpy(o, p, static_cast<std::size_t>(run - p));
        o += run - p;
        p = run;
        if (p == end)
            break;
        const Utf8Form& form = forms[*p++ - 0x80];
        std::memcpy(o, form.bytes.data(), form.length);
        o += form.length;
    }
    return out;
}

char32_t cp1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCp1252LowHigh[byte - 0x80] : byte;
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

void stripDiacriticsInPlace(std::span<char> text)
{
    for (char& c : text)
        c = static_cast<char>(detail::cp1250Stripped[static_cast<unsigned char>(c)]);
}

std::string stripDiacritics(std::string_view text)
{
    std::string out(text.size(), '\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char c) { return static_cast<char>(detail::cp1250Stripped[static_cast<unsigned char>(c)]); });
    return out;
}

} // namespace qm
