// The server reader: the check fed in pieces against the whole text, the names `list` shows against
// what `extract` and `preview` find by them, pages kept sparse, and the safe form and the replace of
// a script file on any bytes.
#include <random>
#include <string>
#include <unordered_set>

#include "compile/load_book.h"
#include "compile/safe_forms.h"
#include "compile/script_content.h"
#include "fuzz_support.h"
#include "server/book_pages.h"
#include "server/script_sections.h"
#include "server/server_check.h"

namespace {

using qm::fuzz::check;

bool sameFindings(const std::vector<qm::Finding>& a, const std::vector<qm::Finding>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.line == y.line && x.kind == y.kind && x.rule == y.rule && x.message == y.message;
           });
}

/// Every name `list` shows is found by `extract` and `preview`, as the same kind, with the same pages.
void namesAgree(std::string_view text)
{
    std::unordered_set<std::string> listed;
    for (const qm::ScriptEntry& entry : qm::scriptEntries(text)) {
        listed.insert(qm::resourceKeyOf(entry.name));
        if (entry.kind == qm::ScriptEntry::Kind::Book) {
            check(qm::loadBook(text, entry.name).has_value(), "extract finds every book list shows");
            const auto pages = qm::bookPagesOf(text, entry.name);
            check(pages.has_value(), "preview finds every book list shows");
            check(pages->pages.size() == entry.pages, "preview has the pages list counts");
            check(pages->title == entry.title && pages->author == entry.author, "preview has list's title and author");
            check(pages->pageCount() >= pages->pages.size(), "no page is numbered beyond the page count");
            for (std::size_t i = 0; i < pages->pages.size(); ++i) {
                const qm::PreviewPage& page = pages->pages[i];
                check(page.number >= 1 && (i == 0 || pages->pages[i - 1].number < page.number),
                      "pages come by number, each once");
                check(pages->page(page.number) == &page && !page.missing, "a page the script has is found");
            }
        } else {
            check(qm::loadScroll(text, entry.name).has_value(), "extract finds every scroll list shows");
            check(qm::scrollSheetOf(text, entry.name).has_value(), "preview finds every scroll list shows");
        }
    }
    std::unordered_set<std::string> named;
    for (const std::string& name : qm::previewNamesOf(text)) {
        check(qm::bookPagesOf(text, name) || qm::scrollSheetOf(text, name), "preview finds every name it offers");
        named.insert(qm::resourceKeyOf(name));
    }
    check(named == listed, "preview offers the names list shows");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::fuzz::Bytes in(data, size);
    const std::uint8_t flags = in.take();
    const std::uint8_t pageLines = in.take();
    const std::uint16_t seed = static_cast<std::uint16_t>(in.take16());
    const std::string_view text = in.rest();

    // The check in random pieces equals the check of the whole text.
    qm::CheckOptions options;
    options.bookUtf8 = flags & 1;
    options.clientPageLines = pageLines % 12;
    if (flags & 2)
        options.findingsPerRule = (flags >> 2) % 4;
    const std::vector<qm::Finding> whole = qm::checkScript(text, options);
    std::minstd_rand random(seed);
    qm::ServerChecker checker(options);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min<std::size_t>(text.size() - at, random() % (random() % 2 ? 8 : 300));
        checker.feed(text.substr(at, piece));
        at += piece;
    }
    check(sameFindings(checker.finish(), whole), "the check in pieces equals the check of the whole");

    // list, extract and preview on the bytes as the server reads them and as list and extract read them.
    namesAgree(text);
    namesAgree(qm::scriptFileText(text));

    // The safe form leaves nothing that needs one; a replace takes any file.
    std::string safe(text);
    qm::makeTextSafe(safe, "\r\n", options.bookUtf8);
    check(!qm::needsSafeForm(safe), "the safe form needs no safe form");
    const std::size_t cut = text.empty() ? 0 : seed % text.size();
    (void)qm::replacedFileContent(text.substr(0, cut), text.substr(cut),
                                  flags & 0x40 ? qm::LineEnds::Lf : qm::LineEnds::CrLf);
    return 0;
}
