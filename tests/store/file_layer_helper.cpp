// The second program of the file layer's tests (file_layer_test.cpp):
//   hold FILE          takes FILE's lock, says "held" (or the message), keeps it until its input ends
//   replace FILE TEXT  replaces FILE by TEXT (both from its UTF-8 arguments)
//   console            copies its input to its output byte for byte, then a message line to errors
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "store/file_system.h"

namespace {

using namespace qm;

void drainInput()
{
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) { }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "hold" && argc == 3) {
        files::FileLock lock;
        const files::Outcome o = lock.lock(files::pathFromUtf8(argv[2]), std::chrono::milliseconds(0));
        std::fputs(o ? "held\n" : (o.message + '\n').c_str(), stdout);
        std::fflush(stdout);
        drainInput();
        return o ? 0 : 1;
    }
    if (mode == "replace" && argc == 4) {
        const files::Outcome o = files::replaceFile(files::pathFromUtf8(argv[2]), argv[3]);
        std::fputs(o ? "replaced\n" : (o.message + '\n').c_str(), stdout);
        return o ? 0 : 1;
    }
    if (mode == "console" && argc == 2) {
        files::useBinaryStandardStreams();
        char buffer[256];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            std::fwrite(buffer, 1, n, stdout);
        std::fflush(stdout);
        std::fputs("zpráva\n", stderr);
        return 0;
    }
    std::fputs("usage: file_layer_helper hold FILE | replace FILE TEXT | console\n", stderr);
    return 2;
}
