#pragma once

#include <string>
#include <string_view>

namespace orvik {

// The places the console may reach besides its own origin.
struct PolicySources {
  std::string_view service_base;            // the hosted service, e.g. "https://api.example"
  std::string_view identity_project_domain; // every identity project host lies under it
  std::string_view font_stylesheet_host;
  std::string_view font_file_host;
  bool with_bridge = true; // the desktop bridge's own scheme and host
};

// The service instance on this machine that development builds talk to.
inline constexpr std::string_view development_service = "http://127.0.0.1:8000";

std::string content_security_policy(const PolicySources &sources);

} // namespace orvik
