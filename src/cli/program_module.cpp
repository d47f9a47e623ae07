#include "cli/program_module.h"

#include <array>
#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace qm::cli {

std::string programFolder()
{
#if defined(__linux__)
    std::array<char, PATH_MAX> path {};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    const std::string exe(path.data(), static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
#else
    return {};
#endif
}

void* programModuleSymbol(const char* fileName, const char* symbol, const char* what, std::string& whyNot)
{
    // Only the two places the build and the installation put modules: never a search path, the
    // working folder or the environment, which would let anyone's code run here.
    const std::string folder = programFolder();
    if (folder.empty()) {
        whyNot = std::string(what) + " nelze najít (složka programu je neznámá)";
        return nullptr;
    }
    for (const std::string& place : { folder, folder + "/" QUILLMARK_MODULE_DIR }) {
        const std::string path = place + "/" + fileName;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        // Loaded for good: what it hands out is used until the program ends.
        if (void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void* const address = ::dlsym(module, symbol))
                return address;
        }
        const char* const error = ::dlerror();
        whyNot = std::string(what) + " " + path + " nelze načíst (" + (error ? error : "?") + ")";
        return nullptr;
    }
    whyNot = std::string(what) + " " + fileName + " chybí vedle programu " + folder;
    return nullptr;
}

} // namespace qm::cli
