/*
 * Passes messages on to the dialogs, picks the font in use and announces target changes.
 */
#include "window_state.h"

#include <QWidget>

#include "platform/dialogs.h"

namespace qm {

WindowState::WindowState(QString startFolder_, QString recordsFolder_, Dialogs* dialogs_, QObject* parent)
    : QObject(parent)
    , startFolder(std::move(startFolder_))
    , recordsFolder(std::move(recordsFolder_))
    , dialogs(dialogs_)
{
}

std::shared_ptr<const ClientFont> WindowState::clientFont() const
{
    return playerFont ? playerFont : ClientFont::builtIn();
}

void WindowState::message(const QString& text) const
{
    dialogs->message(text);
}

void WindowState::changeTarget(Target next)
{
    // Kept for the signal, which carries both targets; receivers already find the new one in
    // `target`.
    const Target before = target;
    target = next;
    emit targetChanged(before, next);
}

} // namespace qm
