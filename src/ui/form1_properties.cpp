// Custom properties panel: the thirteen property rows and the library editor.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "form1.h"
#include "memo.h"

namespace qm {

void TForm1::connectProperties() {}

void TForm1::loadPropertyLibraryAtStart()
{
    const LibraryLoad loaded = nacteni_vlastnosti(m_library, m_startFolder, LoadSwitches{});
    if (!loaded.result) {
        showError(loaded.result.message);
        return;
    }
}

void TForm1::setLibraryEditorInsertMode()
{
    if (auto* insertOnly = ctl<QAbstractButton>("p"))
        insertOnly->setChecked(true);
    setEnabledCtl("vla", false);
}

std::vector<std::string> TForm1::propertyRowLines() const
{
    std::vector<std::string> lines;
    for (int row = 1; row <= kPropertyRowCount; ++row) {
        const auto* tick = ctl<QAbstractButton>(QStringLiteral("p%1").arg(row).toLatin1().constData());
        if (!tick || !tick->isChecked())
            continue;
        const auto* key = ctl<QComboBox>(QStringLiteral("vla%1").arg(row).toLatin1().constData());
        const auto* value = ctl<QLineEdit>(QStringLiteral("Edit%1").arg(row + 5).toLatin1().constData());
        lines.push_back((key ? toCp1250(key->currentText()) : std::string())
                        + (value ? toCp1250(value->text()) : std::string()));
    }
    return lines;
}

} // namespace qm
