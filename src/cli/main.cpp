#include "cli/cli.h"
#if defined(QUILLMARK_PICTURE_LINKED)
#include "cli/picture/draw_picture.h"
#endif

int main(int argc, char** argv)
{
#if defined(QUILLMARK_PICTURE_LINKED)
    qm::cli::setPictureDrawer(&qm::cli::drawPicture);
#endif
    return qm::runCli(std::vector<std::string>(argv + 1, argv + argc), stdin, stdout, stderr);
}
