// The program's built-in translations of its Czech texts, shared by the window and the pictures the
// command line draws.
#pragma once

#include <memory>

#include <QTranslator>

#include "text/language.h"

namespace qm {

/// The built-in translation into `language`; null for Czech (the texts' own language) and when it
/// cannot be loaded.
std::unique_ptr<QTranslator> loadTranslation(Language language);

/// Makes the application's tr() speak `language` from now on, replacing the translation installed
/// before. False when its translation could not be loaded; the texts then stay Czech.
bool installTranslation(Language language);

} // namespace qm
