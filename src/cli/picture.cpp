#include "cli/picture.h"

#include <QLibrary>
#include <QString>

#include <array>
#include <climits>
#include <unistd.h>

namespace qm::cli {

namespace {

PictureDrawer g_drawer = nullptr;

/// The folder of the running program, or nothing where the system does not say.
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

} // namespace

void setPictureDrawer(PictureDrawer drawer)
{
    g_drawer = drawer;
}

PictureDrawer pictureDrawer(std::string& whyNot)
{
    if (g_drawer)
        return g_drawer;
    // Only the two places the build and the installation put the module: never a search path, the
    // working folder or the environment, which would let anyone's code run here.
    const std::string folder = programFolder();
    if (folder.empty()) {
        whyNot = "kreslicí modul nelze najít (složka programu je neznámá)";
        return nullptr;
    }
    for (const std::string& place : { folder, folder + "/" QUILLMARK_MODULE_DIR }) {
        const std::string path = place + "/" QUILLMARK_PICTURE_MODULE;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        QLibrary module(QString::fromStdString(path));
        using Entry = PictureDrawer (*)();
        if (const auto entry = reinterpret_cast<Entry>(module.resolve(kPictureDrawerSymbol))) {
            g_drawer = entry();
            return g_drawer;
        }
        whyNot = "kreslicí modul " + path + " nelze načíst (" + module.errorString().toStdString() + ")";
        return nullptr;
    }
    whyNot = "kreslicí modul " QUILLMARK_PICTURE_MODULE " chybí vedle programu " + folder;
    return nullptr;
}

} // namespace qm::cli
