#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik::dev {

// The console's origins: the desktop host's private scheme, this service's own address and the
// Vite development server.
std::vector<std::string> console_origins(int port);

// CORS headers for a request from `origin`: none unless the origin is allowed, and then that origin
// echoed (never "*", since requests carry credentials in headers). A preflight also names the
// methods and headers the console and the identity client send.
std::vector<std::pair<std::string, std::string>>
cross_origin_headers(std::string_view origin, std::span<const std::string> allowed, bool preflight);

} // namespace orvik::dev
