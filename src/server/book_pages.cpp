#include "book_pages.h"

#include <algorithm>
#include <unordered_set>

#include "script_sections.h"
#include "server_check.h"
#include "server_reader.h"

namespace qm {

namespace {

    PreviewLine previewLine(const ServerLine& line, const PreviewOptions& options)
    {
        PreviewLine out;
        out.bytes = withoutCr(line.bytes);
        out.scriptLine = line.number;
        out.width = options.measurer.lineWidth(options.measuring ? options.measuring(out.bytes) : out.bytes);
        out.tooWide = options.lineWidth > 0 && out.width > options.lineWidth;
        return out;
    }

    /// A header line of a section the server knows: it ends whatever came before it as intended.
    bool isRealHeader(std::string_view line)
    {
        if (line.empty() || line.front() != '[')
            return false;
        ServerSection probe;
        probe.name = sectionNameOf(line);
        return isKnownSectionType(probe.type());
    }

    /// What ended `section`: nothing when the next real section (or the end of the text) follows its
    /// last line; otherwise the "[" line that cut it and how many lines are lost from there on.
    std::optional<PageCut> cutOf(const ServerSection& section, std::string_view text)
    {
        const ServerLine& last = section.lines.empty() ? section.header : section.lines.back();
        std::size_t next = last.offset + last.bytes.size() + 1;
        if (next < text.size() && text[next] == '\r')
            ++next; // a CR right after the LF belongs to that line end
        if (next >= text.size())
            return std::nullopt;
        std::optional<PageCut> cut;
        bool afterEof = false;
        forEachServerLine(text.substr(next), [&](const ServerLine& rel) {
            const std::size_t number = last.number + rel.number;
            if (!cut) {
                // The end of the file right after a page ends nothing, unless text follows it.
                afterEof = !rel.bytes.empty() && rel.bytes.front() == '[' && isEofHeader(rel.bytes, false);
                if (!afterEof && isRealHeader(rel.bytes))
                    return false;
                cut = PageCut { std::string(withoutCr(rel.bytes)), number, 1 };
                return true;
            }
            // The server scans on to the next line whose first non-blank byte is "[".
            if (!afterEof && firstNonBlank(rel.bytes) == '[')
                return false;
            ++cut->lostLines;
            return true;
        });
        if (cut && afterEof) {
            // Only blanks below the end of the file: nothing of the page is lost.
            bool textBelow = false;
            forEachServerLine(text.substr(next), [&](const ServerLine& rel) {
                if (rel.number > 1 && firstNonBlank(rel.bytes))
                    textBelow = true;
                return !textBelow;
            });
            if (!textBelow)
                return std::nullopt;
        }
        return cut;
    }

    std::vector<PreviewLine> linesOf(const ServerSection& section, const PreviewOptions& options)
    {
        std::vector<PreviewLine> lines;
        lines.reserve(section.lines.size());
        for (const ServerLine& line : section.lines) {
            lines.push_back(previewLine(line, options));
            lines.back().beyondPage = lines.size() > options.clientPageLines;
        }
        return lines;
    }

} // namespace

std::pair<std::size_t, std::size_t> BookPages::pagesOfSpread(std::size_t spread) const
{
    const std::size_t left = 2 * spread;
    const std::size_t right = left + 1;
    return { left <= lastPage ? left : 0, right <= lastPage ? right : 0 };
}

const PreviewPage* BookPages::page(std::size_t number) const
{
    static const PreviewPage missing { 0, true, {}, std::nullopt };
    if (number < 1 || number > lastPage)
        return nullptr;
    const auto found = std::lower_bound(pages.begin(), pages.end(), number,
                                        [](const PreviewPage& p, std::size_t n) { return p.number < n; });
    return found != pages.end() && found->number == number ? &*found : &missing;
}

std::optional<BookPages> bookPagesOf(std::string_view script, std::string_view name, const PreviewOptions& options)
{
    const ServerReading reading = readAsServer(script);
    const std::vector<ServerBook> books = booksOf(reading);
    const ServerBook* found = findBook(books, name);
    if (!found)
        return std::nullopt;
    BookPages book;
    book.name = found->name;
    book.title = found->title;
    book.author = found->author;
    book.lastPage = found->pageCount();
    book.pages.reserve(found->pages.size());
    for (const auto& [number, section] : found->pages) {
        PreviewPage& page = book.pages.emplace_back();
        page.number = number;
        page.lines = linesOf(*section, options);
        page.cut = cutOf(*section, script);
    }
    return book;
}

std::optional<ScrollSheet> scrollSheetOf(std::string_view script, std::string_view name, const PreviewOptions& options)
{
    const ServerReading reading = readAsServer(script);
    const std::vector<const ServerSection*> scrolls = scrollsOf(reading);
    // A scroll defined twice: the later definition wins, as on the server.
    const auto found = std::find_if(scrolls.rbegin(), scrolls.rend(),
        [&](const ServerSection* s) { return sameResourceName(resourceNameOf(*s), name); });
    if (found == scrolls.rend())
        return std::nullopt;
    ScrollSheet sheet;
    sheet.name = resourceNameOf(**found);
    PreviewOptions sheetOptions = options;
    sheetOptions.clientPageLines = static_cast<std::size_t>(-1); // one sheet, as long as the text
    sheet.lines = linesOf(**found, sheetOptions);
    return sheet;
}

std::vector<std::string> previewNamesOf(std::string_view script)
{
    const ServerReading reading = readAsServer(script);
    std::vector<std::string> names;
    std::unordered_set<std::string> taken; // upper case: a scroll named as a book is found as the book
    for (ServerBook& book : booksOf(reading)) {
        taken.insert(resourceKeyOf(book.name));
        names.push_back(std::move(book.name));
    }
    for (const ServerSection* scroll : scrollsOf(reading)) {
        const std::string_view name = resourceNameOf(*scroll);
        if (!name.empty() && taken.insert(resourceKeyOf(name)).second)
            names.emplace_back(name);
    }
    return names;
}

std::string pageHeading(std::size_t page, std::size_t pageCount)
{
    return "Strana " + std::to_string(page) + "/" + std::to_string(pageCount);
}

} // namespace qm
