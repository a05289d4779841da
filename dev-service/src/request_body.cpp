/*
 * Checks a raw request body in a fixed order: size first, then emptiness, then JSON syntax, then
 * that the top level is an object. Each failure becomes a status and a sentence for the caller to
 * send.
 */
#include "request_body.h"

namespace orvik::dev {

std::variant<nlohmann::json, BodyProblem> json_object_body(std::string_view body, bool empty_allowed) {
  if (body.size() > json_body_limit) return BodyProblem{413, "That request is too large. Send at most 1 MiB of JSON."};
  if (body.empty()) {
    if (empty_allowed) return nlohmann::json::object();
    return BodyProblem{400, "That request needs a JSON body."};
  }
  // Parsing without exceptions marks bad input as discarded instead of throwing.
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded()) return BodyProblem{400, "That request isn't valid JSON."};
  if (!json.is_object()) return BodyProblem{400, "That request must be a JSON object."};
  return json;
}

} // namespace orvik::dev
