#include <QtGlobal>

#include <string>
#include <vector>

#include "cli/cli.h"

// The command module: the whole command line, with QtCore, for the runs the program does not make
// on its own (see main.cpp).

extern "C" Q_DECL_EXPORT int quillmark_cli_run(int argc, char** argv)
{
    return qm::runCli(std::vector<std::string>(argv + 1, argv + argc), stdin, stdout, stderr);
}
