#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_ends.h"

// What adding a script to a file, replacing its old definitions or making a new file writes: rules
// on bytes only. The store reads and replaces the file under its lock and asks these for the bytes.

namespace qm {

/// The former content of a file: its bytes cut into lines (a CR ends a line, CR LF is one break, a
/// lone LF stays inside the line, a non-empty last piece is a line), each line followed by one CR.
std::string formerContent(std::string_view fileBytes);

/// The whole file after adding `script` at the top of a file holding `fileBytes`:
/// NormalizeLineBreaks(script + CR CR CR + former content), + CR LF unless the file ended with a line
/// break (so repeated adds never grow its end), a leading UTF-8 mark kept first.
/// With LineEnds::Lf the former content is cut at every CR LF, CR and LF, and every line end of the
/// whole file is a lone LF: a file keeps one style of line ends.
std::string addedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends = LineEnds::CrLf);

/// The script view's text after the new-file command adds its two breaks: NormalizeLineBreaks(script + CR CR).
std::string withNewFileBreaks(std::string_view script, LineEnds ends = LineEnds::CrLf);

/// The whole new file: withNewFileBreaks(script) + "[eof]" + CR LF.
std::string newFileContent(std::string_view script, LineEnds ends = LineEnds::CrLf);

/// The former content of a script file as an add leaves it below the new script: every line ended
/// by CR LF, a leading UTF-8 mark left out. Sections are looked for in this form.
std::string scriptFileText(std::string_view fileBytes);

/// scriptFileText in the file's own buffer: a file of CR LF lines (what an add writes) is left as it
/// is, any other costs one copy at most, so a large file never lies in memory three times. True when
/// the file was UTF-8: it began with a UTF-8 mark and is well-formed after it (else Windows-1250).
bool toScriptFileText(std::string& fileBytes);

/// A section of a script file that a new script would define again.
struct DuplicateSection {
    std::string name;     ///< "BOOK Kniha_A 2", as the file spells it
    std::size_t line = 0; ///< 1-based, in scriptFileText
};

/// What adding a script to a file would leave twice in it: the file's sections defining a book
/// (header or any page), an item definition or a scroll of the script. The server would keep using
/// those, as they come later in the file than the new script.
struct Duplicates {
    std::vector<DuplicateSection> sections;
    std::vector<std::string> names; ///< for a question: the books and scrolls, else the item definitions

    bool empty() const { return sections.empty(); }
};

Duplicates duplicatesOnAdd(std::string_view script, std::string_view fileBytes);

/// The whole file after replacing: the sections of duplicatesOnAdd taken out of the former content,
/// every other byte of it kept, then added to as addedFileContent does.
std::string replacedFileContent(std::string_view script, std::string_view fileBytes, LineEnds ends = LineEnds::CrLf);

/// A file's new bytes made from the bytes read under its lock; nothing refuses the change.
using ContentRule = std::function<std::optional<std::string>(std::string_view current)>;

/// The rules of the three ways to put `script` into an existing file (the script must outlive the
/// rule): an add, a replace of its old definitions, and an add that refuses (nothing) when the file
/// already defines one of the script's books, items or scrolls, with what it defines in `found`.
/// Decided on the bytes the store replaces: a writer that added the same book a moment ago is seen.
ContentRule addRule(std::string_view script, LineEnds ends = LineEnds::CrLf);
ContentRule replaceRule(std::string_view script, LineEnds ends = LineEnds::CrLf);
ContentRule addWithoutDuplicatesRule(std::string_view script, Duplicates& found, LineEnds ends = LineEnds::CrLf);

} // namespace qm
