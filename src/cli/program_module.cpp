#include "cli/program_module.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "text/messages.h"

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

namespace {

#if defined(__LP64__)
using ElfHeader = Elf64_Ehdr;
using ElfSegment = Elf64_Phdr;
constexpr unsigned char kElfClass = ELFCLASS64;
#else
using ElfHeader = Elf32_Ehdr;
using ElfSegment = Elf32_Phdr;
constexpr unsigned char kElfClass = ELFCLASS32;
#endif

bool readAt(int fd, void* out, std::size_t size, std::uint64_t offset)
{
    return ::pread(fd, out, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

/// True when the open file `fd` of `size` bytes is a whole library of this machine: an ELF header of
/// this kind, and every segment the loader maps lying within the file. A file cut short (an update
/// broken off, a full disk) would otherwise be mapped, and touching its missing end kills the
/// program with SIGBUS before any message.
bool isWholeLibrary(int fd, std::uint64_t size)
{
    ElfHeader header {};
    if (size < sizeof header || !readAt(fd, &header, sizeof header, 0))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kElfClass
        || header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfSegment))
        return false;
    const auto within
        = [size](std::uint64_t offset, std::uint64_t length) { return offset <= size && length <= size - offset; };
    if (!within(header.e_phoff, std::uint64_t { header.e_phnum } * sizeof(ElfSegment)))
        return false;
    if (header.e_shoff != 0 && !within(header.e_shoff, std::uint64_t { header.e_shnum } * header.e_shentsize))
        return false;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfSegment segment {};
        if (!readAt(fd, &segment, sizeof segment, header.e_phoff + std::uint64_t { i } * sizeof segment))
            return false;
        if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz))
            return false;
    }
    return true;
}

/// Why the module at `path` is not loaded, or nothing. It must be a whole library that belongs to the
/// program's owner (or root) and that no one else may change: a program run through a link or a copy
/// in someone else's folder must not run the code someone put beside it.
std::optional<Msg> moduleProblem(const std::string& path)
{
    struct stat program = {};
    struct stat module = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 || ::fstat(fd, &module) != 0 || ::stat("/proc/self/exe", &program) != 0) {
        if (fd >= 0)
            ::close(fd);
        return Msg::CliModuleUnopenable;
    }
    const bool whole = S_ISREG(module.st_mode) && isWholeLibrary(fd, static_cast<std::uint64_t>(module.st_size));
    ::close(fd);
    if (!whole)
        return Msg::CliModuleDamaged;
    if ((module.st_uid != program.st_uid && module.st_uid != 0) || (module.st_mode & S_IWOTH))
        return Msg::CliModuleNotOwned;
    return {};
}

} // namespace

void* programModuleSymbol(const char* fileName, const char* symbol, const char* what, std::string& whyNot)
{
    // Only the two places the build and the installation put modules: never a search path, the
    // working folder or the environment, which would let anyone's code run here.
    const std::string folder = programFolder();
    if (folder.empty()) {
        whyNot = message(Msg::CliModuleNoFolder, { what });
        return nullptr;
    }
    for (const std::string& place : { folder, folder + "/" QUILLMARK_MODULE_DIR }) {
        const std::string path = place + "/" + fileName;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        if (const std::optional<Msg> problem = moduleProblem(path)) {
            whyNot = message(*problem, { what, path });
            return nullptr;
        }
        // Loaded for good: what it hands out is used until the program ends.
        if (void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void* const address = ::dlsym(module, symbol))
                return address;
        }
        const char* const error = ::dlerror();
        whyNot = message(Msg::CliModuleUnloadable, { what, path, error ? error : "?" });
        return nullptr;
    }
    whyNot = message(Msg::CliModuleMissing, { what, fileName, folder });
    return nullptr;
}

} // namespace qm::cli
