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

/// What ended a section whose last line is `last`: nothing when the next real section (or the end
/// of the text) follows it; otherwise the "[" line that cut it and how many lines are lost from there on.
std::optional<PageCut> cutAfter(const ServerLine& last, std::string_view text)
{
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

PreviewPage previewPage(std::string_view script, const ServerPage& page, const PreviewOptions& options)
{
    PreviewPage out;
    out.number = page.number;
    out.cut = forEachPreviewLine(script, page.section(), options,
                                 [&](const PreviewLine& line) { out.lines.push_back(line); });
    return out;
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

std::optional<PageCut> forEachPreviewLine(std::string_view script, SectionPlace section, const PreviewOptions& options,
                                          const std::function<void(const PreviewLine&)>& each)
{
    ServerLine last { section.line, section.offset, {} };
    const std::string_view rest = script.substr(section.offset);
    last.bytes = rest.substr(0, rest.find('\n'));
    std::size_t count = 0;
    forEachBodyLine(script, section, [&](const ServerLine& line) {
        PreviewLine shown = previewLine(line, options);
        shown.beyondPage = ++count > options.clientPageLines;
        each(shown);
        last = line;
    });
    return cutAfter(last, script);
}

BookPages bookPagesFrom(std::string_view script, const ServerBook& found, const PreviewOptions& options,
                        std::optional<std::size_t> spread)
{
    BookPages book;
    book.name = found.name;
    book.title = found.title;
    book.author = found.author;
    book.lastPage = found.pageCount();
    for (const ServerPage& page : found.pages) {
        if (spread) {
            const auto [left, right] = book.pagesOfSpread(*spread);
            if (page.number != left && page.number != right)
                continue;
        }
        book.pages.push_back(previewPage(script, page, options));
    }
    return book;
}

std::optional<BookPages> bookPagesOf(std::string_view script, std::string_view name, const PreviewOptions& options)
{
    const std::optional<ServerBook> found = readBook(script, name);
    if (!found)
        return std::nullopt;
    return bookPagesFrom(script, *found, options);
}

PreviewSource findPreviewSource(std::string_view script, std::string_view bookName, std::string_view scrollName)
{
    PreviewSource found;
    BookReader book(bookName);
    forEachClassifiedLine(script, [&](const ServerLine& line, LineRole role) {
        book.line(line, role);
        if (role == LineRole::Header) {
            // A scroll defined twice: the later definition wins, as on the server.
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            if (sameResourceName(resourceNameOf(section), scrollName) && section.type() == "SCROLL")
                found.scroll = SectionPlace { line.offset, line.number };
        }
        return true;
    });
    found.book = book.finish();
    if (found.book)
        found.scroll.reset();
    return found;
}

std::optional<std::string> firstNameOf(std::string_view script, std::string_view type)
{
    std::optional<std::string> name;
    forEachClassifiedLine(script, [&](const ServerLine& line, LineRole role) {
        if (role == LineRole::Header) {
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            if (const std::string_view found = resourceNameOf(section); !found.empty() && section.type() == type)
                name.emplace(found);
        }
        return !name;
    });
    return name;
}

ScrollSheet scrollSheetAt(std::string_view script, SectionPlace place, const PreviewOptions& options)
{
    ScrollSheet sheet;
    ServerSection header;
    header.name = sectionNameOf(lineAt(script, place.offset));
    sheet.name = resourceNameOf(header);
    forEachPreviewLine(script, place, sheetOptions(options),
                       [&](const PreviewLine& line) { sheet.lines.push_back(line); });
    return sheet;
}

std::optional<ScrollSheet> scrollSheetOf(std::string_view script, std::string_view name, const PreviewOptions& options)
{
    const std::optional<SectionPlace> found = lastSectionOf(script, "SCROLL", name);
    if (!found)
        return std::nullopt;
    return scrollSheetAt(script, *found, options);
}

PreviewOptions sheetOptions(const PreviewOptions& options)
{
    PreviewOptions sheet = options;
    sheet.clientPageLines = static_cast<std::size_t>(-1); // one sheet, as long as the text
    return sheet;
}

std::vector<std::string> previewNamesOf(std::string_view script, std::size_t most)
{
    // One pass that stops once it has `most` books and keeps no more scrolls than it may show: a file
    // of a million books asked for a few names costs no more than a few.
    std::vector<std::string> books, scrolls;
    std::unordered_set<std::string> bookKeys, scrollKeys; // upper case
    forEachClassifiedLine(script, [&](const ServerLine& line, LineRole role) {
        if (role != LineRole::Header)
            return true;
        ServerSection section;
        section.name = sectionNameOf(line.bytes);
        if (const std::optional<BookSection> part = bookSectionOf(section)) {
            if (bookKeys.insert(resourceKeyOf(part->book)).second)
                books.emplace_back(part->book);
            return books.size() < most;
        }
        // A scroll named as a book is found as the book: up to `most` of them may drop out below.
        const std::string_view name = resourceNameOf(section);
        if (section.type() == "SCROLL" && !name.empty() && scrolls.size() / 2 < most
            && scrollKeys.insert(resourceKeyOf(name)).second)
            scrolls.emplace_back(name);
        return true;
    });
    for (std::string& scroll : scrolls) {
        if (books.size() < most && !bookKeys.contains(resourceKeyOf(scroll)))
            books.push_back(std::move(scroll));
    }
    return books;
}

std::string pageHeading(std::size_t page, std::size_t pageCount)
{
    return "Strana " + std::to_string(page) + "/" + std::to_string(pageCount);
}

} // namespace qm
