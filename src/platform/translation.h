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

/// Makes the program speak `language` from now on: installs its translation (Czech needs none) in
/// place of the one installed before, and sets the language of messages. Windows made before keep
/// their texts. False when the translation could not be loaded; texts and messages then stay Czech.
bool applyLanguage(Language language);

} // namespace qm
