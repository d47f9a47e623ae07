#pragma once

#include <string_view>
#include <vector>

#include "server/book_pages.h"
#include "server/server_check.h"
#include "text/client_font.h"

// The server check's second half for books: what today's client does with the lines the server
// sends (see client_layout.h).

namespace qm {

/// The findings of the client's layout for every book of a script: a line the client joins to the
/// next, pages it shows otherwise than written, lines the player never sees, and book text the client
/// cannot read as UTF-8. At most `findingsPerRule` of each rule, as the check keeps them.
std::vector<Finding> clientLayoutFindings(std::string_view script, const ClientFont& font,
                                          std::size_t findingsPerRule = static_cast<std::size_t>(-1));

/// The lines of each page of a book as the server sends them, page 1 first; a page the book lacks has none.
std::vector<std::vector<std::string>> pageLinesOf(const BookPages& book);

/// A book as today's client shows it: every page with the lines the client lays on it (their bytes the
/// text the player reads, in UTF-8), a page it shows otherwise than written marked `relaid`. Its
/// lines carry no script line and no width.
BookPages clientPagesOf(const BookPages& book, const ClientFont& font);

} // namespace qm
