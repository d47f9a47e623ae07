#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

#include "compile/make_script.h"
#include "handles.h"
#include "text/encoding.h"

namespace qm {

class Hints;
class Memo;
class WindowState;
struct Finding;

/// What the last "formátuj" or "Formátovat" made its script of, for "Opravit" and for telling the
/// script made from one edited by hand.
struct ScriptRun {
    ScriptRequest request;
    std::string source; ///< the text the script was made of
    std::string script; ///< as the view got it
    OwnSections own;
    Unfitted unfitted; ///< characters of the source the text view holds as "?"
};

/// One creator's server check: its script view read as the game server reads it, the findings on its
/// "Kontrola" page and their count in the hint lines, "Opravit", and the gate before a save.
class ScriptCheck : public QObject {
    Q_OBJECT
public:
    enum class Creator { Book, Scroll };
    ScriptCheck(const WindowState& state, Creator creator, const CheckHandles& ui, Hints& hints,
                QObject* parent = nullptr);

    /// Makes the script of `run` (its source left as it is), the text lines in their safe form when the
    /// request asks; the script goes into the run, the findings are returned.
    static std::vector<Finding> makeScript(ScriptRun& run);
    /// The characters `view` holds as "?" for want of them in its encoding, while its `text` still holds
    /// a "?" (none once the user took them all out).
    static Unfitted heldAsQuestionMarks(const Memo& view, std::string_view text);

    /// A script just made into the view: the run is kept and its findings shown.
    void formatted(ScriptRun run, const std::vector<Finding>& findings);
    /// Reads the script view as the server will; lists the findings and counts them in the hint lines.
    std::vector<Finding> checkView();
    /// "Opravit": the last script made again with its text lines in their safe form, then checked again.
    std::vector<Finding> fix();
    /// Before a save: true when the script in the view may be written. A fatal finding refuses it and,
    /// where the safe forms can help, asks whether to fix the script first.
    bool maySave();

    Memo* view() const { return m_ui.view; }

private:
    void showFindings(const std::vector<Finding>& findings);
    void showLine(std::size_t line);

    const WindowState& m_state;
    Creator m_creator;
    CheckHandles m_ui;
    Hints& m_hints;
    std::optional<ScriptRun> m_run;
};

} // namespace qm
