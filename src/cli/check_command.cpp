#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "compile/target.h"
#include "server/server_check.h"
#include "store/file_system.h"
#include "text/messages.h"

// `check`: existing script files read the way the server reads them.

namespace qm::cli {

namespace {

struct CheckArgs {
    std::vector<std::string> paths;
    Target target = Target::Sphere055;
    bool clientLayout = false;
    std::optional<std::string> clientFonts;
};

const Option<CheckArgs> kOptions[] = {
    targetOption<CheckArgs, &CheckArgs::target, Msg::UsageNeedsTarget>(Msg::HelpCheckTarget, {},
                                                                       Msg::HelpCheckTargetNeeds),
    { "--client-layout", "", false, Msg::HelpCheckClientLayout,
      [](CheckArgs& o, std::string_view, const std::string&) -> Problem { return o.clientLayout = true, Problem(); } },
    { "--client-fonts", "DIR", false, Msg::HelpCheckClientFonts,
      [](CheckArgs& o, std::string_view, const std::string& v) -> Problem { return o.clientFonts = v, Problem(); } },
};

const CommandSyntax<CheckArgs> kSyntax {
    Msg::HelpCheckHead,
    kOptions,
    Msg::HelpCheckTail,
    16,
    [](CheckArgs& o, const std::string& arg) -> Problem { return o.paths.push_back(arg), Problem(); },
};

bool isScriptName(const std::filesystem::path& name)
{
    // The system's own form of the name: bytes on POSIX, UTF-16 on Windows.
    const auto& native = name.native();
    if (native.size() < 4)
        return false;
    auto ending = native.substr(native.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](auto c) { return c >= 'A' && c <= 'Z' ? static_cast<decltype(c)>(c + 32) : c; });
    return ending == std::filesystem::path(".scp").native();
}

/// Adds the script files of `folder` and of every folder below it (links to folders not followed,
/// as the server lists a folder's own files) to `found`; a folder that cannot be read is reported.
/// Names are the system's bytes: a name that is not UTF-8 is checked like any other.
void collectScriptFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& found, std::FILE* err,
                        bool& unreadable)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        std::error_code kind;
        if (entry.is_directory(kind) && !entry.is_symlink(kind))
            collectScriptFiles(entry.path(), found, err, unreadable);
        else if (isScriptName(entry.path().filename()))
            found.push_back(entry.path());
    }
    if (ec) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliFolderUnreadable, { files::displayPath(folder) }));
        unreadable = true;
    }
}

} // namespace

std::vector<OptionName> checkOptionNames()
{
    return optionNames<CheckArgs>(kOptions);
}

int runCheck(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    CheckArgs o;
    if (auto status = parseArguments(kSyntax, args, o, out, err))
        return *status;
    const std::vector<std::string>& paths = o.paths;
    const Target target = o.target;
    if (paths.empty())
        return usageError(err, usageText(kSyntax), message(Msg::UsageNameScriptOrFolder));

    CheckOptions options = checkOptionsFor(target);
    if ((o.clientLayout || options.clientFont) && !clientFontOf(o.clientFonts, options.clientFont, err))
        return kExitFileError;
    // A file of one fault repeated (a million "[" lines) would print a finding a line; ten of a
    // kind and a count say as much.
    options.findingsPerRule = 10;
    bool fatal = false, unreadable = false;
    std::string bytes;
    for (const std::string& path : paths) {
        const std::filesystem::path root = files::pathFromUtf8(path);
        const files::Kind kind = files::kindOf(root);
        if (kind == files::Kind::Nothing) {
            writeMessage(err, "quillmark-cli: " + message(Msg::CliNoSuchPath, { files::displayPath(root) }));
            unreadable = true;
            continue;
        }
        std::vector<std::filesystem::path> scripts;
        if (kind == files::Kind::Folder) {
            collectScriptFiles(root, scripts, err, unreadable);
            // A stable order: the bytes of the names, as the server sorts a folder.
            std::sort(scripts.begin(), scripts.end(),
                      [](const auto& a, const auto& b) { return a.native() < b.native(); });
        } else {
            scripts.push_back(root);
        }
        for (const std::filesystem::path& file : scripts) {
            bytes.clear();
            if (const files::Outcome read = files::readRegularFile(file, bytes); !read) {
                writeMessage(err, "quillmark-cli: " + read.message);
                unreadable = true;
                continue;
            }
            std::vector<Finding> findings = checkScript(bytes, options);
            if (const auto tooLarge = fileSizeFinding(bytes.size()))
                findings.insert(findings.begin(), *tooLarge);
            fatal = fatal || hasFatal(findings);
            reportFindings(out, files::displayPath(file), findings);
        }
    }
    if (unreadable)
        return kExitFileError;
    return fatal ? kExitFindings : kExitOk;
}

} // namespace qm::cli
