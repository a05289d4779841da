#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

// The platform's program and arguments that open an address in the default browser.
std::vector<std::string> opener_arguments(std::string_view url);

// Starts the program without a shell and without waiting for it; false when it cannot start.
bool spawn_detached(std::span<const std::string> arguments);

// Opens an address the caller has already checked.
inline bool open_in_browser(std::string_view url) { return spawn_detached(opener_arguments(url)); }

} // namespace orvik
