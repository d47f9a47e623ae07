#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_ends.h"
#include "text/progress.h"

namespace qm {

inline constexpr char CR = '\r';

/// True when the book settings cannot be formatted with ("nejsou nastaveny hodnoty pro formatovani"):
/// (linesPerPage | 1) > lineWidth, or fewer than one line per page.
bool settingsNotSet(std::int32_t linesPerPage, std::int32_t lineWidth);

/// Fewer than three characters (line breaks count two) is no text to format.
inline bool textTooShort(std::string_view text)
{
    return text.size() < 3;
}

/// The item fields of a book's item-definition block, as the window holds them.
struct ItemFields {
    std::string itemdefLine = "[ITEMDEF i__001_kestrin]";
    std::string idLine = "ID=i_book_lg";
    std::string category = "Knihy";
    std::string subsection = "Numenor Knihy";
    std::string description = "Kralove Numeronu (orig)";
    std::string triggerLine = "ON=@Create";
    std::string more1 = "Kniha_001_kestrin";
    bool userDclick = false;
    /// One entry per ticked property row, in row order: key text immediately followed by value text.
    std::vector<std::string> rowLines;
};

/// "[ITEMDEF i_" + name + "]"
std::string itemdefLineFor(std::string_view scriptName);

/// The book's item-definition block (zahlavi = header): lines end with a lone CR.
std::string zahlavi(const ItemFields& fields);

struct PageSettings {
    std::int32_t linesPerPage = 5;
    std::string scriptName;
    std::string bookTitle;
    std::string author;
    /// An empty line between a page and the next page section. Today's server sends it to the
    /// client as one more line of the page.
    bool blankLineBetweenPages = true;
};

/// Pagination (strankovani): cuts the wrapped text into pages, writes the header and the page
/// sections and appends `itemBlock`. One progress call per character of `wrapped`. With
/// LineEnds::CrLf the result comes out as NormalizeLineBreaks would make it, in the same pass.
std::string strankovani(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
                        ProgressCounter* progress = nullptr, LineEnds ends = LineEnds::Cr);

/// Receives the script piece by piece.
using ScriptSink = std::function<void(std::string_view)>;

/// strankovani handing the script to `sink` in pieces of nearly 256 KB (the last one shorter), for
/// output that goes straight to a file. `crCount`, the number of CRs in `wrapped` when the caller knows it (the
/// wrap counts them), spares a pass over the text for the header's page count.
void strankovani(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
                 ProgressCounter* progress, LineEnds ends, const ScriptSink& sink,
                 std::optional<std::uint64_t> crCount = std::nullopt);

/// The scroll creator's inputs.
struct ScrollFields {
    std::string number = "0001";
    std::string text;
    // The scroll panel's own defaults: the book's item block has others for the last two.
    std::string category = "Knihy";
    std::string subsection = "Gondorske svitky";
    std::string description = "nic..";
    bool simpleScroll = true;
    std::vector<std::string> rowLines;
};

/// The scroll's item block (zahlavisvitek = scroll header).
std::string zahlavisvitek(const ScrollFields& fields);

/// The whole scroll script: the scroll section holding the text, then the item block.
std::string scrollScript(const ScrollFields& fields);

} // namespace qm
