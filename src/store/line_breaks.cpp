#include "line_breaks.h"

#include <cstring>

namespace qm {

std::string NormalizeLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // Copy the run up to the next line-end byte in one go.
        const char* q = p;
        while (q < end && *q != '\r' && *q != '\n')
            ++q;
        out.append(p, q);
        if (q == end)
            break;
        out += "\r\n";
        p = (*q == '\r' && q + 1 < end && q[1] == '\n') ? q + 2 : q + 1;
    }
    return out;
}

} // namespace qm
