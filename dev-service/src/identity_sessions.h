#pragma once

#include "identity_state.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik::dev {

inline constexpr std::int64_t access_token_seconds = 3600;

// The user record as the identity service shows it: factors included, so the client can tell the
// next assurance level from the stored session alone.
nlohmann::json user_json(const IdentityUser &user);

struct TokenContext {
  std::string_view issuer; // "<origin>/auth/v1"
  std::string_view signing_key;
  std::int64_t now_ms;
};

// A new session for the user, signed in by `method` ("password", "otp").
Session &open_session(IdentityState &state, const IdentityUser &user, std::string_view method, std::int64_t now_ms);

// The token response: access token, refresh token, expiry and the user.
nlohmann::json session_json(const Session &session, const IdentityUser &user, const TokenContext &context);

// Gives the session a new refresh token, keeping the old one briefly valid.
void rotate_refresh_token(Session &session, std::int64_t now_ms);

} // namespace orvik::dev
