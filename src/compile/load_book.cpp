#include "load_book.h"

#include "compile/client_wrap.h"

#include <algorithm>
#include <utility>

#include "server/script_sections.h"
#include "server/server_reader.h"

namespace qm {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && sameResourceName(text.substr(0, prefix.size()), prefix);
}

/// The value of a "KEY=value" line when its key (blanks trimmed) is `key`, any case.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !sameResourceName(trimServerBlanks(line.substr(0, eq)), key))
        return std::nullopt;
    return line.substr(eq + 1);
}

bool isSeparatorLine(std::string_view line)
{
    return !line.empty() && line.find_first_not_of('/') == std::string_view::npos;
}

/// The item definition of a book: "i_" + its name, else the last one whose MORE1 names it.
std::optional<SectionPlace> bookItem(std::string_view text, std::string_view name)
{
    if (std::optional<SectionPlace> item = lastSectionOf(text, "ITEMDEF", "i_" + std::string(name)))
        return item;
    std::optional<SectionPlace> found, open; // open: the ITEMDEF section the lines belong to
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        if (role == LineRole::Header) {
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            open.reset();
            if (section.type() == "ITEMDEF")
                open = SectionPlace { line.offset, line.number };
        } else if (role == LineRole::Body && open) {
            const auto more1 = valueOf(withoutCr(line.bytes), "MORE1");
            if (more1 && sameResourceName(trimServerBlanks(*more1), name))
                found = open;
        }
        return true;
    });
    return found;
}

ItemFields bookItemFields(std::string_view text, SectionPlace section)
{
    ItemFields fields;
    fields.itemdefLine = withoutCr(lineAt(text, section.offset));
    bool id = false, category = false, subsection = false, description = false, trigger = false, more1 = false;
    // A field takes its first line; a repeated key goes with the property rows.
    auto take = [](bool& taken, std::string& target, std::string_view value) {
        if (taken)
            return false;
        taken = true;
        target = value;
        return true;
    };
    forEachBodyLine(text, section, [&](const ServerLine& raw) {
        const std::string_view line = withoutCr(raw.bytes);
        if (line.empty() || isSeparatorLine(line))
            return;
        const std::string_view trimmed = trimServerBlanks(line);
        if (const auto v = valueOf(line, "ID"); v && take(id, fields.idLine, line))
            return;
        if (const auto v = valueOf(line, "CATEGORY"); v && take(category, fields.category, *v))
            return;
        if (const auto v = valueOf(line, "SUBSECTION"); v && take(subsection, fields.subsection, *v))
            return;
        if (const auto v = valueOf(line, "DESCRIPTION"); v && take(description, fields.description, *v))
            return;
        if (const auto v = valueOf(line, "MORE1"); v && take(more1, fields.more1, *v))
            return;
        if (sameResourceName(trimmed, "ON=@Create") && take(trigger, fields.triggerLine, line))
            return;
        // The double-click line of either target ("ON=@DClick" on Sphere X).
        if ((sameResourceName(trimmed, "ON=@userDCLICK") || sameResourceName(trimmed, "ON=@DClick"))
            && !fields.userDclick) {
            fields.userDclick = true;
            return;
        }
        fields.rowLines.emplace_back(line);
    });
    return fields;
}

ScrollFields scrollItemFields(std::string_view text, SectionPlace section)
{
    ScrollFields fields;
    fields.simpleScroll = false;
    // The block's own lines; a repeated key is a property row. Sphere X opens the scroll with
    // "ON=@DClick" / "SRC.SCROLL scroll_N" and ends the trigger with "RETURN 1".
    bool id = false, type = false, trigger = false, end = false;
    forEachBodyLine(text, section, [&](const ServerLine& raw) {
        const std::string_view line = withoutCr(raw.bytes);
        const std::string_view trimmed = trimServerBlanks(line);
        if (line.empty() || isSeparatorLine(line))
            return;
        if ((sameResourceName(trimmed, "on=@userdclick") || sameResourceName(trimmed, "ON=@DClick")) && !trigger) {
            trigger = true;
            return;
        }
        if (sameResourceName(trimmed, "RETURN 1") && !end) {
            end = true;
            return;
        }
        if (startsWithNoCase(trimmed, "SRC.SCROLL ")) {
            fields.simpleScroll = true;
            return;
        }
        if (valueOf(line, "id") && !id) {
            id = true;
            return;
        }
        if (valueOf(line, "type") && !type) {
            type = true;
            return;
        }
        if (startsWithNoCase(trimmed, "src.scroll(")) {
            fields.simpleScroll = true;
            return;
        }
        if (const auto v = valueOf(line, "CATEGORY"))
            fields.category = *v;
        else if (const auto s = valueOf(line, "SUBSECTION"))
            fields.subsection = *s;
        else if (const auto d = valueOf(line, "DESCRIPTION"))
            fields.description = *d;
        else
            fields.rowLines.emplace_back(line);
    });
    return fields;
}

} // namespace

namespace {

/// The source text of the lines `forEachLine` gives, written piece by piece to `write`. The lines
/// are read twice (forEachLine must give the same views into a text that outlives the call each
/// time) and one bit a line is kept, so a book of any size needs no copy of itself.
/// joinLines for a book wrapped in the client's font: the wrap breaks a line at its last space after a
/// word once the next character would not fit, and splits a word that has no such space.
template <typename ForEachLine, typename Write>
void joinClientLines(ForEachLine&& forEachLine, const BookTextOptions& options, Write&& write)
{
    const ClientFont& font = *options.clientFont;
    const auto breakable = [](std::string_view line) {
        const std::size_t word = line.find_first_not_of(' ');
        return word != std::string_view::npos && line.find(' ', word) != std::string_view::npos;
    };
    std::string_view previous;
    std::string first;
    bool start = true;
    forEachLine([&](std::string_view line) {
        if (!start) {
            std::string_view between = "\r\n";
            if (!previous.empty() && !line.empty() && line.front() != ' ') {
                const std::int64_t width = clientTextWidth(previous, font);
                // The first character of the line, whole.
                std::size_t length = 1;
                while (length < line.size() && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
                    ++length;
                if (!breakable(previous) && width + clientTextWidth(line.substr(0, length), font) > options.lineWidth)
                    between = "";
                else if (width + font.advance(u' ') + clientTextWidth(line.substr(0, line.find(' ')), font)
                         > options.lineWidth)
                    between = " ";
            }
            write(between);
        }
        write(line);
        previous = line;
        start = false;
    });
}

template <typename ForEachLine, typename Write>
void joinLines(ForEachLine&& forEachLine, const BookTextOptions& options, Write&& write)
{
    std::string measured;
    const auto width = [&](std::string_view text) {
        if (!options.measuring)
            return options.measurer.lineWidth(text);
        measured = options.measuring(text);
        return options.measurer.lineWidth(measured);
    };
    const auto hasSpace = [](std::string_view line) { return line.find(' ') != std::string_view::npos; };
    // joined[i]: the break before line i is the wrap's. The wrap breaks at the last space once a line
    // grows wider than the width, so a break it made is one where the line, a space and the next word
    // measure wider. An empty line is taken for the author's (a paragraph break): a break the wrap
    // made beside one comes out the same from the author's break.
    // The one break that rule misses: the first line wider than the width (a word too long for any
    // line) makes the wrap break at the most recent space still unbroken, however many lines back,
    // when only lines without a space lie between. That space ended the last line with a space;
    // `unbroken` is the break after that line while no break since is the wrap's (0: none).
    if (options.clientFont) {
        joinClientLines(forEachLine, options, write);
        return;
    }
    std::vector<bool> joined;
    std::string probe;
    std::string_view previous;
    std::size_t unbroken = 0;
    bool wideSeen = false;
    forEachLine([&](std::string_view line) {
        const std::size_t i = joined.size();
        bool join = false;
        if (i > 0 && !previous.empty() && !line.empty()) {
            probe.assign(previous);
            probe += ' ';
            probe.append(line.substr(0, line.find(' ')));
            join = width(probe) > options.lineWidth;
        }
        joined.push_back(join);
        if (!wideSeen) {
            if (join)
                unbroken = 0;
            else if (i > 0 && hasSpace(previous))
                unbroken = i;
            if (width(line) > options.lineWidth) {
                wideSeen = true;
                if (unbroken > 0)
                    joined[unbroken] = true;
            }
        }
        previous = line;
    });
    std::size_t i = 0;
    forEachLine([&](std::string_view line) {
        if (i > 0)
            write(joined[i] ? std::string_view(" ") : std::string_view("\r\n"));
        write(line);
        ++i;
    });
}

/// Writes the source text of `book` to `write`; returns the number of lines of its fullest page.
template <typename Write>
std::int32_t writeText(std::string_view text, const ServerBook& book, const BookTextOptions& options, Write&& write)
{
    std::int32_t linesPerPage = 0;
    // A page section holds the page's lines of the wrapped text, and a page break is a line break
    // there; on Sphere 0.55-1.00 an empty line follows, which separates it from the next section.
    const auto forEachLine = [&](auto&& each) {
        for (const ServerPage& page : book.pages) {
            std::optional<std::string_view> held; // whether a line is the page's last shows at its end
            std::int32_t count = 0;
            forEachBodyLine(text, page.section(), [&](const ServerLine& line) {
                if (held) {
                    each(*held);
                    ++count;
                }
                held = withoutCr(line.bytes);
            });
            if (held && !(options.blankLineBetweenPages && held->empty())) {
                each(*held);
                ++count;
            }
            linesPerPage = std::max(linesPerPage, count);
        }
    };
    joinLines(forEachLine, options, write);
    return linesPerPage;
}

/// Writes the text of the scroll section at `place` to `write`: its lines without the empty line
/// that opens the section and the three empty lines before the item block.
template <typename Write> void writeScroll(std::string_view text, SectionPlace place, Write&& write)
{
    bool first = true, opening = true;
    std::size_t emptyHeld = 0; // empty lines that may be the ones before the item block
    const auto put = [&](std::string_view line) {
        if (!std::exchange(first, false))
            write(std::string_view("\r\n"));
        write(line);
    };
    forEachBodyLine(text, place, [&](const ServerLine& raw) {
        const std::string_view line = withoutCr(raw.bytes);
        if (std::exchange(opening, false) && line.empty())
            return;
        if (line.empty()) {
            ++emptyHeld;
            return;
        }
        for (; emptyHeld > 0; --emptyHeld)
            put({});
        put(line);
    });
    for (emptyHeld -= std::min<std::size_t>(emptyHeld, 3); emptyHeld > 0; --emptyHeld)
        put({});
}

/// The scroll's number: its name after "SCROLL_" (or the old "SCROOL_"), else the whole name.
std::string scrollNumber(std::string_view name)
{
    for (std::string_view prefix : { "SCROLL_", "SCROOL_" }) {
        if (startsWithNoCase(name, prefix))
            return std::string(name.substr(prefix.size()));
    }
    return std::string(name);
}

} // namespace

std::string joinBookLines(const std::vector<std::string_view>& lines, const BookTextOptions& options)
{
    std::string text;
    joinLines(
        [&](auto&& each) {
            for (std::string_view line : lines)
                each(line);
        },
        options, [&](std::string_view piece) { text += piece; });
    return text;
}

bool writeBookText(std::string_view text, std::string_view name, const BookTextOptions& options,
                   const std::function<void(std::string_view)>& write)
{
    const std::optional<ServerBook> book = readBook(text, name);
    if (book)
        writeText(text, *book, options, write);
    return book.has_value();
}

bool writeScrollText(std::string_view text, std::string_view name, const std::function<void(std::string_view)>& write)
{
    const std::optional<SectionPlace> scroll = lastSectionOf(text, "SCROLL", name);
    if (scroll)
        writeScroll(text, *scroll, write);
    return scroll.has_value();
}

std::optional<LoadedBook> loadBook(std::string_view text, std::string_view name, const BookTextOptions& options)
{
    const std::optional<ServerBook> book = readBook(text, name);
    if (!book)
        return std::nullopt;

    LoadedBook loaded;
    loaded.name = book->name;
    std::string_view title = withoutCr(book->rawTitle);
    if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
        title = title.substr(1, title.size() - 2);
    loaded.title = title;
    loaded.author = withoutCr(book->rawAuthor);
    loaded.linesPerPage = writeText(text, *book, options, [&](std::string_view piece) { loaded.text += piece; });
    if (const std::optional<SectionPlace> item = bookItem(text, book->name))
        loaded.item = bookItemFields(text, *item);
    return loaded;
}

std::optional<LoadedScroll> loadScroll(std::string_view text, std::string_view name)
{
    const std::optional<SectionPlace> scroll = lastSectionOf(text, "SCROLL", name);
    if (!scroll)
        return std::nullopt;

    LoadedScroll loaded;
    ServerSection header;
    header.name = sectionNameOf(lineAt(text, scroll->offset));
    loaded.name = resourceNameOf(header);
    loaded.number = scrollNumber(loaded.name);
    writeScroll(text, *scroll, [&](std::string_view piece) { loaded.text += piece; });
    if (const std::optional<SectionPlace> item = lastSectionOf(text, "ITEMDEF", "i_pergamen_" + loaded.number)) {
        loaded.item = scrollItemFields(text, *item);
        loaded.item->number = loaded.number;
        loaded.item->text = loaded.text;
    }
    return loaded;
}

} // namespace qm
