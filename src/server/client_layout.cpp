#include "client_layout.h"

#include <algorithm>

#include "text/utf8.h"

namespace qm {

namespace {

void appendUnit(std::string& out, char16_t unit)
{
    // A lone half of a surrogate pair has no glyph in the client's fonts; kept as U+FFFD if ever shown.
    appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? char32_t { 0xFFFD } : char32_t { unit });
}

/// String.IsNullOrWhiteSpace of the client's runtime, for the characters a line can still hold.
bool isBlankLine(std::u16string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char16_t c) {
        return c == u' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028
            || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    });
}

/// The client's multi-line layout of a text at `width` pixels, line breaks and all: each laid line
/// as it holds it. Written after the client's own loop, quirks included: the space is 8 pixels wide
/// but only one pixel of it counts against the width, and the first character after a break at a
/// space is taken whatever it is, with the width of the character that broke the line.
std::vector<std::u16string> wrapAsClient(std::u16string_view text, int width, const ClientFont& font)
{
    std::vector<std::u16string> lines;
    std::u16string data;
    const auto length = static_cast<long long>(text.size());
    int lineWidth = 0; // the width of the line's words before its last space
    long long lineChars = 0;
    long long lineStart = 0;
    long long lastSpace = 0;
    int readWidth = 0; // the width since then
    long long readChars = 0;
    auto startLine = [&](long long start) {
        lines.push_back(std::move(data));
        data.clear();
        lineWidth = 0;
        lineChars = 0;
        lineStart = start;
        readWidth = 0;
        readChars = 0;
    };
    for (long long i = 0; i < length; ++i) {
        char16_t unit = text[static_cast<std::size_t>(i)];
        const int glyph = font.glyphAdvance(unit);
        if (glyph == ClientFont::kNoGlyph && unit != u' ' && unit != u'\n' && unit != u'\r')
            continue;
        const int charWidth = glyph == ClientFont::kNoGlyph ? 1 : glyph;
        if (unit == u' ') {
            lastSpace = i;
            lineWidth += readWidth;
            readWidth = 0;
            lineChars += readChars;
            readChars = 0;
        }
        if (lineWidth + readWidth + charWidth > width || unit == u'\n') {
            long long start = lineStart;
            if (lastSpace == lineStart && lastSpace == 0 && unit != u'\n')
                ++start;
            if (unit == u'\n') {
                lineChars += readChars;
                data.resize(static_cast<std::size_t>(lineChars));
                startLine(i + 1);
                lastSpace = i;
                continue;
            }
            if (lastSpace + 1 == start) {
                // No space on the line: the word breaks before this character.
                startLine(i);
                lastSpace = i - 1;
            } else {
                // Back to the last space, which ends the line and is dropped.
                data.resize(static_cast<std::size_t>(lineChars));
                i = lastSpace + 1;
                unit = i < length ? text[static_cast<std::size_t>(i)] : u'\0';
                startLine(i);
            }
        }
        data.push_back(unit);
        readWidth += unit == u' ' ? ClientFont::kSpaceAdvance : unit == u'\r' ? 0 : charWidth;
        ++readChars;
    }
    lines.push_back(std::move(data));
    return lines;
}

/// The last word of one visible line and the first of the next, as the player reads them joined.
std::string joinedWords(const std::string& end, const std::string& start)
{
    const std::size_t endFrom = end.find_last_of(' ');
    const std::size_t startTo
        = start.find(' ', start.find_first_not_of(' ') == std::string::npos ? 0 : start.find_first_not_of(' '));
    return end.substr(endFrom == std::string::npos ? 0 : endFrom + 1) + start.substr(0, startTo);
}

} // namespace

std::u16string clientLineText(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    bool ended = false;
    forEachCodePoint(bytes, [&](char32_t ch, std::size_t) {
        if (ended || ch == 0) {
            ended = true;
            return;
        }
        if (ch == kMalformedCodePoint)
            ch = 0xFFFD;
        if (ch >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
        } else if (ch >= 0x20 && ch < 0xFFFE) {
            out.push_back(static_cast<char16_t>(ch));
        }
    });
    return out;
}

int clientLineWidth(std::u16string_view line, const ClientFont& font)
{
    int width = 0;
    for (const char16_t unit : line) {
        const int glyph = font.glyphAdvance(unit);
        if (glyph != ClientFont::kNoGlyph)
            width += glyph;
        else if (unit == u' ')
            width += ClientFont::kSpaceAdvance;
    }
    return width;
}

std::string visibleText(std::u16string_view line, const ClientFont& font)
{
    std::string out;
    for (const char16_t unit : line)
        if (font.takesRoom(unit))
            appendUnit(out, unit);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

ClientBook layOutBook(const std::vector<std::vector<std::string>>& pages, const ClientFont& font)
{
    ClientBook book;
    const std::size_t pageCount = pages.size();
    const std::size_t slotCount = pageCount * kClientPageLines;

    // Each page fills its eight slots, lines it lacks as empty ones; a page's lines past the eighth
    // land in the next page's slots, which that page then fills again (on the last page they have none).
    std::vector<std::u16string> slots(slotCount);
    for (std::size_t p = 0; p < pageCount; ++p) {
        for (std::size_t k = 0; k < pages[p].size(); ++k) {
            if (k < kClientPageLines) {
                slots[p * kClientPageLines + k] = clientLineText(pages[p][k]);
                continue;
            }
            if (visibleText(clientLineText(pages[p][k]), font).empty())
                continue; // an empty line lost loses nothing
            if (book.overflowLines++ == 0) {
                book.firstOverflowPage = p + 1;
                book.firstOverflowText = visibleText(clientLineText(pages[p][k]), font);
            }
        }
    }

    // One text of every slot: a slot keeps its line break when it is blank or narrow enough.
    std::u16string joined;
    for (std::size_t i = 0; i < slotCount; ++i) {
        joined += slots[i];
        if (i + 1 >= slotCount)
            break;
        const int width = clientLineWidth(slots[i], font);
        if (isBlankLine(slots[i]) || width + ClientFont::kSpaceAdvance < kClientWrapWidth) {
            joined += u'\n';
            continue;
        }
        ClientBook::Join join;
        join.page = i / kClientPageLines + 1;
        join.line = i % kClientPageLines + 1;
        join.width = width;
        join.seen = joinedWords(visibleText(slots[i], font), visibleText(slots[i + 1], font));
        book.joins.push_back(std::move(join));
    }

    const std::vector<std::u16string> laid = wrapAsClient(joined, kClientWrapWidth, font);
    book.pages.resize(pageCount);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        std::string seen = visibleText(laid[i], font);
        if (i < slotCount) {
            book.pages[i / kClientPageLines].push_back(std::move(seen));
        } else if (!seen.empty() && book.lostLines++ == 0) {
            book.firstLostText = std::move(seen);
        }
    }
    for (std::size_t p = 0; p < pageCount; ++p) {
        std::vector<std::string>& shown = book.pages[p];
        for (std::size_t k = 0; k < kClientPageLines; ++k) {
            const std::string written = visibleText(slots[p * kClientPageLines + k], font);
            if (written != (k < shown.size() ? shown[k] : std::string())) {
                book.changedPages.push_back(p + 1);
                break;
            }
        }
        // Trailing empty lines are no lines the player can tell apart from empty slots.
        while (!shown.empty() && shown.back().empty())
            shown.pop_back();
    }
    return book;
}

} // namespace qm
