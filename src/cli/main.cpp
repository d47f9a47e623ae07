#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "store/file_system.h"
#include "text/language.h"

int main(int argc, char** argv)
{
    // Scripts and texts pass through standard input and output byte for byte (a Windows console
    // would otherwise add CRs and stop at Ctrl+Z).
    qm::files::useBinaryStandardStreams();
    // Czech when the locale says so, else English; the scripts written are the same in both.
    qm::setMessageLanguage(qm::languageFromEnvironment());
    return qm::runCli(std::vector<std::string>(argv + 1, argv + argc), stdin, stdout, stderr);
}
