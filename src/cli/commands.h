#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

// The subcommands, one file each. A new command adds its file (its run function and its table of
// options), a row in commands() (cli.cpp), and its options in the manual page.

namespace qm::cli {

/// One subcommand: `args` holds its own arguments (the command name is not among them).
using Command = int (*)(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

struct CommandEntry {
    std::string_view name;
    Command run;
    HelpText summary;
    std::vector<OptionName> (*options)();
};

/// Every subcommand, in the order the overview lists them.
std::span<const CommandEntry> commands();

int runBook(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
std::vector<OptionName> bookOptionNames();
int runScroll(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
std::vector<OptionName>
scrollOptionNames(); ///< each lists what both take, its own and the item's; each refuses the other's own
int runCheck(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
std::vector<OptionName> checkOptionNames();
int runList(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
std::vector<OptionName> listOptionNames();
int runLibrary(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
std::vector<OptionName> libraryOptionNames();
int runExtract(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
std::vector<OptionName> extractOptionNames();
int runPreview(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
std::vector<OptionName> previewOptionNames();

} // namespace qm::cli
