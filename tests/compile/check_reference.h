#pragma once

#include <string_view>
#include <vector>

#include "compile/server_check.h"

namespace qm {

/// The server check in its plainest form (the whole text, one general path for every line), to test
/// ServerChecker against.
std::vector<Finding> referenceCheck(std::string_view text, const CheckOptions& options);

} // namespace qm
