#pragma once

#include <functional>
#include <string>
#include <utility>

namespace orvik {

// What a host command hands back to the page: a JSON value, or one sentence to show.
struct CommandResult {
  bool ok = false;
  std::string text; // JSON text when ok, the error sentence otherwise

  static CommandResult value(std::string json) { return {true, std::move(json)}; }
  static CommandResult error(std::string sentence) { return {false, std::move(sentence)}; }
};

using Reply = std::function<void(CommandResult)>;
using Job = std::function<void()>;

} // namespace orvik
