#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qm::cli {

/// One subcommand: `args` holds its own arguments (the command name is not among them).
using Command = int (*)(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

int runBook(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
int runCheck(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
int runExtract(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
int runLibrary(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
int runList(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
int runPreview(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
int runScroll(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace qm::cli
