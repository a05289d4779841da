/*
 * Parses the service's flags over a copy of the defaults. --test-hooks stands alone, while --port,
 * --data and --web each take the next argument as their value. The first unknown flag, missing
 * value or bad port stops parsing with a message in place of the options; a flag given twice keeps
 * its last value.
 */
#include "command_line.h"

#include <charconv>

namespace orvik::dev {

std::variant<Options, std::string> parse_command_line(std::span<const std::string_view> arguments, Options defaults) {
  Options options = std::move(defaults);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view flag = arguments[i];
    if (flag == "--test-hooks") {
      options.test_hooks = true;
      continue;
    }
    if (flag != "--port" && flag != "--data" && flag != "--web") return "Unknown option " + std::string(flag) + ".";
    if (i + 1 == arguments.size()) return "The option " + std::string(flag) + " needs a value.";
    const std::string_view value = arguments[++i];
    if (flag == "--port") {
      int port = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
      // The whole value must be digits within range, so "80x" and "70000" are both refused.
      if (error != std::errc{} || end != value.data() + value.size() || port < 0 || port > 65535) {
        return "The port must be a number from 0 to 65535.";
      }
      options.port = port;
    } else if (flag == "--data") {
      options.data = value;
    } else {
      options.web_root = value;
    }
  }
  return options;
}

} // namespace orvik::dev
