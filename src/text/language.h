// The language the program speaks to its user. The scripts it writes never depend on it.
#pragma once

namespace qm {

enum class Language { Czech, English };

/// Czech when the locale names Czech, English otherwise: the first of LC_ALL, LC_MESSAGES and LANG
/// that is set and not empty decides, as the C library's message lookup does.
Language languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
Language languageFromEnvironment();

/// The language of messages made below the window and the command line (findings, file errors).
/// Set once at start-up; Czech until then.
Language messageLanguage();
void setMessageLanguage(Language language);

} // namespace qm
