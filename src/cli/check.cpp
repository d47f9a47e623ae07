/*
 * Sorts the arguments into a target and a list of paths, expands each path into script files, then
 * reads and checks those one at a time, printing a file's findings before the next is opened. A
 * bad option ends the run before a file is touched. A path or file that cannot be read is reported
 * on `err` and passed over, so the rest are still checked. Two flags gather the outcome, and the
 * exit status is settled from them after the last path.
 */
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/file_messages.h"
#include "compile/server_check.h"
#include "compile/target.h"

// `check`: existing script files read the way the server reads them.

namespace qm::cli {

namespace {

// The first line matters beyond --help: usageError takes the word after "quillmark-cli " from it,
// here "check", to name the command whose help to read.
constexpr char kUsage[] = R"(Usage: quillmark-cli check [--target T] PATH...
Checks script files the way the game server reads them. A PATH is a script file, or a folder
whose .scp files (any case, every subfolder) are all checked. Every finding is printed as
FILE:LINE: chyba|varování: message. Of each kind of finding in a file the first ten are
printed, then one line that counts the rest and names the first of them.

  --target T    sphere-055 (default) or sphere-x: the server generation the files are for
                (sphere-x reads book texts as UTF-8)

Exit status: 0 no fatal finding, 3 a fatal finding (the server would lose more than the
line), 1 a file could not be read, 2 bad options.
)";

/// The script files a path stands for, in a stable order.
std::vector<QString> scriptFilesOf(const QString& path)
{
    // A path that is not a folder is returned whatever its ending; the .scp filter applies to
    // folders alone.
    if (!QFileInfo(path).isDir())
        return { path };
    std::vector<QString> files;
    // Name filters ignore case unless QDir::CaseSensitive is set, so "A.SCP" matches too.
    QDirIterator it(path, { "*.scp" }, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.next());
    // The iterator promises no order; without the sort the findings could come out in a different
    // order on another system.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int runCheck(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    std::vector<std::string> paths;
    Target target = Target::Sphere055;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
        }
        if (arg == "--target") {
            // A trailing --target has no value to look up and fails like an unknown name, without
            // reading past the end of `args`.
            const auto named = i + 1 < args.size() ? targetFromName(args[i + 1]) : std::nullopt;
            if (!named)
                return usageError(err, kUsage, "--target needs sphere-055 or sphere-x");
            target = *named;
            ++i;
            continue;
        }
        // A lone "-" has size 1 and so counts as a path.
        if (arg.size() > 1 && arg[0] == '-')
            return usageError(err, kUsage, "unknown option " + arg);
        paths.push_back(arg);
    }
    if (paths.empty())
        return usageError(err, kUsage, "name a script file or a folder");

    CheckOptions options = checkOptionsFor(target);
    // A file of one fault repeated (a million "[" lines) would print a finding a line; ten of a
    // kind and a count say as much.
    options.findingsPerRule = 10;
    bool fatal = false, unreadable = false;
    std::string bytes;
    for (const std::string& path : paths) {
        const QString root = pathArgument(path);
        if (!QFileInfo::exists(root)) {
            writeMessage(err, "quillmark-cli: " + QString::fromUtf8(path) + ": soubor ani složka neexistuje");
            unreadable = true;
            continue;
        }
        for (const QString& file : scriptFilesOf(root)) {
            const QByteArray name = QFile::encodeName(file);
            bytes.clear();
            // The isFile test comes before fopen, as opening a named pipe could block.
            std::FILE* f = QFileInfo(file).isFile() ? std::fopen(name.constData(), "rb") : nullptr;
            if (!f || !readAll(f, bytes)) {
                writeMessage(err, "quillmark-cli: " + file + ": soubor nelze přečíst");
                unreadable = true;
                if (f)
                    std::fclose(f);
                continue;
            }
            std::fclose(f);
            const std::vector<Finding> findings = checkScript(bytes, options);
            fatal = fatal || hasFatal(findings);
            reportFindings(out, std::string_view(name.constData(), static_cast<std::size_t>(name.size())), findings);
        }
    }
    // Unreadable input outranks findings: one fatal file and one missing path give 1, not 3.
    if (unreadable)
        return kExitFileError;
    return fatal ? kExitFindings : kExitOk;
}

} // namespace qm::cli
