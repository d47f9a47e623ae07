/*
 * Turns the bytes of a script into sections, books, pages and scrolls by the server's rules. Each
 * line goes through forEachClassifiedLine, where ServerLineClassifier gives it a role that depends
 * on the lines before it, so lines must come in file order. readAsServer stores the outcome in a
 * ServerReading, from which booksOf and scrollsOf pick; readBook and lastSectionOf make the same
 * pass but keep just what they look for. Both ways to a book share bookSectionOf,
 * takeBookHeaderLine and addPage, and end with keepLaterPages, whose order ServerBook::page relies
 * on. Section names, lines and raw values are views into the text, which must outlive them.
 */
#include "server_reader.h"

#include "text/ascii.h"
#include "text/messages.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace qm {

namespace {

// Gives line.size() for an empty or all-blank line, so callers compare with the size before they
// index.
std::size_t firstNonBlankAt(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isServerBlank(static_cast<unsigned char>(line[i])))
        ++i;
    return i;
}

std::string_view firstWord(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && !isServerBlank(static_cast<unsigned char>(text[i])))
        ++i;
    return text.substr(0, i);
}

std::string_view afterFirstWord(std::string_view text)
{
    return trimServerBlanks(text.substr(firstWord(text).size()));
}

/// The value of a "KEY=value" line when its key (trimmed) is `key`, any case.
std::optional<std::string_view> keyValue(std::string_view line, std::string_view key)
{
    // The first "=" splits the line; further ones stay in the value: "TITLE=a=b" gives "a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !sameResourceName(trimServerBlanks(line.substr(0, eq)), key))
        return std::nullopt;
    return line.substr(eq + 1);
}

/// Pages by number, each number once: of one number, the later definition, as on the server.
void keepLaterPages(std::vector<ServerPage>& pages)
{
    // Later in the file is later in the text: sorting by offset too keeps the order of definitions
    // without the buffer a stable sort takes.
    std::sort(pages.begin(), pages.end(), [](const ServerPage& a, const ServerPage& b) {
        // The offset as second key also makes the result independent of the order addPage's
        // earlier clean-ups left the entries in.
        return a.number != b.number ? a.number < b.number : a.offset < b.offset;
    });
    // Compacts in place: of a run with one number just the last entry is copied down. Page 2 at
    // 50, page 1 at 10 and page 2 at 90 sort to 1@10, 2@50, 2@90 and leave 1@10, 2@90.
    auto kept = pages.begin();
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        if (it + 1 != pages.end() && (it + 1)->number == it->number)
            continue;
        *kept++ = *it;
    }
    pages.erase(kept, pages.end());
}

/// Adds a page section to a book's pages. Redefinitions are dropped whenever the table is full, so a
/// page defined a million times takes one entry, not a million; the table grows (by half) only when
/// that frees little, since a growing table is held twice for a moment.
void addPage(std::vector<ServerPage>& pages, const ServerPage& page)
{
    if (pages.size() == pages.capacity()) {
        keepLaterPages(pages);
        // Grows when less than an eighth was freed: at capacity 16, with 15 or 16 entries left, to
        // 16 + 8 + 16 = 40. Below capacity 8 the eighth rounds to 0 and the test fails, so
        // push_back does any growing itself.
        if (pages.size() > pages.capacity() - pages.capacity() / 8)
            pages.reserve(pages.capacity() + pages.capacity() / 2 + 16);
    }
    pages.push_back(page);
}

} // namespace

std::string_view keyText(std::string_view value)
{
    // Blanks go first, as a CR or space after the closing quote would hide it from the test below.
    value = trimServerBlanks(value);
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string_view trimServerBlanks(std::string_view line)
{
    line.remove_prefix(firstNonBlankAt(line));
    while (!line.empty() && isServerBlank(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    return line;
}

std::optional<unsigned char> firstNonBlank(std::string_view line)
{
    const std::size_t i = firstNonBlankAt(line);
    if (i == line.size())
        return std::nullopt;
    return static_cast<unsigned char>(line[i]);
}

std::string_view sectionNameOf(std::string_view headerLine)
{
    std::size_t open = firstNonBlankAt(headerLine);
    if (open < headerLine.size() && headerLine[open] == '[')
        ++open;
    std::string_view name = headerLine.substr(std::min(open, headerLine.size()));
    // Without a "]" find gives npos, and substr then takes the rest of the line.
    name = name.substr(0, name.find(']'));
    return trimServerBlanks(name);
}

bool isEofHeader(std::string_view headerLine, bool scanning)
{
    // Steps over the "[" without checking for it: the caller has found it as the first non-blank
    // byte. The min keeps substr within range when the line is blank.
    std::string_view name = headerLine.substr(std::min(firstNonBlankAt(headerLine) + 1, headerLine.size()));
    // "[EOF // end" names EOF while scanning, but inside a section the name stays "EOF // end" and
    // does not match.
    if (scanning) {
        name = name.substr(0, name.find("//"));
        while (!name.empty() && isServerBlank(static_cast<unsigned char>(name.back())))
            name.remove_suffix(1);
    }
    // Unlike sectionNameOf, no blanks are trimmed here, so "[ EOF]" does not end the file.
    return sameResourceName(name.substr(0, name.find(']')), "EOF");
}

bool sameResourceName(std::string_view a, std::string_view b)
{
    return equalsIgnoringAsciiCase(a, b);
}

std::string ServerSection::type() const
{
    return asciiUpper(firstWord(name));
}

std::string_view ServerSection::argument() const
{
    return afterFirstWord(name);
}

// The product wraps modulo 2^32. Hashing "ab" equals hashing "a" and passing that result as `hash`
// for "b".
std::uint32_t resourceNameHash(std::string_view name, std::uint32_t hash)
{
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(asciiUpper(c))) * 16777619u;
    return hash;
}

std::string_view lineAt(std::string_view text, std::size_t offset)
{
    // `offset` may be at most text.size(); substr throws beyond that.
    const std::string_view rest = text.substr(offset);
    return rest.substr(0, rest.find('\n'));
}

std::string_view withoutCr(std::string_view line)
{
    // Takes off one CR at most: of two at the end, the first stays.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

LineRole ServerLineClassifier::classify(std::string_view line)
{
    const std::size_t lead = firstNonBlankAt(line);
    if (lead < line.size() && line[lead] == '[') {
        if (lead == 0 || !m_inBody) {
            // Must be read before m_inBody is set, since isEofHeader needs the state in which the
            // line was met.
            const bool scanning = !m_inBody;
            m_inBody = true;
            return isEofHeader(line, scanning) ? LineRole::Eof : LineRole::Header;
        }
        // Blanks, then "[" inside a section: the section ends and the line is lost, whatever it names.
        m_inBody = false;
        return LineRole::Dropped;
    }
    return m_inBody ? LineRole::Body : LineRole::Outside;
}

FileSkip lineSkipOf(std::string_view line)
{
    // Exactly kServerLineLimit + 1 = 4096 bytes still passes, losing a byte; 4097 ends the file.
    // The length is tested first, so a long line with a NUL counts as LongLine.
    if (line.size() > kServerLineLimit + 1)
        return FileSkip::LongLine;
    return line.find('\0') != std::string_view::npos ? FileSkip::NulByte : FileSkip::None;
}

ServerReading readAsServer(std::string_view text)
{
    ServerReading reading;
    auto close = [&](std::size_t at) {
        if (!reading.sections.empty() && reading.sections.back().end > at)
            reading.sections.back().end = at;
    };
    const auto [skip, skipLine] = forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        reading.lineCount = line.number;
        // Lines over the limit by more than one byte stop the pass before this callback, so those
        // collected here have exactly 4096 bytes.
        if (line.bytes.size() > kServerLineLimit)
            reading.tooLong.push_back(line);
        switch (role) {
        case LineRole::Eof:
            close(line.offset);
            reading.eof = line;
            break;
        case LineRole::Header:
            close(line.offset);
            // The end of the text stands in as the section's end until a later header or the
            // end-of-file line closes it.
            reading.sections.push_back(ServerSection { sectionNameOf(line.bytes), line, {}, line.offset, text.size() });
            break;
        case LineRole::Body:
            // back() is valid: the classifier gives Body only after a header, and an end-of-file
            // line stops the pass.
            reading.sections.back().lines.push_back(line);
            break;
        case LineRole::Dropped:
            // The section is not closed here: its byte range runs on to the next header, though
            // its `lines` take nothing more.
            reading.dropped.push_back(line);
            break;
        case LineRole::Outside:
            break;
        }
        return true;
    });
    // The callback did not see the line that stopped the pass, so it is counted here. Sections
    // read before it stay in the reading.
    if (skip != FileSkip::None) {
        reading.skip = skip;
        reading.skipLine = skipLine;
        reading.lineCount = skipLine.number;
    }
    return reading;
}

std::optional<BookSection> bookSectionOf(const ServerSection& section)
{
    // Most headers of a script are a book's: no string is made for its type.
    const std::string_view type = firstWord(section.name);
    if (!sameResourceName(type, "BOOK"))
        return std::nullopt;
    const std::string_view argument = section.argument();
    const std::string_view name = firstWord(argument);
    if (name.empty())
        return std::nullopt;
    const std::string_view pageWord = afterFirstWord(argument);
    if (pageWord.empty())
        return BookSection { name, 0 };
    std::size_t page = 0;
    // Reads leading digits and ignores what follows: "12abc" gives 12. "abc", "-1" and a number
    // too large for size_t give an error.
    const auto [end, error] = std::from_chars(pageWord.data(), pageWord.data() + pageWord.size(), page);
    (void)end;
    // A written 0 must become nullopt, because 0 as a page means the book's header section. The
    // upper bound also keeps the number within ServerPage's 17 bits (131,071 at most).
    if (error != std::errc() || page == 0 || page > 100000)
        return BookSection { name, std::nullopt };
    return BookSection { name, page };
}

std::pair<BookKey, std::string_view> bookKeyOf(std::string_view line)
{
    if (const auto v = keyValue(line, "TITLE"))
        return { BookKey::Title, *v };
    if (const auto a = keyValue(line, "AUTHOR"))
        return { BookKey::Author, *a };
    if (const auto p = keyValue(line, "PAGES"))
        return { BookKey::Pages, *p };
    return { BookKey::None, {} };
}

// A key met again replaces the earlier value. The raw values are views of line.bytes, so those
// bytes must outlive the book; title, author and pagesValue are copies.
void takeBookHeaderLine(ServerBook& book, const ServerLine& line)
{
    const auto [key, value] = bookKeyOf(line.bytes);
    switch (key) {
    case BookKey::Title:
        book.rawTitle = value;
        book.titleLine = line.number;
        book.title = keyText(value);
        break;
    case BookKey::Author:
        book.rawAuthor = value;
        book.authorLine = line.number;
        book.author = keyText(value);
        break;
    case BookKey::Pages:
        // Just trimmed, not passed through keyText: quotes around a PAGES= value stay.
        book.pagesValue = trimServerBlanks(value);
        break;
    case BookKey::None:
        break;
    }
}

std::string fileSkipReason(std::string_view bytes)
{
    if (bytes.size() > kServerFileLimit)
        return message(Msg::SkipFileTooLarge, { std::to_string(bytes.size()), std::to_string(kServerFileLimit) });
    std::string reason;
    // Only a NUL or a line that long makes the server give up; most files have neither.
    bool longLine = false;
    // A quick test that can overrate a line by one byte, as it counts a CR right after an LF that
    // forEachServerLine leaves out. It cannot miss a long line; the exact pass below decides.
    for (std::size_t at = 0, lf; !longLine && at < bytes.size(); at = lf + 1) {
        lf = std::min(bytes.find('\n', at), bytes.size());
        longLine = lf - at > kServerLineLimit + 1;
    }
    if (!longLine && bytes.find('\0') == std::string_view::npos)
        return reason;
    forEachServerLine(bytes, [&](const ServerLine& line) {
        if (line.bytes.size() > kServerLineLimit + 1)
            reason = message(Msg::SkipLongLine, { std::to_string(line.number), std::to_string(line.bytes.size()) });
        else if (line.bytes.find('\0') != std::string_view::npos)
            reason = message(Msg::SkipNulByte, { std::to_string(line.number) });
        // Stops at the first line that gives a reason, so that line is the one named.
        return reason.empty();
    });
    return reason;
}

std::vector<ServerBook> booksOf(const ServerReading& reading)
{
    std::vector<ServerBook> books;
    // Holds positions, not pointers, because `books` may move its elements as it grows.
    std::map<std::string, std::size_t> index; // upper-case name → position in books
    for (const ServerSection& section : reading.sections) {
        const std::optional<BookSection> part = bookSectionOf(section);
        if (!part)
            continue;
        std::string key = asciiUpper(part->book);
        // books.size() is the place a new book is about to take; for a name already known,
        // try_emplace keeps the old position.
        const auto [at, added] = index.try_emplace(std::move(key), books.size());
        if (added) {
            books.emplace_back();
            // The name keeps the spelling of the book's first section. Even a section with an
            // unusable page word creates the book, with no page from it.
            books.back().name = part->book;
            books.back().begin = section.begin;
        }
        ServerBook& book = books[at->second];
        // False for nullopt, which the next branch leaves out as well. Several header sections of
        // one book add up: a second one without AUTHOR= leaves the first one's author in place.
        if (part->page == 0) {
            for (const ServerLine& line : section.lines)
                takeBookHeaderLine(book, line);
        } else if (part->page) {
            addPage(book.pages, ServerPage(*part->page, { section.header.offset, section.header.number }));
        }
    }
    // addPage cleans up just when its table is full, so duplicates and file order may remain until
    // now.
    for (ServerBook& book : books)
        keepLaterPages(book.pages);
    return books;
}

const ServerPage* ServerBook::page(std::size_t number) const
{
    // The binary search needs the pages in ascending order, as booksOf and BookReader::finish
    // leave them.
    const auto found = std::lower_bound(pages.begin(), pages.end(), number,
                                        [](const ServerPage& p, std::size_t n) { return p.number < n; });
    return found != pages.end() && found->number == number ? &*found : nullptr;
}

void BookReader::line(const ServerLine& line, LineRole role)
{
    if (role == LineRole::Body) {
        if (m_inHeader)
            takeBookHeaderLine(*m_book, line);
        return;
    }
    // Every line that is not a body line ends the open section, so a dropped line or another
    // book's header stops the taking of keys.
    m_inHeader = false;
    if (role != LineRole::Header)
        return;
    // The name alone is enough, as bookSectionOf reads no other field.
    ServerSection section;
    section.name = sectionNameOf(line.bytes);
    const std::optional<BookSection> part = bookSectionOf(section);
    if (!part || !sameResourceName(part->book, m_name))
        return;
    if (!m_book) {
        m_book.emplace();
        m_book->name = part->book;
        m_book->begin = line.offset;
    }
    // m_book is set by now, which is what lets the body branch above use it whenever m_inHeader is
    // true.
    if (part->page == 0)
        m_inHeader = true;
    else if (part->page)
        addPage(m_book->pages, ServerPage(*part->page, { line.offset, line.number }));
}

std::optional<ServerBook> BookReader::finish()
{
    if (m_book)
        keepLaterPages(m_book->pages);
    // Meant to be called once: moving from an optional leaves it engaged, with a moved-from book
    // inside.
    return std::move(m_book);
}

std::optional<ServerBook> readBook(std::string_view text, std::string_view name)
{
    BookReader reader(name);
    // The returned skip reason is not used: if the pass stops at a line the server gives up on,
    // the book holds what came before it.
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        reader.line(line, role);
        return true;
    });
    return reader.finish();
}

std::optional<SectionPlace> lastSectionOf(std::string_view text, std::string_view type, std::string_view name)
{
    std::optional<SectionPlace> found;
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        if (role == LineRole::Header) {
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            // `type` must be in upper case, since it is compared exactly with type(). The name is
            // tested first, so that string is made just for sections whose name matches.
            if (sameResourceName(firstWord(section.argument()), name) && section.type() == type)
                found = SectionPlace { line.offset, line.number };
        }
        return true;
    });
    return found;
}

// The pointer goes into `books` and holds until that vector is changed or destroyed.
const ServerBook* findBook(const std::vector<ServerBook>& books, std::string_view name)
{
    const auto found
        = std::find_if(books.begin(), books.end(), [&](const ServerBook& b) { return sameResourceName(b.name, name); });
    return found == books.end() ? nullptr : &*found;
}

// The pointers go into reading.sections, so the reading must stay alive and its sections unchanged
// while they are used.
std::vector<const ServerSection*> scrollsOf(const ServerReading& reading)
{
    std::vector<const ServerSection*> scrolls;
    for (const ServerSection& section : reading.sections) {
        if (section.type() == "SCROLL")
            scrolls.push_back(&section);
    }
    return scrolls;
}

} // namespace qm
