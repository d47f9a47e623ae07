#include "book.h"

#include <algorithm>

#include <cstring>

namespace qm {

namespace {

const std::string kSeparator(63, '/');

void appendRowLines(std::string& out, const std::vector<std::string>& rowLines)
{
    for (const std::string& line : rowLines) {
        out += line;
        out += CR;
    }
}

} // namespace

bool settingsNotSet(std::int32_t linesPerPage, std::int32_t lineWidth)
{
    // Fewer than one line per page would make every character close a page and drop the whole text.
    return lineWidth < (linesPerPage | 1) || linesPerPage < 1;
}

std::string itemdefLineFor(std::string_view scriptName)
{
    std::string line = "[ITEMDEF i_";
    line += scriptName;
    line += ']';
    return line;
}

std::string zahlavi(const ItemFields& fields)
{
    std::string out;
    out.reserve(256 + fields.itemdefLine.size() + fields.category.size() + fields.subsection.size()
                + fields.description.size() + fields.more1.size());
    out += "\r\r";
    out += fields.itemdefLine + CR;
    out += fields.idLine + "\r\r";
    out += "CATEGORY=" + fields.category + CR;
    out += "SUBSECTION=" + fields.subsection + CR;
    out += "DESCRIPTION=" + fields.description + "\r\r";
    out += fields.triggerLine + CR;
    out += "MORE1=" + fields.more1 + "\r\r";
    if (fields.userDclick)
        out += "ON=@userDCLICK\r";
    appendRowLines(out, fields.rowLines);
    out += kSeparator + CR;
    out += kSeparator + CR;
    return out;
}

namespace {

/// The page count field of the header: the digits of P padded to five places, "1" and five blanks
/// for a single page; beyond five digits the field grows rather than losing digits.
std::string pageCountField(std::uint64_t pages)
{
    std::string count = std::to_string(pages);
    if (pages == 1)
        count += "     ";
    else if (count.size() < 5)
        count.append(5 - count.size(), ' ');
    return count;
}

/// How many pages the text makes: every linesPerPage-th CR closes one, and with fewer than one
/// line per page every character does.
std::uint64_t countPages(std::string_view wrapped, std::int32_t linesPerPage)
{
    if (linesPerPage < 1)
        return wrapped.size() + 1;
    const auto crs = static_cast<std::uint64_t>(std::count(wrapped.begin(), wrapped.end(), '\r'));
    return crs / static_cast<std::uint64_t>(linesPerPage) + 1;
}

/// Pagination into `out`; with a sink, `out` is handed over whenever it has grown past a chunk, so
/// the whole script never needs to be held at once.
void paginate(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
              ProgressCounter* progress, LineEnds ends, std::string& out, const ScriptSink* sink)
{
    const std::string& name = settings.scriptName;
    constexpr std::size_t kChunk = 1 << 16;
    // Pages add their section lines and, as CR LF, one byte per line; untouched capacity costs nothing.
    out.reserve(sink ? 2 * kChunk : wrapped.size() + wrapped.size() / 2 + itemBlock.size() + 512);
    LineEndWriter writer(out, ends);
    auto flushIfFull = [&] {
        if (sink && out.size() >= kChunk) {
            (*sink)(out);
            out.clear();
        }
    };

    writer.append("[BOOK " + name + "]\rPAGES=" + pageCountField(countPages(wrapped, settings.linesPerPage))
                  + "\rTITLE=\"" + settings.bookTitle + "\"\rAUTHOR=" + settings.author + "\r\r[BOOK " + name
                  + " 1]\r");

    // Each closed page is followed at once by the section line of the next one; a page's own
    // closing CR is written nowhere.
    std::uint64_t closedPages = 0;
    std::string sectionLine;
    auto closePage = [&] {
        ++closedPages;
        sectionLine.assign(settings.blankLineBetweenPages ? "\r\r[BOOK " : "\r[BOOK ").append(name).append(" ").append(std::to_string(closedPages + 1)).append("]\r");
        writer.append(sectionLine);
        flushIfFull();
    };

    const char* const begin = wrapped.data();
    const char* const end = begin + wrapped.size();
    const std::int32_t linesPerPage = settings.linesPerPage;
    if (linesPerPage >= 1) {
        // One pass over the lines: copy each line, count the CRs, and turn the CR that ends a
        // page's linesPerPage-th line into the next section line.
        const char* pageStart = begin;
        const char* p = begin;
        std::int32_t lines = 0;
        while (p < end) {
            const char* q = findLineEnd(p, end);
            writer.appendLine(p, q);
            if (q == end)
                break;
            if (*q == '\r' && ++lines >= linesPerPage) {
                if (progress)
                    progress->advanceVisibly(static_cast<std::uint64_t>(q + 1 - pageStart));
                closePage();
                lines = 0;
                pageStart = q + 1;
            } else {
                writer.appendLineEnd(*q);
            }
            p = q + 1;
        }
        if (progress)
            progress->advanceVisibly(static_cast<std::uint64_t>(end - pageStart));
    } else {
        // Every character closes a page and is dropped.
        for (const char* p = begin; p < end; ++p) {
            if (progress)
                progress->advanceVisibly(1);
            closePage();
        }
    }

    writer.append(itemBlock);
}

} // namespace

std::string strankovani(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
                        ProgressCounter* progress, LineEnds ends)
{
    std::string script;
    paginate(wrapped, settings, itemBlock, progress, ends, script, nullptr);
    return script;
}

void strankovani(std::string_view wrapped, const PageSettings& settings, std::string_view itemBlock,
                 ProgressCounter* progress, LineEnds ends, const ScriptSink& sink)
{
    std::string chunk;
    paginate(wrapped, settings, itemBlock, progress, ends, chunk, &sink);
    if (!chunk.empty())
        sink(chunk);
}

std::string zahlavisvitek(const ScrollFields& fields)
{
    std::string out = "\r\r[ITEMDEF i_pergamen_" + fields.number + "]\r";
    out += "id=i_scroll_blank\r";
    out += "type=t_normal\r\r";
    out += "CATEGORY=" + fields.category + CR;
    out += "SUBSECTION=" + fields.subsection + CR;
    out += "DESCRIPTION=" + fields.description + "\r\r";
    out += "on=@userdclick\r";
    if (fields.simpleScroll)
        out += "src.scroll(scroll_" + fields.number + ")\r";
    appendRowLines(out, fields.rowLines);
    out += kSeparator + CR;
    out += kSeparator + CR;
    return out;
}

std::string scrollScript(const ScrollFields& fields)
{
    std::string out = "[SCROLL SCROLL_" + fields.number + "]\r\r";
    out += fields.text;
    out += "\r\r";
    out += zahlavisvitek(fields);
    return out;
}

} // namespace qm
