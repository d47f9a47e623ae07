#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/server_reader.h"
#include "text/text_width.h"

// The pages of a book and the sheet of a scroll as the player gets them: read from a script the way
// the server reads it, with what the client will show differently marked on each line.

namespace qm {

/// One line of a page or a scroll as the server sends it.
struct PreviewLine {
    std::string bytes;          ///< the script's bytes without the CR the server leaves on them
    std::size_t scriptLine = 0; ///< 1-based line of the script
    int width = 0;              ///< pixel width as the wrap measures it
    bool tooWide = false;       ///< wider than the line width
    bool beyondPage = false;    ///< past the lines a client page holds: drawn over the next page's place
};

/// A page that ends at a line beginning with "[" (blanks before it or not): the server stops the page
/// there, and that line and the lines after it up to the next real section never reach the player.
struct PageCut {
    std::string bytes; ///< the "[" line, without its CR
    std::size_t scriptLine = 0;
    std::size_t lostLines = 0; ///< the "[" line and the lines lost after it
};

struct PreviewPage {
    std::size_t number = 0; ///< 1-based
    bool missing = false;   ///< no "[BOOK name N]" section: the client shows an empty page
    std::vector<PreviewLine> lines;
    std::optional<PageCut> cut;
    /// Today's client shows this page otherwise than the script has it (see clientPagesOf).
    bool relaid = false;
};

struct PreviewOptions {
    /// The wrap's line width in pixels; 0 marks no line as too wide.
    int lineWidth = 0;
    /// Lines a page holds in the client.
    std::size_t clientPageLines = 8;
    TextWidthMeasurer measurer {};
    /// How a line's bytes are measured: nullptr for Windows-1250 lines, measuringText for UTF-8 ones.
    MeasuringText measuring = nullptr;
};

/// A book as the player leafs through it. Texts are the script's bytes, in the script's encoding.
struct BookPages {
    std::string name;
    std::string title;
    std::string author;
    /// The pages the script has, by number. A number up to pageCount() that is not here is a page the
    /// book lacks; kept sparse, so that a lone "[BOOK name 100000]" costs one page, not a hundred thousand.
    std::vector<PreviewPage> pages;
    std::size_t lastPage = 0; ///< the number of the last page

    std::size_t pageCount() const { return lastPage; }
    /// The first spread holds the title and author on the left and page 1 on the right, as the
    /// client opens a book; then pages 2 and 3, 4 and 5…
    std::size_t spreadCount() const { return 1 + lastPage / 2; }
    /// The pages of a spread, left and right; 0 stands for the title page or no page.
    std::pair<std::size_t, std::size_t> pagesOfSpread(std::size_t spread) const;
    /// The spread that shows a page (1-based; 0 for the title page).
    static std::size_t spreadOfPage(std::size_t page) { return page / 2; }
    /// The page, or nullptr when it is not in the book. A page the book lacks is one shared page marked
    /// missing, without lines (its `number` is 0).
    const PreviewPage* page(std::size_t number) const;
};

/// A scroll as the client's scroll window shows it: one sheet.
struct ScrollSheet {
    std::string name;
    std::vector<PreviewLine> lines;
};

/// What a preview shows of a script, found in one reading of it and handed on from there: the book
/// `bookName` (any case, as readBook finds it), and when the script has none, the scroll
/// `scrollName` (the section the server keeps, as lastSectionOf finds it). The names differ only in
/// their bytes: a book's text and a scroll's may be read in different encodings.
struct PreviewSource {
    std::optional<ServerBook> book;
    std::optional<SectionPlace> scroll;
};

PreviewSource findPreviewSource(std::string_view script, std::string_view bookName, std::string_view scrollName);

/// The name of the first book ("BOOK") or scroll ("SCROLL") of a script, or nothing; read up to it.
std::optional<std::string> firstNameOf(std::string_view script, std::string_view type);

/// The book NAME (any case) of a script, or nothing when the script has no such book.
std::optional<BookPages> bookPagesOf(std::string_view script, std::string_view name,
                                     const PreviewOptions& options = {});

/// The book `found` (see readBook) of a script. With `spread`, only the pages that spread shows are
/// read into `pages` (a picture of one spread); the title, author and page count are the whole book's.
BookPages bookPagesFrom(std::string_view script, const ServerBook& found, const PreviewOptions& options,
                        std::optional<std::size_t> spread = std::nullopt);

/// Reads the page or scroll section at `section` one line at a time, as bookPagesOf and scrollSheetOf
/// do, without keeping the lines: calls `each` for every line and returns what cut the section short.
std::optional<PageCut> forEachPreviewLine(std::string_view script, SectionPlace section, const PreviewOptions& options,
                                          const std::function<void(const PreviewLine&)>& each);

/// The options of a scroll's sheet: one sheet as long as the text, no line beyond it.
PreviewOptions sheetOptions(const PreviewOptions& options);

/// The sheet of the scroll section at `place` (see PreviewSource).
ScrollSheet scrollSheetAt(std::string_view script, SectionPlace place, const PreviewOptions& options = {});

/// The scroll NAME (any case, "[SCROLL NAME]") of a script, or nothing.
std::optional<ScrollSheet> scrollSheetOf(std::string_view script, std::string_view name,
                                         const PreviewOptions& options = {});

/// The names of the books and then the scrolls of a script, each once, in script order: the first
/// `most` of them.
std::vector<std::string> previewNamesOf(std::string_view script, std::size_t most = static_cast<std::size_t>(-1));

/// "Strana N/M" (strana = page).
std::string pageHeading(std::size_t page, std::size_t pageCount);

} // namespace qm
