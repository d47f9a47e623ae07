#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "server/library_fixtures.h"

// A small shard for the tests that mend a library: a server folder with sphere.ini and its tables,
// script files of both line-end styles (one with a UTF-8 mark), books with their items, older copies
// the server hides, a scroll, a file the server never loads. Written by code, the same on every run.

namespace qm::test {

inline std::string withCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

inline std::string mendScroll(const std::string& number, const std::string& text)
{
    return "[SCROLL SCROLL_" + number + "]\n" + text + "\n\n[ITEMDEF i_pergamen_" + number
        + "]\nid=i_scroll_blank\nON=@DClick\nSRC.SCROLL scroll_" + number + "\nRETURN 1\n\n";
}

/// The shard: `books` books a file in `files` loaded files (scripts/knihy_N.scp), the numbers of the
/// series with gaps, every fifth file in CR LF with a UTF-8 mark. Hidden copies (the same text as the
/// copy the server shows): a book of every third file again in the next file, and the first file's first
/// book twice in it. A scroll in the first file; a book in a file the server never loads.
inline void writeMendFolder(const std::filesystem::path& dir, std::size_t files = 4, std::size_t books = 3)
{
    Dice dice(36);
    writeBytes(dir / "sphere.ini", "[SPHERE]\r\nScpFiles=scripts/\r\n");
    writeBytes(dir / "spheretables.scp", "[RESOURCES]\r\nscripts/zaklad.scp\r\n\r\n[EOF]\r\n");
    writeBytes(dir / "scripts/zaklad.scp", "// the shard's own\n[FUNCTION f_ahoj]\nSRC.SYSMESSAGE ahoj\n\n[EOF]\n");
    writeBytes(dir / "stare/pozn.scp", "[BOOK Poznamky]\nTITLE=Pozn\n\n[BOOK Poznamky 1]\nnikdy nenacteno\n[EOF]\n");
    std::size_t number = 0;
    std::string carried; // an older copy of a book of the next file
    std::string firstBook;
    for (std::size_t f = 0; f < files; ++f) {
        std::string text = "// knihy " + std::to_string(f) + "\n\n" + carried;
        carried.clear();
        if (f == 0)
            text += mendScroll("0001", "Svitek pro hrace, jen ASCII.");
        for (std::size_t b = 0; b < books; ++b) {
            number += 1 + dice.below(3); // gaps in the series
            char name[32];
            std::snprintf(name, sizeof name, "Kniha_%03zu_kestrin", number);
            Dice same(number);
            const std::string book
                = bookScript(name, "Kniha " + std::to_string(number), "Pisar " + std::to_string(f), 2, 3, same);
            text += book;
            // A copy in the next file: the server hides this one behind it. The first file holds its
            // first book twice: the upper copy is hidden.
            if ((f + 1) % 3 == 0 && b == 1)
                carried = book;
            if (f == 0 && b == 0)
                firstBook = book;
            if (f == 0 && b == books - 1)
                text += firstBook;
        }
        text += "[EOF]\n";
        char fileName[64];
        std::snprintf(fileName, sizeof fileName, "scripts/knihy_%zu.scp", f);
        writeBytes(dir / fileName, f % 5 == 1 ? "\xEF\xBB\xBF" + withCrLf(text) : text);
    }
}

} // namespace qm::test
