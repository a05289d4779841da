#pragma once

#include <string_view>

namespace orvik {

inline constexpr std::string_view product_name = "ORVIK ONE";
inline constexpr std::string_view product_version = "0.8.0";
// Names the per-user folders that hold the web view's storage.
inline constexpr std::string_view app_identifier = "com.orvik.corvane";
// The private origin the console is served from.
inline constexpr std::string_view console_scheme = "orvik";
inline constexpr std::string_view console_origin = "orvik://localhost";

} // namespace orvik
