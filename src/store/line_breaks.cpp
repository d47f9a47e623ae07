#include "line_breaks.h"

#include "compile/line_ends.h"

namespace qm {

std::string NormalizeLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    LineEndWriter(out, LineEnds::CrLf).append(text);
    return out;
}

void NormalizeLineBreaksInPlace(std::string& text)
{
    // Most texts already hold only CR LF pairs; then nothing is copied.
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        p = findLineEnd(p, end);
        if (p == end)
            return;
        if (*p == '\n' || p + 1 == end || p[1] != '\n')
            break;
        p += 2;
    }
    text = NormalizeLineBreaks(text);
}

} // namespace qm
