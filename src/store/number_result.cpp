#include "number.h"

#include "result.h"
#include "text/encoding.h"

namespace qm {

Result convertInt32(std::string_view text, std::int32_t& out)
{
    const auto value = parseInt32(text);
    if (!value)
        return Result::fail(Failure::Invalid, "„" + cp1250ToUtf8(text) + "“ není platné celé číslo");
    out = *value;
    return Result::success();
}

} // namespace qm
