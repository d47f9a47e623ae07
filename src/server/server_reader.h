#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/line_ends.h"
#include "text/script_file_limit.h"

// How the game server reads a script file: it reads bytes, splits lines on LF only (a CR before the LF
// stays part of the line), and cuts the file into sections at lines that begin with "[". Everything
// here follows what the server does, not what a person reading the file would expect.

namespace qm {

/// Bytes the server skips as blanks: 09–0D, 20 and A0.
constexpr bool isServerBlank(unsigned char c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
}

/// A byte below 0x20 other than tab, LF and CR: a NUL makes the server skip the file, the client drops
/// the others from a text.
constexpr bool isControlByte(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

/// The longest line the server reads whole, a CR before its LF counted. One byte more and the last byte
/// is lost (with CR LF that byte is the CR); two or more and the server gives up on the whole file and
/// the files after it.
inline constexpr std::size_t kServerLineLimit = 4095;

/// Why the server gives up on a whole file (and every script file loaded after it).
enum class FileSkip {
    None,
    LongLine, ///< a line of more than kServerLineLimit + 1 bytes
    NulByte,  ///< a NUL byte in a line
};

/// One line as the server reads it.
struct ServerLine {
    std::size_t number = 0; ///< 1-based
    std::size_t offset = 0; ///< of its first byte in the text
    std::string_view bytes; ///< without the LF; a CR before it stays
};

/// Where a section stands in the text: enough to read its lines again (forEachBodyLine). A reading
/// that keeps one book this way costs a few bytes a section, not a record a line.
struct SectionPlace {
    std::size_t offset = 0; ///< of its header line
    std::size_t line = 0;   ///< the number of its header line
};

/// Whether the server gives up on the whole file at this line.
FileSkip lineSkipOf(std::string_view line);

/// `line` without blanks at either end.
std::string_view trimServerBlanks(std::string_view line);

/// A TITLE= or AUTHOR= value as the server keeps it: blanks trimmed at both ends, then a pair of quotes
/// around it removed, the blanks inside them kept.
std::string_view keyText(std::string_view value);

/// The first non-blank byte of `line`, or nullopt for a blank line.
std::optional<unsigned char> firstNonBlank(std::string_view line);

/// The text of a section header line after its "[" (the leading blanks before the "[" skipped), up to the
/// first "]" or the end of the line, with blanks trimmed at both ends: "BOOK Kniha_1 2".
std::string_view sectionNameOf(std::string_view headerLine);

/// True when a header names the end of the file: "[eof]", "[EOF] text", "[eof" — any case. The name is
/// what stands between "[" and the first "]" (or the end of the line) as it is: "[EOF x]" is an unknown
/// section, and so is "[eof" + CR when the line ends the open section. `scanning`: the server came to the
/// line while looking for the next section, and cut blanks and a "//" comment off its end first.
bool isEofHeader(std::string_view headerLine, bool scanning);

struct ServerSection {
    std::string_view name; ///< see sectionNameOf
    ServerLine header;     ///< the header line
    /// The body lines the server keeps: from the line after the header up to the line before the next
    /// header, a line it drops (blanks, then "["), the end of the file or the end of the text.
    std::vector<ServerLine> lines;
    /// Byte range the section occupies in the text: from its header line up to the next header, the
    /// end-of-file line or the end of the text (lines the server skips between sections included).
    std::size_t begin = 0;
    std::size_t end = 0;

    /// The first word of the name in upper case: "BOOK", "ITEMDEF", "SCROLL"…
    std::string type() const;
    /// The name after its first word and the blanks behind it: "Kniha_1 2".
    std::string_view argument() const;
};

/// The whole file as the server reads it.
struct ServerReading {
    std::vector<ServerSection> sections;
    /// The line that ends the file for the server, when there is one; nothing after it is read.
    std::optional<ServerLine> eof;
    /// Lines inside a section whose first non-blank byte, after blanks, is "[": the server ends the
    /// section there and drops the line.
    std::vector<ServerLine> dropped;
    /// Lines of kServerLineLimit + 1 bytes before the end of the file: the server loses their last byte.
    std::vector<ServerLine> tooLong;
    /// Set when the server skips the whole file; reading stops at `skipLine`.
    FileSkip skip = FileSkip::None;
    ServerLine skipLine;
    /// Number of lines up to and including the end-of-file line (or all lines).
    std::size_t lineCount = 0;
};

/// Why the server skips the whole script file `bytes`, and every script file loaded after it (naming
/// the line, in the language of messages); empty when it loads the file.
std::string fileSkipReason(std::string_view bytes);

/// Reads `text` the way the server does. A UTF-8 mark at the very start is skipped.
ServerReading readAsServer(std::string_view text);

/// Calls `each` for every line of `text` as the server splits it: at each LF, and a CR right after an LF
/// belongs to that line end (LF CR pairs lose nothing). Any other CR stays part of its line.
template <typename F> void forEachServerLine(std::string_view text, F&& each)
{
    std::size_t number = 0, at = 0;
    while (at < text.size()) {
        const std::size_t lf = text.find('\n', at);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (!each(ServerLine { ++number, at, text.substr(at, end - at) }))
            return;
        at = end + 1;
        if (at < text.size() && text[at] == '\r')
            ++at;
    }
}

/// What a line is to the server.
enum class LineRole {
    Outside, ///< before the first section, or skipped after a dropped line
    Header,  ///< "[" as its very first byte: starts a section
    Body,    ///< kept in the open section
    Dropped, ///< blanks, then "[": ends the open section and is lost
    Eof,     ///< a header naming EOF: nothing after it is read
};

/// Classifies the lines of a file one at a time, in order, as the server reads them. Inside a section a
/// line whose first non-blank byte is "[" ends it: it opens the next section when "[" is its very first
/// byte and is lost otherwise, and the server then scans on for a line whose first non-blank byte is "["
/// (blanks before it or not), skipping everything else, as it does before the first section.
class ServerLineClassifier {
public:
    LineRole classify(std::string_view line);
    /// True while the server looks for the next section (the file's start, after a lost "[" line).
    bool scanning() const { return !m_inBody; }

private:
    bool m_inBody = false;
};

/// Reads `text` as the server does (a UTF-8 mark at the very start skipped) and calls
/// `each(line, role)` for every line up to and including the end-of-file line, while `each` returns
/// true. Stops before a line that makes the server skip the whole file and returns why, with that line.
template <typename F> std::pair<FileSkip, ServerLine> forEachClassifiedLine(std::string_view text, F&& each)
{
    const std::size_t mark = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::pair<FileSkip, ServerLine> skip { FileSkip::None, ServerLine {} };
    ServerLineClassifier classifier;
    forEachServerLine(text.substr(mark), [&](ServerLine line) {
        line.offset += mark;
        if (const FileSkip why = lineSkipOf(line.bytes); why != FileSkip::None) {
            skip = { why, line };
            return false;
        }
        const LineRole role = classifier.classify(line.bytes);
        return each(line, role) && role != LineRole::Eof;
    });
    return skip;
}

/// Calls `each` for the body lines of the section whose header stands at `place`: the lines
/// readAsServer keeps in that section's `lines`.
template <typename F> void forEachBodyLine(std::string_view text, SectionPlace place, F&& each)
{
    ServerLineClassifier classifier;
    bool header = true;
    forEachServerLine(text.substr(place.offset), [&](ServerLine line) {
        line.number += place.line - 1;
        line.offset += place.offset;
        if (lineSkipOf(line.bytes) != FileSkip::None)
            return false;
        // Its header opens the section whatever came before it.
        const LineRole role = classifier.classify(line.bytes);
        if (std::exchange(header, false))
            return true;
        if (role != LineRole::Body)
            return false;
        each(line);
        return true;
    });
}

/// Cuts text that arrives in pieces into the server's lines, numbered and placed as in the whole text.
class ServerLineSplitter {
public:
    /// Calls `each` for every line completed by `piece`. With `last`, the piece ends the text and its
    /// bytes outlive `each`: a last line without an LF goes to `each` from them, not copied for finish().
    template <typename F> void feed(std::string_view piece, F&& each, bool last = false)
    {
        const char* start = piece.data();
        const char* const end = start + piece.size();
        if (m_crAfterLf && start != end) {
            m_crAfterLf = false;
            if (*start == '\r') {
                ++start;
                ++m_offset;
            }
        }
        // After an LF the next line starts, past one CR that may follow it.
        auto nextLine = [&](const char* lf) {
            start = lf + 1;
            if (start == end)
                m_crAfterLf = true;
            else if (*start == '\r')
                ++start;
        };
        if (!m_partial.empty()) {
            const char* const lf = static_cast<const char*>(std::memchr(start, '\n', piece.size()));
            if (!lf) {
                m_partial.append(piece);
                return;
            }
            m_partial.append(start, static_cast<std::size_t>(lf - start));
            each(ServerLine { ++m_number, m_offset, m_partial });
            m_offset += m_partial.size();
            m_partial.clear();
            nextLine(lf);
            m_offset += static_cast<std::size_t>(start - lf);
        }
        // The lines whole in the piece: their offsets follow from where they stand in it.
        const char* const base = start;
        const std::size_t baseOffset = m_offset;
        forEachLf(start, end, [&](const char* lf) {
            each(ServerLine { ++m_number, baseOffset + static_cast<std::size_t>(start - base),
                              std::string_view(start, static_cast<std::size_t>(lf - start)) });
            nextLine(lf);
        });
        m_offset = baseOffset + static_cast<std::size_t>(start - base);
        if (last && start != end) {
            each(ServerLine { ++m_number, m_offset, std::string_view(start, static_cast<std::size_t>(end - start)) });
            m_offset += static_cast<std::size_t>(end - start);
            return;
        }
        m_partial.assign(start, static_cast<std::size_t>(end - start));
    }

    /// Calls `each` for a last line without an LF.
    template <typename F> void finish(F&& each)
    {
        if (!m_partial.empty())
            each(ServerLine { ++m_number, m_offset, m_partial });
        m_offset += m_partial.size();
        m_partial.clear();
        m_crAfterLf = false;
    }

private:
    std::string m_partial;
    bool m_crAfterLf = false; ///< the last piece ended with an LF: a CR starting the next one belongs to it
    std::size_t m_number = 0;
    std::size_t m_offset = 0;
};

/// Resource names are matched by the server without regard to case (ASCII letters).
bool sameResourceName(std::string_view a, std::string_view b);
/// FNV-1a of `name` as the server compares names (any case of ASCII letters), going on from `hash`:
/// the names sameResourceName holds equal hash the same.
std::uint32_t resourceNameHash(std::string_view name, std::uint32_t hash = 2166136261u);

/// A page of a book: the "[BOOK name N]" section the server keeps for N. Sixteen bytes: a book of
/// a hundred thousand tiny page sections costs less than its file.
struct ServerPage {
    ServerPage() = default;
    ServerPage(std::size_t pageNumber, SectionPlace place)
        : number(pageNumber)
        , line(place.line)
        , offset(place.offset)
    {
    }

    std::uint64_t number : 17 = 0; ///< N, from 1 to 100,000
    std::uint64_t line : 47 = 0;   ///< the number of its header line
    std::uint64_t offset = 0;      ///< of its header line in the text

    SectionPlace section() const { return { static_cast<std::size_t>(offset), static_cast<std::size_t>(line) }; }
};
static_assert(sizeof(ServerPage) == 16);

/// What a book looks like to the server.
struct ServerBook {
    std::string name; ///< "[BOOK name]"
    /// The pages the file has, by number, each number once (its later definition, as on the server).
    /// A number below the last one that is not here is a page the book lacks. Kept sparse: a lone
    /// "[BOOK name 100000]" is one entry, not a hundred thousand.
    std::vector<ServerPage> pages;
    /// Offset of the book's first section in the text, a copy the server replaced included.
    std::size_t begin = 0;
    std::string title;      ///< TITLE= as the server keeps it (trimmed; in quotes, as quoted)
    std::string author;     ///< AUTHOR= the same way
    std::string pagesValue; ///< PAGES= trimmed
    /// The raw values of TITLE= and AUTHOR= between "=" and the end of the line (quotes still on).
    std::string_view rawTitle, rawAuthor;
    std::size_t titleLine = 0, authorLine = 0;

    /// The number of the last page: the pages the client leafs through, the missing ones included.
    std::size_t pageCount() const { return pages.empty() ? 0 : pages.back().number; }
    /// The page numbered `number`, or null when the book lacks it.
    const ServerPage* page(std::size_t number) const;
};

/// The books of a reading, in the order of their header sections (or first page).
std::vector<ServerBook> booksOf(const ServerReading& reading);

/// Gathers the book `name` (any case) from the lines of a file as forEachClassifiedLine gives them,
/// keeping no other section and no line; for a pass that looks for more than the book.
class BookReader {
public:
    explicit BookReader(std::string_view name)
        : m_name(name)
    {
    }
    void line(const ServerLine& line, LineRole role);
    /// The book, as booksOf finds it, once every line is read.
    std::optional<ServerBook> finish();

private:
    std::string_view m_name;
    std::optional<ServerBook> m_book;
    bool m_inHeader = false; ///< the open section is the book's header: its TITLE=, AUTHOR=, PAGES= count
};

/// The book `name` (any case) of `text`, as booksOf finds it, read in one pass that keeps no other
/// section and no line: a large file costs little more than itself.
std::optional<ServerBook> readBook(std::string_view text, std::string_view name);

/// The last section of `type` ("SCROLL", "ITEMDEF") whose resource name is `name` (any case): the
/// one the server keeps. Read in one pass that keeps nothing else.
std::optional<SectionPlace> lastSectionOf(std::string_view text, std::string_view type, std::string_view name);

/// What a "[BOOK …]" section is to the book it names.
struct BookSection {
    std::string_view book; ///< the name: the first word after BOOK
    /// 0 for the header "[BOOK name]", N for "[BOOK name N]"; nullopt for a page word the server
    /// reads as no page of the book (not a number from 1 to 100,000).
    std::optional<std::size_t> page;
};

/// The book and page of a section, or nullopt when it is no section of a named book.
std::optional<BookSection> bookSectionOf(const ServerSection& section);

/// The keys of a book's header section the server reads.
enum class BookKey { None, Title, Author, Pages };

/// Which key a line of a book's header section sets, and its value between "=" and the end of the
/// line (quotes and blanks still on).
std::pair<BookKey, std::string_view> bookKeyOf(std::string_view line);

/// Takes TITLE=, AUTHOR= or PAGES= from a line of the book's header section, as booksOf does.
void takeBookHeaderLine(ServerBook& book, const ServerLine& line);

/// The book named `name` (any case) among `books`, or null.
const ServerBook* findBook(const std::vector<ServerBook>& books, std::string_view name);

/// The scroll sections of a reading ("[SCROLL name]").
std::vector<const ServerSection*> scrollsOf(const ServerReading& reading);

/// A page or scroll line as the client shows it: without the CR the server leaves on it.
std::string_view withoutCr(std::string_view line);

/// The line of `text` that starts at `offset` (a section's header, say), without its LF.
std::string_view lineAt(std::string_view text, std::size_t offset);

} // namespace qm
