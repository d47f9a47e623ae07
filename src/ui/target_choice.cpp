// The target server: remembered in the program's settings (not in the record files, whose bytes stay
// as they were). The creators follow it into their text views' encodings (WindowState::targetChanged).
#include "target_choice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>

#include "platform/dialogs.h"
#include "store/client_font_folder.h"
#include "store/window_paths.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

namespace {
// The keys under which QSettings holds the choices; with a changed key, restore() would no longer
// find what earlier runs stored.
const char kTargetKey[] = "target";
const char kClientFontsKey[] = "clientFonts";

QString translateLayout(const char* source)
{
    return QCoreApplication::translate("Layout", source);
}
// In the order of Target.
const char* const kChoices[] = { "Sphere 0.55–1.00", "Sphere X" };
} // namespace

TargetChoice::TargetChoice(WindowState& state, const TargetHandles& ui, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_ui(ui)
{
    // Both boxes get the same entries in the same order, as choose() and setTarget() rely on index
    // 1 being Sphere X.
    for (QComboBox* box : m_ui.boxes) {
        box->setEditable(false);
        for (const char* choice : kChoices)
            box->addItem(QString::fromUtf8(choice));
        // `activated` comes only from the user's choice, not from setCurrentIndex(), so
        // setTarget() can move both boxes without running choose() again.
        connect(box, &QComboBox::activated, this, &TargetChoice::choose);
    }
    connect(m_ui.clientFonts, &QAbstractButton::clicked, this, &TargetChoice::chooseClientFonts);
    connect(m_ui.clientFontsClear, &QAbstractButton::clicked, this, &TargetChoice::forgetClientFonts);
}

void TargetChoice::restore()
{
    const auto stored = targetFromName(QSettings().value(QLatin1String(kTargetKey)).toString().toStdString());
    // A missing or unknown name gives Sphere055. `chosen` is not emitted here, so the settings are
    // not fitted again at each start.
    setTarget(stored.value_or(Target::Sphere055));
    const QString fonts = QSettings().value(QLatin1String(kClientFontsKey)).toString();
    if (!fonts.isEmpty() && !useClientFonts(fonts))
        QSettings().remove(QLatin1String(kClientFontsKey)); // moved or broken since: the built-in font again
}

void TargetChoice::chooseClientFonts()
{
    const QString current = QSettings().value(QLatin1String(kClientFontsKey)).toString();
    const std::optional<QString> folder = m_state.dialogs->chooseFolder(
        windowText("Herní složka s písmy klienta"), current.isEmpty() ? m_state.startFolder : current);
    // A cancelled dialog or a folder whose fonts cannot be read leaves both the font in use and
    // the remembered folder unchanged.
    if (folder && useClientFonts(*folder))
        QSettings().setValue(QLatin1String(kClientFontsKey), *folder);
}

void TargetChoice::forgetClientFonts()
{
    // With no player font, WindowState::clientFont() falls back to the built-in one.
    m_state.playerFont.reset();
    QSettings().remove(QLatin1String(kClientFontsKey));
    m_ui.clientFonts->setText(translateLayout("vestavěná"));
}

bool TargetChoice::useClientFonts(const QString& folder)
{
    // Read into a local first, so a failure returns before the current font or the button's text
    // is touched.
    ClientFontFiles files;
    if (const Result read = readClientFonts(nativePath(folder), files); !read) {
        m_state.message(read.message);
        return false;
    }
    m_state.playerFont = files.unicode;
    // The folder's own name: the whole path would not fit on the button.
    m_ui.clientFonts->setText(QDir(folder).dirName());
    return true;
}

void TargetChoice::choose(int index)
{
    const Target before = m_state.target;
    setTarget(index == 1 ? Target::SphereX : Target::Sphere055);
    const Target after = m_state.target;
    // Written only on the user's choice; a target set through setTarget() alone is not remembered.
    QSettings().setValue(QLatin1String(kTargetKey),
                         QString::fromLatin1(targetName(after).data(), qsizetype(targetName(after).size())));
    emit chosen(before, after, m_ui.boxes[0]->objectName());
}

// Moves both boxes, whichever one was used, before the change is announced, so receivers of
// targetChanged find them already in step.
void TargetChoice::setTarget(Target target)
{
    for (QComboBox* box : m_ui.boxes)
        box->setCurrentIndex(target == Target::SphereX ? 1 : 0);
    m_state.changeTarget(target);
}

} // namespace qm
