#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik::dev {

// What a handler answers: a status, a JSON body (none for 204) and extra headers.
struct Reply {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  std::vector<std::pair<std::string, std::string>> headers;
};

inline Reply ok(nlohmann::json body) { return Reply{200, std::move(body), {}}; }

// The service's failure: a sentence for the person in `message`.
inline Reply fail(int status, std::string_view message) {
  return Reply{status, nlohmann::json{{"message", message}}, {}};
}

inline Reply redirect(int status, std::string location) {
  return Reply{status, nullptr, {{"Location", std::move(location)}}};
}

} // namespace orvik::dev
