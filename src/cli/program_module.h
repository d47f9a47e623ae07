#pragma once

#include <string>

// Modules installed with the program: parts of the command line that load libraries most runs do
// without, loaded only by the runs that need them.

namespace qm::cli {

/// The folder of the running program, or nothing where the system does not say.
std::string programFolder();

/// The address of `symbol` in the module `fileName` of the program, loaded from one of its two fixed
/// places: beside the executable (the build) or in the installed module folder. nullptr, with the
/// reason in `whyNot`, when there is none; `what` names the module in that reason.
void* programModuleSymbol(const char* fileName, const char* symbol, const char* what, std::string& whyNot);

} // namespace qm::cli
