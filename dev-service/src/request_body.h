#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace orvik::dev {

inline constexpr std::size_t json_body_limit = 1024 * 1024;
inline constexpr std::size_t picture_body_limit = 10 * 1024 * 1024;

struct BodyProblem {
  int status;
  std::string message;
};

// The JSON object of a request body. An empty body counts as an empty object only where the
// console sends none.
std::variant<nlohmann::json, BodyProblem> json_object_body(std::string_view body, bool empty_allowed);

} // namespace orvik::dev
