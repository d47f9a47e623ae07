#pragma once

#include <string_view>
#include <vector>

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

} // namespace qm
