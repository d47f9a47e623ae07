#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compile/book.h"
#include "compile/safe_forms.h"
#include "compile/target.h"
#include "server/server_check.h"
#include "text/client_font.h"
#include "text/line_ends.h"
#include "text/progress.h"

// Making a script for a target: the one way from a creator's inputs to the script's bytes and the
// server check's findings. The window and the command line only gather the inputs and deliver the
// bytes.

namespace qm {

/// What a script is made of. Texts are in the target's encodings: a book's (title, author, page
/// and item texts) in bookEncoding, a scroll's in scrollEncoding.
struct ScriptRequest {
    Target target = Target::Sphere055;
    bool book = true;
    /// Book: the line width in pixels, and lines per page, script name, title and author (the empty
    /// line between pages follows the target).
    std::int32_t lineWidth = 110;
    PageSettings page;
    /// Measure a book in the game client's font, as today's client lays it out again: always on Sphere X,
    /// on the default target when asked (clientMeasured). The width is then in the client's pixels.
    bool clientMeasure = false;
    /// The client's font to measure in: a player's own, or the built-in one when none is given.
    std::shared_ptr<const ClientFont> clientFont;
    ItemFields item;
    /// Scroll: everything but its text.
    ScrollFields scroll;
    /// Give the text lines their safe forms (makeTextSafe) before the script is made of them.
    bool fix = false;
    /// The line ends of the script handed out: the target's for a file, CR LF for a text view.
    LineEnds ends = LineEnds::CrLf;
    /// CheckOptions::findingsPerRule of the check.
    std::size_t findingsPerRule = static_cast<std::size_t>(-1);
    /// A book's wrap and pagination make their progress calls here.
    ProgressCounter* progress = nullptr;
    /// For a script that goes where nothing else bounds its size (a file replaced whole, standard
    /// output): the bytes a piece of it takes there. prepare then measures a script that could be larger
    /// than the server loads, and one that is larger is fatal. `outputGrowth`: the most bytes
    /// outputSize makes of one byte of the script.
    std::function<std::uint64_t(std::string_view)> outputSize;
    unsigned outputGrowth = 1;
};

/// Why no script is made of the inputs at all.
enum class ScriptRefusal {
    None,
    SettingsNotSet, ///< a book's lines per page and line width (settingsNotSet)
    NoText,         ///< fewer than three characters of book text
    TooWide,        ///< a line width the client would not keep as a line (kClientWidestLine)
    TooManyLines,   ///< more lines a page than the client shows (kClientPageLines)
};

/// True when a book of the request is measured in the client's font.
bool clientMeasured(const ScriptRequest& request);

/// Makes one script. Each step is a call of its own, so that a caller can act between them: the
/// window starts its gauge once the inputs are accepted, the command line opens its destination only
/// for a script it may write.
class ScriptMaker {
public:
    /// `text` (a book's or scroll's source, in the target's encoding) is worked on where it lies:
    /// wrapped and made safe. It must outlive the maker. `room`, when larger than the text, is how many
    /// bytes from its start may be written: a wrap that must add breaks adds them there, not in a copy.
    ScriptMaker(const ScriptRequest& request, std::span<char> text, std::size_t room = 0);

    /// What keeps the script from being made, known before any work.
    ScriptRefusal refusal() const;

    /// Wraps a book, gives the text lines their safe forms when asked, and checks the whole script
    /// before a byte of it goes out when a line of its text could make it lose more than that line, or
    /// its size could pass the server's limit (ScriptRequest::outputSize); call once, unrefused.
    void prepare();
    /// After prepare: the server would lose more than a line of the script. Only a script checked
    /// before it goes out can be fatal, and the caller then decides whether to write it.
    bool fatal() const;

    /// Hands the script to `sink` piece by piece, a book as it is paginated (the script is then
    /// checked on its way, unless prepare checked it). Call once, after prepare.
    void write(const ScriptSink& sink);

    /// The findings of the server check: of the whole script after prepare, else of what write handed
    /// out (nothing, when it was not called).
    std::vector<Finding> findings();
    /// What the safe forms changed.
    const SafeFormChanges& changes() const { return m_changes; }
    /// The script's own sections (CheckOptions::own): any other header in it is a line of its text.
    const OwnSections& own() const { return m_checkOptions.own.value(); }

private:
    /// Hands the script out, as it is made, to `sink`; a book's pagination reports to `progress`.
    void produce(const ScriptSink& sink, ProgressCounter* progress);
    /// The most bytes the script can take: each byte of its text and its own lines written as two (a
    /// CR as CR LF), and each page's section line.
    std::uint64_t sizeBound() const;

    ScriptRequest m_request;
    std::span<char> m_buffer;
    std::size_t m_room = 0;
    std::string_view m_text;     ///< the text, in m_buffer or in m_grown
    std::string m_grown;         ///< the text, when a safe form made it longer than its buffer
    std::string m_wrapped;       ///< the text, when the wrap's breaks did not fit into the room
    bool m_encodingTold = false; ///< the findings say whether today's client can read the text
    bool m_utf8 = false;         ///< the text is UTF-8
    PageSettings m_page;
    std::string m_itemBlock;
    std::optional<std::uint64_t> m_crs; ///< the CRs of a wrapped book text, as the wrap counted them
    CheckOptions m_checkOptions;
    SafeFormChanges m_changes;
    /// The findings of the check prepare made, before anything went out (the script is not kept: write
    /// makes it again).
    std::optional<std::vector<Finding>> m_findings;
    std::optional<ServerChecker> m_checker; ///< the check of a script on its way out
};

} // namespace qm
