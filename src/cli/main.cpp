#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#if defined(QUILLMARK_COMMAND_MODULE)
#include "cli/common.h"
#include "cli/make_script.h"
#include "cli/program_module.h"
#endif
#if defined(QUILLMARK_PICTURE_LINKED)
#include "cli/picture/draw_picture.h"
#endif

// Making a book or a scroll is most of what the command line is asked to do, often by scripts that
// run it again and again. Loading QtCore and the libraries it brings takes longer than making a book
// of megabytes, so where modules can be loaded the program starts without them: `book` and `scroll`
// run here when they need nothing of Qt (the script goes to standard output for the default target),
// and every other run goes to the command module, which holds the whole command line.

int main(int argc, char** argv)
{
#if defined(QUILLMARK_COMMAND_MODULE)
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "book" || args[0] == "scroll")) {
        const std::vector<std::string> commandArgs(args.begin() + 1, args.end());
        const int status = qm::cli::runCatching(stderr, [&] {
            return qm::cli::runScriptCommand(args[0] == "book", commandArgs, stdin, stdout, stderr, nullptr);
        });
        if (status != qm::cli::kNeedsScriptFiles)
            return status;
    }
    std::string whyNot;
    using Entry = int (*)(int, char**);
    const auto run = reinterpret_cast<Entry>(
        qm::cli::programModuleSymbol(QUILLMARK_COMMAND_MODULE, "quillmark_cli_run", "modul příkazů", whyNot));
    if (!run) {
        std::fprintf(stderr, "quillmark-cli: %s\n", whyNot.c_str());
        return qm::kExitFileError;
    }
    return run(argc, argv);
#else
#if defined(QUILLMARK_PICTURE_LINKED)
    qm::cli::setPictureDrawer(&qm::cli::drawPicture);
#endif
    return qm::runCli(std::vector<std::string>(argv + 1, argv + argc), stdin, stdout, stderr);
#endif
}
