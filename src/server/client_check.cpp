/*
 * Lays a book's written lines out as the client would and compares the two. clientPagesOf and
 * clientLayoutFindings both turn the book into plain page lines with pageLinesOf and hand those to
 * layOutBook. The first repacks the result as preview pages; the second translates the layout's
 * page and line numbers back to script lines and words them as findings.
 */
#include "client_check.h"

#include <algorithm>
#include <array>
#include <string>

#include "server/book_pages.h"
#include "server/client_layout.h"
#include "text/encoding.h"
#include "text/messages.h"
#include "text/utf8.h"

namespace qm {

namespace {

/// "3, 5–9, 12": page numbers, runs joined.
std::string pageList(const std::vector<std::size_t>& pages)
{
    std::string out;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t j = i;
        // Runs are found only in ascending numbers without repeats, the order layOutBook gives.
        // For 3, 4, 7 the first pass stops at j = 1 and writes "3–4", the next writes "7" alone.
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1)
            ++j;
        out += (out.empty() ? "" : ", ") + std::to_string(pages[i]);
        if (j > i)
            out += "\u2013" + std::to_string(pages[j]);
        i = j + 1;
    }
    return out;
}

/// Shown in a message: a book's text as the player reads it, never longer than a line of a terminal.
std::string quoted(std::string text)
{
    constexpr std::size_t kMost = 60;
    std::size_t cut = 0, count = 0;
    // Counts code points, not bytes, so the cut never splits a character. `cut` takes the offset
    // of the 61st; a text of exactly 60 leaves it 0 and stays whole.
    forEachCodePoint(text, [&](char32_t, std::size_t at) {
        if (count++ == kMost)
            cut = at;
    });
    if (cut)
        text = text.substr(0, cut) + "\u2026";
    return text;
}

} // namespace

std::vector<std::vector<std::string>> pageLinesOf(const BookPages& book)
{
    // Sized by the last page number, not by the pages present: a page the book lacks keeps an
    // empty entry, so index p is page p + 1 throughout.
    std::vector<std::vector<std::string>> pages(book.pageCount());
    for (const PreviewPage& page : book.pages)
        for (const PreviewLine& line : page.lines)
            pages[page.number - 1].push_back(line.bytes);
    return pages;
}

BookPages clientPagesOf(const BookPages& book, const ClientFont& font)
{
    const ClientBook shown = layOutBook(pageLinesOf(book), font);
    BookPages out;
    out.name = book.name;
    out.title = book.title;
    out.author = book.author;
    out.lastPage = book.lastPage;
    for (std::size_t p = 0; p < shown.pages.size(); ++p) {
        PreviewPage page;
        page.number = p + 1;
        // The binary search relies on layOutBook adding changed pages in ascending order.
        page.relaid = std::binary_search(shown.changedPages.begin(), shown.changedPages.end(), p + 1);
        for (const std::string& text : shown.pages[p])
            page.lines.push_back(PreviewLine { text, 0, 0, false, false });
        out.pages.push_back(std::move(page));
    }
    return out;
}

std::vector<Finding> clientLayoutFindings(std::string_view script, const ClientFont& font, std::size_t findingsPerRule)
{
    std::vector<Finding> findings;
    // One counter for each rule over the whole script, not for each book. Overflowing and lost
    // lines share slot 3, as both report ClientLost.
    std::array<std::size_t, 4> kept {};
    auto add = [&](std::size_t slot, std::size_t line, Rule rule, std::string text) {
        if (kept[slot]++ < findingsPerRule)
            findings.push_back(Finding { line, kindOf(rule), rule, std::move(text) });
    };

    const ServerReading reading = readAsServer(script);
    for (const ServerBook& found : booksOf(reading)) {
        // No spread is given, so every page is read: the client's text runs on from page to page,
        // and one long line can shift later pages.
        const BookPages book = bookPagesFrom(script, found, PreviewOptions {});
        const std::size_t headerLine = found.titleLine ? found.titleLine : 1;
        const std::vector<std::vector<std::string>> pages = pageLinesOf(book);
        std::vector<std::vector<std::size_t>> lines(book.pageCount());
        // The page lines only: a title or author broken by the server's trim has a finding of its own.
        bool readable = true;
        for (const PreviewPage& page : book.pages) {
            for (const PreviewLine& line : page.lines) {
                // Filled in step with `pages`, so the same page and line index finds a line's text
                // and its place in the script.
                lines[page.number - 1].push_back(line.scriptLine);
                readable = readable && isValidUtf8(line.bytes);
            }
        }
        const std::string name = found.name;
        if (!readable)
            add(0, headerLine, Rule::ClientEncoding, message(Msg::CheckClientEncoding, { name }));

        const ClientBook shown = layOutBook(pages, font);
        for (const ClientBook::Join& join : shown.joins) {
            // A joined slot is too wide to be blank, so it came from a written line and both
            // indexes exist.
            add(1, lines[join.page - 1][join.line - 1], Rule::ClientJoin,
                message(Msg::CheckClientJoin,
                        { std::to_string(join.line), std::to_string(join.page), std::to_string(join.width),
                          std::to_string(kClientWidestLine), quoted(join.seen) }));
        }
        if (!shown.changedPages.empty()) {
            const std::size_t first = shown.changedPages.front();
            // A page without lines of its own can still change when earlier text spills onto it;
            // the finding then goes to the book's header.
            const std::size_t line = lines[first - 1].empty() ? headerLine : lines[first - 1].front();
            add(2, line, Rule::ClientPages, message(Msg::CheckClientPages, { name, pageList(shown.changedPages) }));
        }
        if (shown.overflowLines) {
            const std::size_t page = shown.firstOverflowPage;
            // Index 8 is the ninth line, which exists because only lines from there on count as
            // overflow.
            add(3, lines[page - 1][kClientPageLines], Rule::ClientLost,
                message(Msg::CheckClientOverflow,
                        { name, std::to_string(page), std::to_string(kClientPageLines),
                          std::to_string(shown.overflowLines), quoted(shown.firstOverflowText) }));
        }
        if (shown.lostLines) {
            // Lost lines arise from wrapping and have no script line of their own, so the last
            // page's last line stands for them.
            const std::size_t line = lines.empty() || lines.back().empty() ? headerLine : lines.back().back();
            add(3, line, Rule::ClientLost,
                message(Msg::CheckClientLost, { name, std::to_string(shown.lostLines), quoted(shown.firstLostText) }));
        }
    }
    // Findings were added book by book and rule by rule; the stable sort keeps that order among
    // those on the same line.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

} // namespace qm
