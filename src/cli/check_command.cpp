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
    { "--target",
      "T",
      false,
      Said("sphere-055 (default) or sphere-x: the server generation the files are for\n"
           "(sphere-x reads book texts as UTF-8)",
           "sphere-055 (výchozí) nebo sphere-x: generace serveru, pro kterou soubory\n"
           "jsou (sphere-x čte texty knih jako UTF-8)"),
      [](CheckArgs& o, std::string_view, const std::string& v) -> Problem {
          const auto named = targetFromName(v);
          if (!named)
              return message(Msg::UsageNeedsTarget);
          o.target = *named;
          return {};
      },
      {},
      Said("needs sphere-055 or sphere-x", "potřebuje sphere-055 nebo sphere-x") },
    { "--client-layout", "", false,
      Said("with sphere-055: check books as today's client lays them out too\n"
           "(sphere-x always does): lines it joins, pages it shows otherwise,\n"
           "lines the player never sees",
           "se sphere-055: zkontroluje i to, jak knihy rozloží dnešní klient\n"
           "(sphere-x vždy): řádky, které spojí, stránky, které ukáže jinak,\n"
           "řádky, které hráč nikdy neuvidí"),
      [](CheckArgs& o, std::string_view, const std::string&) -> Problem { return o.clientLayout = true, Problem(); } },
    { "--client-fonts", "DIR", false,
      Said("the player's game folder: lay books out in its unifont1.mul (or\n"
           "unifont.mul)",
           "herní složka hráče: rozloží knihy v jejím unifont1.mul (nebo\n"
           "unifont.mul)"),
      [](CheckArgs& o, std::string_view, const std::string& v) -> Problem { return o.clientFonts = v, Problem(); } },
};

const CommandSyntax<CheckArgs> kSyntax {
    Said(R"(Usage: quillmark-cli check [--target T] [--client-layout] [--client-fonts DIR] PATH...
Checks script files the way the game server reads them. A PATH is a script file, or a folder
whose .scp files (any case, every subfolder) are all checked. Every finding is printed as
FILE:LINE: error|warning: message. Of each kind of finding in a file the first ten are
printed, then one line that counts the rest and names the first of them.
)",
         R"(Použití: quillmark-cli check [--target T] [--client-layout] [--client-fonts DIR] CESTA...
Zkontroluje soubory skriptů tak, jak je čte herní server. CESTA je soubor skriptů, nebo
složka, jejíž soubory .scp (jakkoli velkými písmeny, ve všech podsložkách) se zkontrolují.
Každý nález se vypíše jako SOUBOR:ŘÁDEK: chyba|varování: zpráva. Z každého druhu nálezu v
souboru se vypíše prvních deset, pak jeden řádek, který zbylé spočítá a ukáže na první z nich.
)"),
    kOptions,
    Said(R"(
Exit status: 0 no fatal finding, 3 a fatal finding (the server would lose more than the
line), 1 a file could not be read, 2 bad options.
)",
         R"(
Návratový kód: 0 žádná chyba, 3 chyba (server by ztratil víc než ten řádek), 1 soubor
nešlo přečíst, 2 chybné volby.
)"),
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
