#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// The target of an HTTP GET request: the second word of the first line, when the
// first word is exactly "GET". Words are split at runs of Unicode white space.
std::optional<std::string> request_target(std::string_view request_text);

} // namespace orvik
