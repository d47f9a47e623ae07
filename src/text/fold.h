#pragma once

#include <string>
#include <string_view>

// The fold a search compares texts in: lower case, without diacritics, so "kun" finds "Kůň".

namespace qm {

/// The search fold of one character: lower case and without its diacritics (Latin, Greek, Cyrillic;
/// see tools/gen_fold_table.py); characters the table does not know stay as they are.
char32_t foldForSearch(char32_t ch);

/// Appends the fold of UTF-8 text to `out`, character by character; a malformed byte is kept as it is.
void appendFoldedForSearch(std::string& out, std::string_view utf8);

inline std::string foldedForSearch(std::string_view utf8)
{
    std::string out;
    appendFoldedForSearch(out, utf8);
    return out;
}

} // namespace qm
