// What the window's regions share, and the announcements that keep the regions showing it current.
#pragma once

#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "compile/target.h"
#include "store/book_settings.h"
#include "text/client_font.h"
#include "text/progress.h"

namespace qm {

class Dialogs;

/// A source text kept in memory for "Obnov"; while `taken`, "formátuj" keeps the stored copy.
struct SourceBackup {
    std::string text;
    bool taken = false;
};

/// The state the regions share: the folders, the message boxes, the confirmed book settings, the
/// source backup, the target server and the player's fonts. Whoever changes the settings or the
/// target says so through the signals below; a region that shows them follows at once.
class WindowState : public QObject {
    Q_OBJECT
public:
    WindowState(QString startFolder, QString recordsFolder, Dialogs* dialogs, QObject* parent = nullptr);

    /// Where the save panel opens and the sound is looked for.
    const QString startFolder;
    /// Where the record files are read and written.
    const QString recordsFolder;
    Dialogs* const dialogs;

    BookSettings settings;
    SourceBackup backup;
    ProgressCounter progress;
    Target target = Target::Sphere055;
    std::shared_ptr<const ClientFont> playerFont; ///< read from the player's font folder, if any

    /// The client font books are measured and previewed in: the player's own when its folder is set.
    std::shared_ptr<const ClientFont> clientFont() const;

    /// A message box.
    void message(const QString& text) const;
    void message(const std::string& utf8) const { message(QString::fromStdString(utf8)); }

    /// Announces a change of `settings` (settingsChanged).
    void settingsEdited() { emit settingsChanged(); }
    /// Makes `next` the target and announces it (targetChanged), even when it stays the same.
    void changeTarget(Target next);

signals:
    void settingsChanged();
    void targetChanged(Target before, Target after);
};

} // namespace qm
