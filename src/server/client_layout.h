#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/client_font.h"

// How today's game client lays a book out again: it keeps eight line slots a page, joins every slot
// to the next unless the slot is blank or narrow enough, wraps the joined text at its own width in its
// own font and shows the laid lines eight to a page. A book shows as written only when that layout
// gives back its own lines; this is the one place the program models it.

namespace qm {

/// The client's book window.
inline constexpr std::size_t kClientPageLines = 8;
/// The width the client wraps a book's text at.
inline constexpr int kClientWrapWidth = 156;
/// The widest line whose break the client keeps: a slot keeps it when its width + a space's is below
/// the wrap width.
inline constexpr int kClientWidestLine = kClientWrapWidth - ClientFont::kSpaceAdvance - 1;

/// A line as the client holds it: the server's bytes read as UTF-8 into UTF-16 code units, without
/// the characters it drops (below U+0020, U+FFFE and U+FFFF; a NUL ends the line). A byte that is
/// not UTF-8 becomes U+FFFD.
std::u16string clientLineText(std::string_view bytes);

/// The width of a slot as the client measures it when it decides whether to keep its break.
int clientLineWidth(std::u16string_view line, const ClientFont& font);

/// The text a player sees of a line: the characters that take room (glyphs and spaces), without
/// blanks at the end, as UTF-8.
std::string visibleText(std::u16string_view line, const ClientFont& font);

/// What the client makes of a book's pages.
struct ClientBook {
    /// The laid lines as the player sees them (visibleText), page by page: as many pages as the book
    /// has, each of at most kClientPageLines lines.
    std::vector<std::vector<std::string>> pages;

    /// A slot the client joins to the next one with nothing between them.
    struct Join {
        std::size_t page = 0; ///< 1-based
        std::size_t line = 0; ///< 1-based line of that page
        int width = 0;        ///< its width in the client's font
        std::string seen;     ///< the end of the line and the start of the next as the player reads them
    };
    std::vector<Join> joins;
    /// Lines of a page past the eighth: the next page's lines take their slots (or, on the last page,
    /// they have none), so they are never shown. Their count and the first such line's page and text.
    std::size_t overflowLines = 0;
    std::size_t firstOverflowPage = 0;
    std::string firstOverflowText;
    /// Laid lines that fall past the book's last page and are never shown, and the first of them.
    std::size_t lostLines = 0;
    std::string firstLostText;
    /// Pages (1-based) whose laid lines differ from the page's own lines in what the player reads.
    std::vector<std::size_t> changedPages;
};

/// Lays out a book whose page p (0-based) holds the lines `pages[p]` as the server sends them (the
/// bytes of each page line, any trailing CR included), as the client does once it has every page.
ClientBook layOutBook(const std::vector<std::vector<std::string>>& pages, const ClientFont& font);

} // namespace qm
