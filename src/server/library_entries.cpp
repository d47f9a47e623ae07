#include <algorithm>
#include <optional>
#include <unordered_map>

#include "server/book_encoding.h"
#include "server/library_parts.h"
#include "server/script_sections.h"
#include "server/server_check.h"
#include "text/ascii.h"
#include "text/messages.h"

// A file's books and scrolls: each copy of a name, its text as the client shows it, the findings of
// the server's reading and of today's client's layout.

namespace qm {

namespace library_parts {

namespace fs = std::filesystem;

namespace {

FileEntries entriesOf(const fs::path& path, std::string_view bytes)
{
    FileEntries result;
    const ServerReading reading = readAsServer(bytes);
    if (reading.skip != FileSkip::None)
        result.skipReason = fileSkipReason(bytes);
    // How the client shows the file's bytes: books in UTF-8 when every book line beyond ASCII is UTF-8
    // (today's client; scrolls then in Windows-1252), else everything in Windows-1250, as the older
    // client on a Czech Windows showed it.
    const TextEncoding decoding = bookTextEncodingOf(bytes).value_or(TextEncoding::Windows1250);

    struct Page {
        std::size_t number;
        const ServerSection* section;
    };
    struct Copy {
        std::size_t entry;
        std::vector<Page> pages;
    };
    std::vector<Copy> copies;
    std::unordered_map<std::string, std::size_t> lastBook; // upper-case name -> copy
    std::vector<std::size_t> ownerOf(reading.sections.size(), static_cast<std::size_t>(-1));
    std::vector<ServerBook> headers; // a ServerBook per copy, for its TITLE= and AUTHOR=

    for (std::size_t s = 0; s < reading.sections.size(); ++s) {
        const ServerSection& section = reading.sections[s];
        if (const std::optional<BookSection> part = bookSectionOf(section)) {
            if (!part->page)
                continue;
            const std::string key = asciiUpper(part->book);
            auto found = lastBook.find(key);
            // A header starts a new copy; a page belongs to the last copy of its book in the file.
            if (*part->page == 0 || found == lastBook.end()) {
                LibraryEntry entry;
                entry.kind = LibraryEntry::Kind::Book;
                entry.name = nameText(part->book, decoding);
                entry.file = path;
                entry.line = section.header.number;
                result.entries.push_back(std::move(entry));
                copies.push_back(Copy { result.entries.size() - 1, {} });
                headers.emplace_back();
                found = lastBook.insert_or_assign(key, copies.size() - 1).first;
            }
            const std::size_t copy = found->second;
            ownerOf[s] = copies[copy].entry;
            if (*part->page == 0) {
                for (const ServerLine& line : section.lines)
                    takeBookHeaderLine(headers[copy], line);
            } else {
                copies[copy].pages.push_back(Page { *part->page, &section });
            }
        } else if (section.type() == "SCROLL" && !resourceNameOf(section).empty()) {
            LibraryEntry entry;
            entry.kind = LibraryEntry::Kind::Scroll;
            entry.name = nameText(resourceNameOf(section), decoding);
            entry.file = path;
            entry.line = section.header.number;
            for (std::size_t i = 0; i < section.lines.size(); ++i) {
                if (i)
                    entry.text += '\n';
                appendShown(entry.text, section.lines[i].bytes, decoding, false);
            }
            ownerOf[s] = result.entries.size();
            result.entries.push_back(std::move(entry));
        }
    }
    for (std::size_t c = 0; c < copies.size(); ++c) {
        LibraryEntry& entry = result.entries[copies[c].entry];
        entry.title = shown(headers[c].title, decoding, true);
        entry.author = shown(headers[c].author, decoding, true);
        // A page defined again replaces the earlier one, as on the server.
        std::vector<Page>& pages = copies[c].pages;
        std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.number < b.number; });
        std::vector<Page> kept;
        for (const Page& page : pages) {
            if (!kept.empty() && kept.back().number == page.number)
                kept.back() = page;
            else
                kept.push_back(page);
        }
        entry.pages = kept.empty() ? 0 : kept.back().number;
        bool first = true;
        for (const Page& page : kept) {
            for (const ServerLine& line : page.section->lines) {
                if (!first)
                    entry.text += '\n';
                first = false;
                appendShown(entry.text, line.bytes, decoding, true);
            }
        }
    }

    // The check's findings go to the entry whose section holds their line.
    CheckOptions check;
    check.bookUtf8 = decoding == TextEncoding::Utf8;
    check.findingsPerRule = 20;
    // A shard of today's server is read by today's client, which lays every book out again.
    if (std::any_of(reading.sections.begin(), reading.sections.end(),
                    [](const ServerSection& section) { return section.type() == "BOOK"; }))
        check.clientFont = ClientFont::builtIn();
    std::vector<Finding> findings = checkScript(bytes, check);
    for (Finding& finding : findings) {
        const auto after = std::upper_bound(
            reading.sections.begin(), reading.sections.end(), finding.line,
            [](std::size_t line, const ServerSection& section) { return line < section.header.number; });
        if (after == reading.sections.begin())
            continue;
        const std::size_t owner = ownerOf[static_cast<std::size_t>(after - reading.sections.begin()) - 1];
        if (owner == static_cast<std::size_t>(-1))
            continue;
        result.entries[owner].findings.push_back(
            LibraryFinding { finding.line, finding.kind == FindingKind::Fatal, std::move(finding.message),
                             finding.rule == Rule::ClientJoin || finding.rule == Rule::ClientPages
                                 || finding.rule == Rule::ClientLost || finding.rule == Rule::ClientEncoding });
    }
    return result;
}

} // namespace

FileEntries readFileEntries(const FolderSource& source, const fs::path& path, bool searchable)
{
    FileEntries read;
    const FileBytes file = source.read(path, kServerFileLimit);
    if (const std::optional<Finding> tooLarge
        = file.state == FileBytes::State::TooLarge ? fileSizeFinding(file.size) : std::nullopt) {
        read.skipReason = tooLarge->message;
    } else if (file.state == FileBytes::State::Read) {
        read = entriesOf(path, file.bytes);
    } else {
        read.skipReason = message(Msg::LibraryUnreadable);
    }
    for (const LibraryEntry& entry : read.entries) {
        if (!searchable)
            break;
        read.foldStarts.push_back(read.fold.size());
        appendSearchFold(read.fold, entry);
    }
    return read;
}

} // namespace library_parts

std::string entryKey(const LibraryEntry& entry)
{
    return (entry.kind == LibraryEntry::Kind::Book ? "B" : "S") + asciiUpper(entry.name);
}

} // namespace qm
