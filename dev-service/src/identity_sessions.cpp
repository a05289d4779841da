/*
 * Builds the JSON the identity endpoints return and keeps the session list in IdentityState.
 * open_session appends a session with a fresh refresh token and one amr entry, and stamps the
 * stored user's last sign-in time. rotate_refresh_token swaps in a new refresh token and keeps the
 * old one in previous_refresh_token. session_json signs an access token for the session and wraps
 * it with the refresh token and user_json. Times are held in milliseconds and turned into seconds
 * only for token claims.
 */
#include "identity_sessions.h"

#include "clock.h"
#include "crypto.h"
#include "signed_token.h"

namespace orvik::dev {

namespace {

// Empty timestamps, such as the confirmation time of an unconfirmed address, become JSON null
// rather than "".
nlohmann::json time_or_null(const std::string &time) {
  return time.empty() ? nlohmann::json(nullptr) : nlohmann::json(time);
}

// 24 random bytes give exactly 32 base64url characters, since 24 is a multiple of 3.
std::string new_refresh_token() { return base64url(random_bytes(24)); }

} // namespace

nlohmann::json user_json(const IdentityUser &user) {
  // Every factor is reported as TOTP; only its status varies, taken from the verified flag.
  nlohmann::json factors = nlohmann::json::array();
  for (const auto &f : user.factors) {
    factors.push_back({{"id", f.id},
                       {"factor_type", "totp"},
                       {"status", f.verified ? "verified" : "unverified"},
                       {"friendly_name", f.friendly_name},
                       {"created_at", f.created_at},
                       {"updated_at", f.updated_at}});
  }
  nlohmann::json json = {{"id", user.id},
                         {"aud", "authenticated"},
                         {"role", "authenticated"},
                         {"email", user.email},
                         {"phone", ""},
                         {"email_confirmed_at", time_or_null(user.email_confirmed_at)},
                         {"confirmed_at", time_or_null(user.email_confirmed_at)},
                         {"last_sign_in_at", time_or_null(user.last_sign_in_at)},
                         {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
                         {"user_metadata", nlohmann::json::object()},
                         {"identities", nlohmann::json::array()},
                         {"created_at", user.created_at},
                         {"updated_at", user.created_at},
                         {"is_anonymous", false}};
  // The "factors" key is left out entirely when the user has none.
  if (!factors.empty()) json["factors"] = factors;
  return json;
}

Session &open_session(IdentityState &state, const IdentityUser &user, std::string_view method, std::int64_t now_ms) {
  Session session;
  session.id = random_uuid();
  session.user_id = user.id;
  // The amr timestamp is in seconds: now_ms 1700000000123 gives 1700000000.
  session.amr.push_back({{"method", method}, {"timestamp", now_ms / 1000}});
  session.refresh_token = new_refresh_token();
  session.rotated_at_ms = now_ms;
  // The returned reference points into state.sessions, so a later push_back that reallocates the
  // vector invalidates it; use it before another session is opened.
  state.sessions.push_back(std::move(session));
  // The lookup goes back through state so the stored user, not the const one passed in, gets the
  // sign-in time; a user missing from state still gets the session.
  if (auto *stored = state.user_by_id(user.id)) stored->last_sign_in_at = iso_time(now_ms);
  return state.sessions.back();
}

void rotate_refresh_token(Session &session, std::int64_t now_ms) {
  // Only one earlier token is kept, so a second rotation drops the first.
  session.previous_refresh_token = session.refresh_token;
  session.refresh_token = new_refresh_token();
  session.rotated_at_ms = now_ms;
}

nlohmann::json session_json(const Session &session, const IdentityUser &user, const TokenContext &context) {
  // Expiry counts from now_ms truncated to seconds: now_ms 1000500 gives iat 1000 and exp 4600.
  const std::int64_t now = context.now_ms / 1000;
  const std::int64_t expires_at = now + access_token_seconds;
  const nlohmann::json claims = {{"iss", context.issuer},
                                 {"sub", user.id},
                                 {"aud", "authenticated"},
                                 {"exp", expires_at},
                                 {"iat", now},
                                 {"email", user.email},
                                 {"phone", ""},
                                 {"role", "authenticated"},
                                 {"aal", session.aal},
                                 {"amr", session.amr},
                                 {"session_id", session.id},
                                 {"is_anonymous", false}};
  // expires_in is always the fixed 3600, while expires_at is the absolute second.
  return {{"access_token", sign_token(claims, context.signing_key)},
          {"token_type", "bearer"},
          {"expires_in", access_token_seconds},
          {"expires_at", expires_at},
          {"refresh_token", session.refresh_token},
          {"user", user_json(user)}};
}

} // namespace orvik::dev
