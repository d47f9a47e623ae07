#pragma once

#include <string>
#include <string_view>
#include <vector>

// The help and usage texts of the command line are written in English in the option tables and the
// usage heads (options.h); their Czech forms are a table of their own (help_text.cpp).

namespace qm::cli {

/// `english` (a usage head or tail, an option's help, a group's heading, a command's summary) in the
/// language of messages: as it is in English, its Czech form in Czech. A text with no Czech form
/// stays English, and untranslatedHelpTexts() names it.
std::string_view helpText(std::string_view english);

/// The texts helpText was asked to give in Czech and has no Czech form for.
std::vector<std::string> untranslatedHelpTexts();

} // namespace qm::cli
