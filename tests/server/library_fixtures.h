#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Made-up libraries of a shard, written by code so that no foreign script is ever copied: a large one
// for the benchmarks and one shaped like a server's stock script pack (hundreds of files of every
// section kind, one file of 45 hand-written books and poems) for the test that finds nothing false.

namespace qm::test {

/// Deterministic numbers (a linear congruential generator): the same library on every run.
class Dice {
public:
    explicit Dice(std::uint64_t seed)
        : m_state(seed * 2862933555777941757ull + 3037000493ull)
    {
    }
    std::size_t below(std::size_t n)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((m_state >> 33) % n);
    }

private:
    std::uint64_t m_state;
};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline const std::vector<std::string>& czechWords()
{
    static const std::vector<std::string> words = {
        "kůň",   "žluťoučký", "úpěl",    "ďábelské", "ódy",   "hrad", "král",  "meč",   "řeka",  "les",
        "stín",  "píseň",     "noc",     "světlo",   "cesta", "moře", "loď",   "kámen", "oheň",  "vítr",
        "zlato", "stříbro",   "čaroděj", "drak",     "rytíř", "věž",  "brána", "údolí", "hora",  "sníh",
        "a",     "i",         "v",       "na",       "do",    "pod",  "nad",   "se",    "jako",  "když",
        "byl",   "šel",       "viděl",   "zpíval",   "spal",  "bděl", "tichý", "starý", "mladý", "temný",
    };
    return words;
}

inline std::string sentence(Dice& dice, std::size_t words)
{
    std::string line;
    for (std::size_t w = 0; w < words; ++w) {
        if (w)
            line += ' ';
        line += czechWords()[dice.below(czechWords().size())];
    }
    return line;
}

/// One book as this program writes it for today's server: header, pages of `lines` lines, LF ends.
inline std::string bookScript(const std::string& name, const std::string& title, const std::string& author,
                              std::size_t pages, std::size_t lines, Dice& dice)
{
    std::string s
        = "[BOOK " + name + "]\nTITLE=" + title + "\nAUTHOR=" + author + "\nPAGES=" + std::to_string(pages) + "\n\n";
    for (std::size_t p = 1; p <= pages; ++p) {
        s += "[BOOK " + name + " " + std::to_string(p) + "]\n";
        for (std::size_t l = 0; l < lines; ++l)
            s += sentence(dice, 4 + dice.below(3)) + '\n';
    }
    s += "\n[ITEMDEF i_" + name + "]\nID=i_book_lg\nNAME=" + title + "\nTYPE=t_book\n\nON=@Create\nMORE1=" + name
        + "\n\n";
    return s;
}

/// A library of `files` script files holding `books` books, about `bytes` bytes in all, in a plain
/// folder; one book in fifty is defined again in a later file (a corrected copy).
inline void writeLargeLibrary(const std::filesystem::path& dir, std::size_t files, std::size_t books,
                              std::uint64_t bytes)
{
    Dice dice(1);
    const std::size_t perFile = books / files;
    const std::uint64_t perBook = bytes / books;
    // About 200 bytes of header and item definition, and pages of about 240 bytes (7 lines of some
    // 30 bytes and the page's header): pages enough for the book's share of the bytes.
    const std::size_t pages = std::max<std::size_t>(1, static_cast<std::size_t>((perBook - 200) / 235));
    std::size_t number = 0;
    for (std::size_t f = 0; f < files; ++f) {
        std::string text = "// knihy " + std::to_string(f) + "\n\n";
        for (std::size_t b = 0; b < perFile; ++b, ++number) {
            const bool again = number % 50 == 49;
            const std::size_t which = again ? number - 40 : number;
            const std::string name = "Kniha_" + std::to_string(which) + "_kestrin";
            text += bookScript(name, "Kniha " + sentence(dice, 2), "Písař " + std::to_string(f), pages, 7, dice);
        }
        text += "[EOF]\n";
        char fileName[64];
        std::snprintf(fileName, sizeof fileName, "d%02zu/knihy_%04zu.scp", f / 100, f);
        writeBytes(dir / fileName, text);
    }
}

/// A server folder shaped like a stock script pack: sphere.ini, spheretables.scp listing folders and
/// files, hundreds of files of the section kinds the server has (with "//" comments, tabs, CR LF
/// ends, blank lines, "[eof]" and what may follow it), scrolls, and one file of 45 hand-written
/// books, poems among them, with empty lines and indented verses.
inline void writeStockPack(const std::filesystem::path& dir)
{
    Dice dice(7);
    writeBytes(dir / "sphere.ini", "[SPHERE]\r\nServName=Test Shard\r\nScpFiles=scripts/\r\n// WorldSave=save/\r\n");
    std::string tables = "// load order\r\n[RESOURCES]\r\nscripts/items/\r\nscripts/npcs/\r\nscripts/misc/\r\n"
                         "scripts/speech/speech_common // the common speech\r\nscripts/books.scp\r\n\r\n"
                         "[OBSCENE]\r\nbadword\r\n\r\n[EOF]\r\n";
    writeBytes(dir / "scripts/spheretables.scp", tables);
    writeBytes(dir / "spheretables.scp", tables);

    const auto header
        = [](const std::string& what) { return "//****************************\r\n// " + what + "\r\n\r\n"; };
    for (int f = 0; f < 120; ++f) {
        std::string s = header("items " + std::to_string(f));
        for (int i = 0; i < 12; ++i) {
            const std::string id = "i_thing_" + std::to_string(f) + "_" + std::to_string(i);
            s += "[ITEMDEF " + id + "]\r\nDEFNAME=" + id + "\r\nNAME=thing " + std::to_string(i)
                + "\r\nTYPE=t_normal\r\nWEIGHT=1\r\n\tVALUE=5 // gold\r\n\r\nON=@Create\r\n\tCOLOR=0\r\n\r\n"
                  "ON=@DClick\r\n\tSRC.SYSMESSAGE It is a thing.\r\n\tRETURN 1\r\n\r\n";
        }
        s += "[EOF]\r\n\r\n";
        writeBytes(dir / ("scripts/items/items_" + std::to_string(f) + ".scp"), s);
    }
    for (int f = 0; f < 120; ++f) {
        std::string s = header("npcs " + std::to_string(f));
        for (int i = 0; i < 6; ++i) {
            const std::string id = "c_npc_" + std::to_string(f) + "_" + std::to_string(i);
            s += "[CHARDEF " + id + "]\r\nDEFNAME=" + id + "\r\nNAME=#NAMES_HUMANMALE\r\nID=c_man\r\nCAN=MT_WALK\r\n"
                + "\r\nON=@Create\r\n\tSTR={40 60}\r\n\tITEMNEWBIE=i_shirt_plain\r\n\r\n[EVENTS e_" + id
                + "]\r\nON=@Hit\r\n\tIF (<SRC.STR> > 50)\r\n\t\tRETURN 0\r\n\tENDIF\r\n\r\n";
        }
        s += "[TEMPLATE t_loot_" + std::to_string(f)
            + "]\r\nCONTAINER=i_bag\r\nITEM=i_gold,{10 20}\r\n\r\n"
              "[EOF]\r\n";
        writeBytes(dir / ("scripts/npcs/npcs_" + std::to_string(f) + ".scp"), s);
    }
    for (int f = 0; f < 60; ++f) {
        std::string s = header("misc " + std::to_string(f));
        const std::string n = std::to_string(f);
        s += "[FUNCTION f_hello_" + n
            + "]\r\nSRC.SYSMESSAGE Hello [friend] // brackets inside\r\nRETURN 1\r\n\r\n"
              "[DEFNAME names_"
            + n + "]\r\nd_one_" + n + "\t1\r\nd_two_" + n
            + "\t2\r\n\r\n"
              "[TYPEDEF t_thing_"
            + n
            + "]\r\nON=@DClick\r\n\tRETURN 0\r\n\r\n"
              "[DIALOG d_menu_"
            + n
            + "]\r\n0,0\r\nresizepic 0 0 5054 200 100\r\ntext 20 20 0 0\r\n\r\n"
              "[DIALOG d_menu_"
            + n
            + " TEXT]\r\nHello there\r\n\r\n"
              "[DIALOG d_menu_"
            + n
            + " BUTTON]\r\nON=0\r\n\tRETURN\r\n\r\n"
              "[REGIONTYPE r_ore_"
            + n
            + "]\r\nRESOURCES=i_ore\r\n\r\n"
              "[AREADEF a_town_"
            + n + "]\r\nNAME=Town " + n
            + "\r\nP=1000,1000,0\r\nRECT=900,900,1100,1100\r\n\r\n"
              "[SCROLL scroll_help_"
            + n
            + "]\r\nWelcome to the shard.\r\n\r\nRead the rules first.\r\n\r\n"
              "[EOF]\r\n\r\n// nothing below the end is read\r\n";
        writeBytes(dir / ("scripts/misc/misc_" + std::to_string(f) + ".scp"), s);
    }
    writeBytes(dir / "scripts/speech/speech_common.scp",
               "[SPEECH spk_common]\r\nON=*hello*\r\n\tSAY Hello!\r\nON=*bye*\r\n\tSAY Farewell.\r\n\r\n[EOF]\r\n");

    // The books, as people wrote them by hand over the years: no PAGES= in some, an author left out,
    // verses indented with blanks or tabs, empty lines inside a page, "//" and brackets in the text.
    std::string books = "// Books of the realm\r\n// kept by the scribes\r\n\r\n";
    for (int b = 0; b < 45; ++b) {
        const std::string name = "book_" + std::to_string(b);
        const bool poem = b % 3 == 0;
        books
            += "[BOOK " + name + "]\r\nTITLE=" + (poem ? "Song of the " : "Tale of the ") + sentence(dice, 1) + "\r\n";
        if (b % 5 != 0)
            books += "AUTHOR=" + std::string(b % 2 ? "Anonymous" : "\"Old Ned\"") + "\r\n";
        if (b % 4 != 0)
            books += "PAGES=3\r\n";
        books += "\r\n";
        for (int p = 1; p <= 3; ++p) {
            books += "[BOOK " + name + " " + std::to_string(p) + "]\r\n";
            for (int l = 0; l < 6; ++l) {
                if (poem)
                    books += (l % 2 ? "    " : "\t") + sentence(dice, 3) + (l == 2 ? "" : ",") + "\r\n";
                else if (l == 3)
                    books += "\r\n";
                else
                    books += sentence(dice, 5) + (l == 4 ? " (see [page 3])" : "") + (l == 5 ? " // end" : "") + "\r\n";
            }
            books += "\r\n";
        }
    }
    books += "[EOF]\r\n";
    writeBytes(dir / "scripts/books.scp", books);
}

} // namespace qm::test
