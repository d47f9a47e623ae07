#pragma once

#include <QString>
#include <QStringList>

#include "result.h"

namespace qm {

/// The folder the window keeps its two record files in (settings and property library): the user's
/// data folder, $XDG_DATA_HOME/Quillmark (~/.local/share/Quillmark). Never the start folder: that
/// may be read-only, `/`, or a clone that git would then show the records in.
QString userRecordsFolder();

/// Makes `folder` (private to the user) and gives it each record it lacks, copied byte for byte from
/// the first of `oldFolders` that holds one: a shard's admin brings the records from an old machine
/// and puts them beside the program or in the folder it is started from. The old copies are only
/// read. A record that cannot be copied is reported and the others still are; the window then starts
/// as without it.
Result prepareRecordsFolder(const QString& folder, const QStringList& oldFolders);

} // namespace qm
