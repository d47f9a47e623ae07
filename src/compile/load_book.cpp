#include "load_book.h"

#include <algorithm>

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

    /// The last section of `type` named `name`: the one the server keeps.
    const ServerSection* lastSection(const ServerReading& reading, std::string_view type, std::string_view name)
    {
        const ServerSection* found = nullptr;
        for (const ServerSection& section : reading.sections) {
            if (section.type() == type && sameResourceName(resourceNameOf(section), name))
                found = &section;
        }
        return found;
    }

    /// The item definition of a book: "i_" + its name, else the last one whose MORE1 names it.
    const ServerSection* bookItem(const ServerReading& reading, std::string_view name)
    {
        if (const ServerSection* item = lastSection(reading, "ITEMDEF", "i_" + std::string(name)))
            return item;
        const ServerSection* found = nullptr;
        for (const ServerSection& section : reading.sections) {
            if (section.type() != "ITEMDEF")
                continue;
            for (const ServerLine& line : section.lines) {
                const auto more1 = valueOf(withoutCr(line.bytes), "MORE1");
                if (more1 && sameResourceName(trimServerBlanks(*more1), name))
                    found = &section;
            }
        }
        return found;
    }

    ItemFields bookItemFields(const ServerSection& section)
    {
        ItemFields fields;
        fields.itemdefLine = withoutCr(section.header.bytes);
        bool id = false, category = false, subsection = false, description = false, trigger = false, more1 = false;
        // A field takes its first line; a repeated key goes with the property rows.
        auto take = [](bool& taken, std::string& target, std::string_view value) {
            if (taken)
                return false;
            taken = true;
            target = value;
            return true;
        };
        for (const ServerLine& raw : section.lines) {
            const std::string_view line = withoutCr(raw.bytes);
            if (line.empty() || isSeparatorLine(line))
                continue;
            const std::string_view trimmed = trimServerBlanks(line);
            if (const auto v = valueOf(line, "ID"); v && take(id, fields.idLine, line))
                continue;
            if (const auto v = valueOf(line, "CATEGORY"); v && take(category, fields.category, *v))
                continue;
            if (const auto v = valueOf(line, "SUBSECTION"); v && take(subsection, fields.subsection, *v))
                continue;
            if (const auto v = valueOf(line, "DESCRIPTION"); v && take(description, fields.description, *v))
                continue;
            if (const auto v = valueOf(line, "MORE1"); v && take(more1, fields.more1, *v))
                continue;
            if (sameResourceName(trimmed, "ON=@Create") && take(trigger, fields.triggerLine, line))
                continue;
            // The double-click line of either target ("ON=@DClick" on Sphere X).
            if ((sameResourceName(trimmed, "ON=@userDCLICK") || sameResourceName(trimmed, "ON=@DClick"))
                && !fields.userDclick) {
                fields.userDclick = true;
                continue;
            }
            fields.rowLines.emplace_back(line);
        }
        return fields;
    }

    ScrollFields scrollItemFields(const ServerSection& section)
    {
        ScrollFields fields;
        fields.simpleScroll = false;
        // The block's own lines; a repeated key is a property row. Sphere X opens the scroll with
        // "ON=@DClick" / "SRC.SCROLL scroll_N" and ends the trigger with "RETURN 1".
        bool id = false, type = false, trigger = false, end = false;
        for (const ServerLine& raw : section.lines) {
            const std::string_view line = withoutCr(raw.bytes);
            const std::string_view trimmed = trimServerBlanks(line);
            if (line.empty() || isSeparatorLine(line))
                continue;
            if ((sameResourceName(trimmed, "on=@userdclick") || sameResourceName(trimmed, "ON=@DClick")) && !trigger) {
                trigger = true;
                continue;
            }
            if (sameResourceName(trimmed, "RETURN 1") && !end) {
                end = true;
                continue;
            }
            if (startsWithNoCase(trimmed, "SRC.SCROLL ")) {
                fields.simpleScroll = true;
                continue;
            }
            if (valueOf(line, "id") && !id) {
                id = true;
                continue;
            }
            if (valueOf(line, "type") && !type) {
                type = true;
                continue;
            }
            if (startsWithNoCase(trimmed, "src.scroll(")) {
                fields.simpleScroll = true;
                continue;
            }
            if (const auto v = valueOf(line, "CATEGORY"))
                fields.category = *v;
            else if (const auto s = valueOf(line, "SUBSECTION"))
                fields.subsection = *s;
            else if (const auto d = valueOf(line, "DESCRIPTION"))
                fields.description = *d;
            else
                fields.rowLines.emplace_back(line);
        }
        return fields;
    }

} // namespace

std::string joinBookLines(const std::vector<std::string_view>& lines, const BookTextOptions& options)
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
    std::vector<bool> joined(lines.size(), false);
    std::string probe;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i - 1], next = lines[i];
        if (line.empty() || next.empty())
            continue;
        probe.assign(line);
        probe += ' ';
        probe.append(next.substr(0, next.find(' ')));
        joined[i] = width(probe) > options.lineWidth;
    }
    // The one break the rule above misses: the first line wider than the width (a word too long for
    // any line) makes the wrap break at the most recent space still unbroken, however many lines
    // back, when only lines without a space lie between. That space ended the last line with a space.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (width(lines[i]) <= options.lineWidth)
            continue;
        for (std::size_t j = i; j > 0 && !joined[j]; --j) {
            if (hasSpace(lines[j - 1])) {
                joined[j] = true;
                break;
            }
        }
        break;
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += joined[i] ? " " : "\r\n";
        text += lines[i];
    }
    return text;
}

std::optional<LoadedBook> loadBook(std::string_view text, std::string_view name, const BookTextOptions& options)
{
    const ServerReading reading = readAsServer(text);
    const std::vector<ServerBook> books = booksOf(reading);
    const ServerBook* book = findBook(books, name);
    if (!book)
        return std::nullopt;

    LoadedBook loaded;
    loaded.name = book->name;
    std::string_view title = withoutCr(book->rawTitle);
    if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
        title = title.substr(1, title.size() - 2);
    loaded.title = title;
    loaded.author = withoutCr(book->rawAuthor);

    // A page section holds the page's lines of the wrapped text, and a page break is a line break
    // there; on Sphere 0.55-1.00 an empty line follows, which separates it from the next section.
    std::vector<std::string_view> lines;
    for (const auto& [number, page] : book->pages) {
        std::size_t count = page->lines.size();
        if (options.blankLineBetweenPages && count > 0 && withoutCr(page->lines.back().bytes).empty())
            --count;
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(withoutCr(page->lines[i].bytes));
        loaded.linesPerPage = std::max(loaded.linesPerPage, static_cast<std::int32_t>(count));
    }
    loaded.text = joinBookLines(lines, options);
    if (const ServerSection* item = bookItem(reading, book->name))
        loaded.item = bookItemFields(*item);
    return loaded;
}

std::optional<LoadedScroll> loadScroll(std::string_view text, std::string_view name)
{
    const ServerReading reading = readAsServer(text);
    const ServerSection* scroll = lastSection(reading, "SCROLL", name);
    if (!scroll)
        return std::nullopt;

    LoadedScroll loaded;
    loaded.name = resourceNameOf(*scroll);
    loaded.number = loaded.name;
    for (std::string_view prefix : { "SCROLL_", "SCROOL_" }) {
        if (startsWithNoCase(loaded.name, prefix))
            loaded.number = loaded.name.substr(prefix.size());
    }
    // The scroll section holds an empty line, the text, and the three empty lines before the item.
    std::vector<std::string_view> lines;
    for (const ServerLine& line : scroll->lines)
        lines.push_back(withoutCr(line.bytes));
    if (!lines.empty() && lines.front().empty())
        lines.erase(lines.begin());
    for (int i = 0; i < 3 && !lines.empty() && lines.back().empty(); ++i)
        lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            loaded.text += "\r\n";
        loaded.text += lines[i];
    }
    if (const ServerSection* item = lastSection(reading, "ITEMDEF", "i_pergamen_" + loaded.number)) {
        loaded.item = scrollItemFields(*item);
        loaded.item->number = loaded.number;
        loaded.item->text = loaded.text;
    }
    return loaded;
}

} // namespace qm
