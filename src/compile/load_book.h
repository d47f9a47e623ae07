#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compile/book.h"
#include "text/client_font.h"
#include "text/text_width.h"

// A book or a scroll of a script file read back into what the creators need to make it again:
// the source text, the page settings and the item fields.

namespace qm {

/// How a book was made, as far as reading its text back needs to know.
struct BookTextOptions {
    /// The wrap's line width and widths: a line break is the wrap's only where the next line's first
    /// word would not have fitted on the line.
    std::int32_t lineWidth = 110;
    TextWidthMeasurer measurer {};
    MeasuringText measuring = nullptr; ///< measuringText for a UTF-8 book
    /// Set for a book wrapped in the client's font (wrapForClientInPlace): `lineWidth` is in its pixels,
    /// and a word the wrap split comes back whole.
    std::shared_ptr<const ClientFont> clientFont;
    /// Each page section ends with an empty line of the layout (PageSettings::blankLineBetweenPages),
    /// which is no line of the text.
    bool blankLineBetweenPages = true;
};

/// A book's lines turned back into a source text. A break the wrap made (the next line's first word
/// would not have fitted) becomes the space it was; every other break is the author's and stays
/// (CR LF): short lines, indented lines and empty lines come back as written. In a book wrapped in the
/// client's font, a line with no space to break at that the next line's first character would have
/// made too wide ends a word the wrap split: the two join with nothing between.
std::string joinBookLines(const std::vector<std::string_view>& lines, const BookTextOptions& options = {});

/// A book read back from a script, with everything formatting needs to make it again.
struct LoadedBook {
    std::string name;
    std::string title; ///< TITLE= without its quotes
    std::string author;
    std::string text;              ///< the source text, CR LF breaks
    std::int32_t linesPerPage = 0; ///< lines of the fullest page
    /// Fields of its item definition ("[ITEMDEF i_name]", else the one whose MORE1 names the book).
    /// rowLines holds every further line of the trigger (the property rows).
    std::optional<ItemFields> item;
};

/// A scroll read back from a script.
struct LoadedScroll {
    std::string name;   ///< "SCROLL_0001"
    std::string number; ///< the name after "SCROLL_" (or the old "SCROOL_"), else the whole name
    std::string text;   ///< CR LF breaks
    /// From "[ITEMDEF i_pergamen_number]" when present; rowLines: its lines after the scroll call.
    std::optional<ScrollFields> item;
};

/// The book `name` of `text` (any case), or nothing.
std::optional<LoadedBook> loadBook(std::string_view text, std::string_view name, const BookTextOptions& options = {});

/// The scroll `name` of `text` (any case), or nothing.
std::optional<LoadedScroll> loadScroll(std::string_view text, std::string_view name);

/// The text loadBook gives for the book `name` of `text`, written piece by piece to `write` as it is
/// made, so that a large book needs no second copy of itself; false when there is no such book.
bool writeBookText(std::string_view text, std::string_view name, const BookTextOptions& options,
                   const std::function<void(std::string_view)>& write);

/// The text loadScroll gives for the scroll `name` of `text`, written the same way.
bool writeScrollText(std::string_view text, std::string_view name, const std::function<void(std::string_view)>& write);

} // namespace qm
