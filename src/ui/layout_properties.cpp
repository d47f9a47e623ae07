// The custom properties panel (Panel4): the thirteen property rows and the library editor; and its
// hidden copy Panel13 inside the scroll settings, which is laid out the same way under other names.
#include <deque>
#include <string>
#include <vector>

#include "layout.h"
#include "store/property_library.h"

namespace qm {

// Builds the control rows of two panels with one function, so that a change of layout reaches both
// while their control names differ. A table of names feeds panelRows, which adds the fixed rows
// and, for each property, a tick box, a list and a field numbered by propertyRowNames. The
// generated names go through keep, because the rows hold plain pointers to them. Each panel's rows
// are built at the first call of its layout function, and later calls hand out the same ones.
const PropertiesPanelNames kPropertiesPanel
    = { "Panel4",   "Label46",  "p",      0,         "vla",      0,          5,          "Label17",
        "Panel7",   "Label48",  "p",      "Edit19",  "vla",      "Button18", "Button17", "Button20",
        "Button19", "Button16", "Panel8", "Label16", "Button21", "Button22", false };

// Each base is one less than the number in row 1, as rows count from 1: row 1 is CheckBox3,
// ComboBox1 and Edit28, row 13 is CheckBox15, ComboBox13 and Edit40. The editor's CheckBox16,
// ComboBox14 and Edit41 follow directly, so a fourteenth row would clash with them.
const PropertiesPanelNames kPropertiesCopyPanel
    = { "Panel13",  "Label43",  "CheckBox",   2,         "ComboBox",   0,          27,         "Label44",
        "Panel14",  "Label45",  "CheckBox16", "Edit41",  "ComboBox14", "Button39", "Button40", "Button41",
        "Button38", "Button37", "Panel15",    "Label50", "Button42",   "Button43", true };

PropertyRowNames propertyRowNames(const PropertiesPanelNames& n, int row)
{
    return { n.tickPrefix + std::to_string(n.tickBase + row), n.listPrefix + std::to_string(n.listBase + row),
             "Edit" + std::to_string(n.editBase + row) };
}

namespace {
/// Keeps the generated names alive for the whole run (a deque never moves its elements).
const char* keep(std::string text)
{
    static std::deque<std::string> names;
    // The pointer stays good because a stored string is neither changed nor removed afterwards.
    return names.emplace_back(std::move(text)).c_str();
}

std::vector<ControlSpec> panelRows(const PropertiesPanelNames& n)
{
    // The copy shows a control's own name as its text: its first tick box reads CheckBox3 where
    // Panel4 has p1.
    const auto own = [&](const char* name, const char* text) { return n.namesAsTexts ? name : text; };
    std::vector<ControlSpec> rows = {
        { Kind::Label, n.title, n.panel, 136, 8, 98, 16, QT_TRANSLATE_NOOP("Layout", "Vlastní skripty"),
          Bold | Underline, 13 },
        { Kind::Label, n.newPatternLabel, n.panel, 152, 376, 85, 13,
          QT_TRANSLATE_NOOP("Layout", "Vytvořit nový vzor") },
    };
    for (int r = 1; r <= kPropertyRowCount; ++r) {
        // Row 1 lies at 56 and row 13 at 344, ending at 365, just above the label at 376.
        const int y = 56 + 24 * (r - 1);
        PropertyRowNames names = propertyRowNames(n, r);
        const char* tick = keep(std::move(names.tick));
        const char* list = keep(std::move(names.list));
        const char* edit = keep(std::move(names.value));
        // The tick box is cut off by its width so that only the box shows.
        rows.push_back({ Kind::CheckBox, tick, n.panel, 8, y, 17, 17, own(tick, keep("p" + std::to_string(r))) });
        rows.push_back({ Kind::ComboBox, list, n.panel, 24, y, 161, 21, own(list, "") });
        rows.push_back({ Kind::Edit, edit, n.panel, 192, y, 177, 21, own(edit, "") });
    }
    const ControlSpec rest[] = {
        { Kind::Panel, n.editor, n.panel, 24, 400, 337, 113 },
        { Kind::Button, n.saveRows, n.panel, 200, 528, 75, 25, QT_TRANSLATE_NOOP("Layout", "Uložit") },
        { Kind::Button, n.close, n.panel, 288, 528, 73, 25, QT_TRANSLATE_NOOP("Layout", "Zavři") },
        // The delete-all question lies over rows 8 to 10.
        { Kind::Panel, n.question, n.panel, 40, 216, 305, 65, "", Hidden },

        { Kind::Label, n.editorLabel, n.editor, 232, 8, 39, 13, QT_TRANSLATE_NOOP("Layout", "Editovat") },
        { Kind::CheckBox, n.insertOnly, n.editor, 88, 8, 97, 17, QT_TRANSLATE_NOOP("Layout", "Pouze vložit") },
        { Kind::Edit, n.editorField, n.editor, 8, 32, 161, 21, own(n.editorField, "") },
        { Kind::ComboBox, n.editorList, n.editor, 176, 32, 153, 21, own(n.editorList, "") },
        { Kind::Button, n.saveKey, n.editor, 16, 64, 75, 25, QT_TRANSLATE_NOOP("Layout", "Uložit") },
        { Kind::Button, n.deleteKey, n.editor, 144, 64, 75, 25, QT_TRANSLATE_NOOP("Layout", "Vymazat") },
        { Kind::Button, n.deleteAll, n.editor, 240, 64, 75, 25, QT_TRANSLATE_NOOP("Layout", "Vymazat vše") },

        { Kind::Label, n.questionLabel, n.question, 8, 8, 291, 20,
          QT_TRANSLATE_NOOP("Layout", "chces opravdu vymazat celou kihovnu ?"), 0, 16 },
        { Kind::Button, n.yes, n.question, 24, 32, 75, 25, QT_TRANSLATE_NOOP("Layout", "ano") },
        { Kind::Button, n.no, n.question, 208, 32, 75, 25, QT_TRANSLATE_NOOP("Layout", "ne") },
    };
    // The specs are copied but not their strings, which are literals, entries of the names table
    // or kept names, so they outlive this local array.
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}
} // namespace

std::span<const ControlSpec> layoutProperties()
{
    // Static, as the span needs rows that outlive the call, and a second build would store all its
    // names again.
    static const std::vector<ControlSpec> rows = panelRows(kPropertiesPanel);
    return rows;
}

std::span<const ControlSpec> layoutPropertiesCopy()
{
    static const std::vector<ControlSpec> rows = panelRows(kPropertiesCopyPanel);
    return rows;
}

} // namespace qm
