#pragma once

#include "command_result.h"
#include "loopback_listener.h"
#include "sign_in_generation.h"

#include <functional>
#include <string_view>

namespace orvik {

// What the commands need from the rest of the program; tests replace every part.
struct CommandEnvironment {
  SignInGeneration &generation;
  RedirectEnvironment redirect;
  std::function<bool(std::string_view url)> open_browser;
  std::function<void(Job)> run_blocking; // off the UI thread; may throw when it cannot start
  std::function<void(Job)> post_to_ui;
  std::string_view project_domain;
  std::string_view checkout_host;
  std::string_view billing_host;
};

namespace bridge_text {
inline constexpr std::string_view foreign_page = "Only the ORVIK ONE console may use the desktop commands.";
inline constexpr std::string_view malformed = "The desktop app could not read that command.";
inline constexpr std::string_view unknown = "The desktop app has no command by that name.";
inline constexpr std::string_view url_missing = "The desktop command needs an address as text in \"url\".";
} // namespace bridge_text

// Handles one message from the page: {"command": name, "args": {...}}. `page_uri` is the
// address of the page that sent it. `reply` runs exactly once, on the UI thread.
void dispatch_command(std::string_view message, std::string_view page_uri, CommandEnvironment &environment,
                      const Reply &reply);

} // namespace orvik
