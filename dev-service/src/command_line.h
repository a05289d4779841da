#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace orvik::dev {

struct Options {
  int port = 8000;
  std::filesystem::path data;     // the demonstration data folder, with its settings.json
  std::filesystem::path web_root; // the built console
  bool test_hooks = false;
};

inline constexpr std::string_view usage =
    "Usage: orvik-dev-service [--port N] [--data FOLDER] [--web FOLDER] [--test-hooks]\n";

// The options, or a sentence saying what is wrong with the arguments.
std::variant<Options, std::string> parse_command_line(std::span<const std::string_view> arguments, Options defaults);

} // namespace orvik::dev
