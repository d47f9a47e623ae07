#include "client_font.h"

#include "text/client_font_data.h"

namespace qm {

ClientFont::ClientFont(std::vector<std::int8_t> advances, std::vector<ClientGlyph> glyphs)
    : m_advances(std::move(advances))
    , m_glyphs(std::move(glyphs))
{
}

std::shared_ptr<const ClientFont> ClientFont::builtIn()
{
    static const auto font = std::make_shared<const ClientFont>(
        std::vector<std::int8_t>(kClientFontAdvances.begin(), kClientFontAdvances.end()));
    return font;
}

} // namespace qm
