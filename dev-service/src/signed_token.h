#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace orvik::dev {

// Compact JSON web tokens signed with HMAC-SHA256.
std::string sign_token(const nlohmann::json &claims, std::string_view key);

struct TokenRejected {
  std::string reason;
};

// The claims of a token that is well formed, signed with the key and not expired at `now`.
std::variant<nlohmann::json, TokenRejected> check_token(std::string_view token, std::string_view key, std::int64_t now);

} // namespace orvik::dev
