#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv)
{
    return qm::runCli(std::vector<std::string>(argv + 1, argv + argc), stdin, stdout, stderr);
}
