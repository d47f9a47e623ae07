/*
 * Wraps parseInt32 for callers that need an error message; the text is converted to UTF-8 only for
 * that message.
 */
#include "number.h"

#include "result.h"
#include "text/encoding.h"
#include "text/messages.h"

namespace qm {

Result convertInt32(std::string_view text, std::int32_t& out)
{
    const auto value = parseInt32(text);
    if (!value)
        return Result::fail(Failure::Invalid, message(Msg::NotAWholeNumber, { cp1250ToUtf8(text) }));
    out = *value;
    return Result::success();
}

} // namespace qm
