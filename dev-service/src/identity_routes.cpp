/*
 * Serves the /auth/v1 identity endpoints: sign-up and e-mailed codes or links, verification,
 * recovery, token grants (password, refresh, PKCE), the signed-in user, authenticator-app factors
 * and log-out. The endpoint wrappers check the publishable API key and parse the JSON body before
 * taking the world lock. They then run the handler with a Call holding the service, the locked
 * world, one clock reading and the issuer. Signed endpoints also resolve the bearer token to a
 * session and user inside that lock. Codes are stored only as hashes: the e-mailed link carries
 * the hash itself, while POST verify hashes the typed code.
 */
#include "identity_routes.h"

#include "code_challenge.h"
#include "crypto.h"
#include "identity_sessions.h"
#include "one_time_code.h"
#include "password_hash.h"
#include "qr_svg.h"
#include "request_body.h"
#include "signed_token.h"

#include <algorithm>
#include <random>

namespace orvik::dev {

namespace {

constexpr std::int64_t minute_ms = 60 * 1000;
constexpr std::int64_t code_lifetime_ms = 60 * minute_ms;
constexpr std::int64_t challenge_lifetime_ms = 5 * minute_ms;
// A refresh token that was just replaced is still accepted for ten seconds after rotation.
constexpr std::int64_t refresh_reuse_ms = 10 * 1000;
// After five noted failures for one key within a minute, further tries get 429 until older
// failures age out.
constexpr std::size_t wrong_tries_per_minute = 5;
constexpr std::string_view issuer_name = "ORVIK ONE";

// The identity service's error shape; `code` is read only with the API version header, so it is
// repeated as `error_code`.
Reply auth_fail(int status, std::string_view code, std::string_view message) {
  return Reply{status, {{"code", code}, {"error_code", code}, {"msg", message}}, {}};
}

// Status 413 maps to request_too_large; every other body problem reads as bad_json.
Reply from_problem(const BodyProblem &problem) {
  return auth_fail(problem.status, problem.status == 413 ? "request_too_large" : "bad_json", problem.message);
}

std::string lower_trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool plausible_email(std::string_view email) {
  const auto at = email.find('@');
  return at != std::string_view::npos && at > 0 && email.find('.', at) != std::string_view::npos &&
         email.find(' ') == std::string_view::npos && email.size() <= 254;
}

// Hashing "email:code" ties a code to its address, so the same six digits sent to another address
// never match.
std::string code_hash(std::string_view email, std::string_view code) {
  return hex(sha256(bytes_of(std::string(email) + ":" + std::string(code))));
}

// A 32-bit random value is reduced modulo 1,000,000 and left-padded with zeros, so 42 becomes
// "000042".
std::string six_digits() {
  const Bytes b = random_bytes(4);
  const std::uint32_t n = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  const std::string digits = std::to_string(n % 1000000);
  return std::string(6 - digits.size(), '0') + digits;
}

// Keeps letters, digits and - _ . ~ @ as they are; every other byte becomes %XX in uppercase hex,
// so a space becomes "%20". Each byte of a multibyte character is encoded separately.
std::string percent_encode(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '@') {
      out += static_cast<char>(c);
    } else {
      constexpr std::string_view digits = "0123456789ABCDEF";
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 0xf];
    }
  }
  return out;
}

// Everything a handler needs while it holds the world.
struct Call {
  Service &service;
  World &world;
  // The clock is read once per request, so every expiry check and timestamp in a handler uses the
  // same instant.
  std::int64_t now_ms;

  // Tokens are built from this request's issuer and now_ms, so those fields must be set before
  // tokens() is called.
  TokenContext tokens() const { return TokenContext{issuer, service.settings.token_signing_key, now_ms}; }
  std::string issuer;
};

// Holds the world lock for the whole handler. The Call refers to the world only while the lock is
// held, and the Reply is returned by value after release.
template <class F> Reply with_world(Service &service, F &&work) {
  return service.world.with([&](World &world) {
    // Aggregate order matters: service, world, now_ms, then issuer, following the member order of
    // Call.
    Call call{service, world, service.clock.now_ms(), service.origin + "/auth/v1"};
    return work(call);
  });
}

bool has_api_key(const Service &service, const httplib::Request &request) {
  // The apikey header must equal the publishable key exactly; it is compared with same_bytes.
  return same_bytes(request.get_header_value("apikey"), service.settings.publishable_key);
}

std::string bearer(const httplib::Request &request) {
  const std::string header = request.get_header_value("Authorization");
  // Only the exact prefix "Bearer " is accepted. A missing header or any other form gives an empty
  // token, which signed_in answers with no_authorization.
  return header.starts_with("Bearer ") ? header.substr(7) : "";
}

// Only length is checked. With a minimum of 8, a seven-character password gets 422 with reasons
// ["length"] and the same message repeated.
std::optional<Reply> weak_password_problem(const Service &service, std::string_view password) {
  if (password.size() >= static_cast<std::size_t>(service.settings.minimum_password_length)) return std::nullopt;
  Reply reply = auth_fail(422, "weak_password",
                          "Password should be at least " + std::to_string(service.settings.minimum_password_length) +
                              " characters.");
  reply.body["weak_password"] = {{"reasons", {"length"}}, {"message", reply.body["msg"]}};
  return reply;
}

bool is_console_address(const Service &service, std::string_view address) {
  return address.starts_with("http://127.0.0.1:") ||
         std::any_of(service.allowed_origins.begin(), service.allowed_origins.end(), [&](const std::string &o) {
           return address == o || (address.starts_with(o) && address.substr(o.size()).starts_with("/"));
         });
}

// Sends a code, and with it a link carrying the code's hash. A PKCE client's challenge rides along.
void send_code(Call &call, const std::string &email, std::string_view type, const httplib::Request &request,
               const nlohmann::json &body) {
  const std::string code = six_digits();
  // Only the hash is stored. The plain code goes out through the outbox and nowhere else.
  EmailCode stored{email, std::string(type), code_hash(email, code), call.now_ms, false, "", "", ""};
  // The challenge is kept only with a known method. Without one, the link flow later puts the
  // session in the fragment instead of issuing a code.
  if (body.contains("code_challenge") && body["code_challenge"].is_string() &&
      is_known_challenge_method(body.value("code_challenge_method", ""))) {
    stored.code_challenge = body["code_challenge"];
    stored.code_challenge_method = body["code_challenge_method"];
  }
  const std::string back = request.get_param_value("redirect_to");
  // A missing or non-console redirect_to falls back to the origin's root.
  stored.redirect_to = is_console_address(call.service, back) ? back : call.service.origin + "/";
  // The link carries the stored hash as its token, so verify_link can match it directly without
  // ever knowing the code.
  const std::string link = call.service.origin + "/auth/v1/verify?token=" + stored.code_hash +
                           "&type=" + std::string(type) + "&redirect_to=" + percent_encode(stored.redirect_to);
  call.world.identity.codes.push_back(std::move(stored));
  call.world.outbox.send(SentCode{email, std::string(type), code, link, iso_time(call.now_ms)});
}

// One e-mail a minute per address, as the hosted service allows.
std::optional<Reply> email_rate_problem(Call &call, const std::string &email) {
  for (const auto &code : call.world.identity.codes) {
    if (code.email == email && code.sent_ms > call.now_ms - minute_ms) {
      // Rounds the remaining wait up to whole seconds. Sent 20,500 ms ago leaves 39,500 ms, and
      // (39,500 + 999) / 1000 = 40. Any code type counts, so signup and recovery share this limit.
      const auto wait = (code.sent_ms + minute_ms - call.now_ms + 999) / 1000;
      return auth_fail(429, "over_email_send_rate_limit",
                       "For security purposes, you can only request this after " + std::to_string(wait) + " seconds.");
    }
  }
  return std::nullopt;
}

std::optional<Reply> too_many_tries(Call &call, const std::string &key) {
  // Callers note only failures under a key, so successful tries never count toward the limit.
  if (call.world.identity.attempts.recent(key, call.now_ms, minute_ms) < wrong_tries_per_minute) return std::nullopt;
  return auth_fail(429, "over_request_rate_limit", "Too many attempts. Wait a minute, then try again.");
}

struct Signed {
  // Both pointers point into the world's identity store and are used only within the same locked
  // call that found them.
  IdentityUser *user;
  Session *session;
};

// The person and session behind the request's access token.
std::variant<Signed, Reply> signed_in(Call &call, const httplib::Request &request) {
  const std::string token = bearer(request);
  if (token.empty()) return auth_fail(401, "no_authorization", "This endpoint requires a valid Bearer token.");
  // Expiry is checked in seconds against the signing key; any rejection reason is passed back in
  // the message.
  const auto checked = check_token(token, call.service.settings.token_signing_key, call.now_ms / 1000);
  if (const auto *rejected = std::get_if<TokenRejected>(&checked)) {
    return auth_fail(401, "bad_jwt", "invalid JWT: " + rejected->reason);
  }
  const auto &claims = std::get<nlohmann::json>(checked);
  // The user is reached through the session's user_id, so deleting a session makes its tokens stop
  // working even before they expire.
  Session *session = call.world.identity.session_by_id(claims.value("session_id", ""));
  if (!session) return auth_fail(403, "session_not_found", "Session from session_id claim in JWT does not exist");
  IdentityUser *user = call.world.identity.user_by_id(session->user_id);
  if (!user) return auth_fail(403, "user_not_found", "User from sub claim in JWT does not exist");
  return Signed{user, session};
}

// Returns the first factor with this id, or null when the user has none.
Factor *factor_of(IdentityUser &user, const std::string &id) {
  const auto it = std::find_if(user.factors.begin(), user.factors.end(), [&](const auto &f) { return f.id == id; });
  return it == user.factors.end() ? nullptr : &*it;
}

// Checks run in order: address format, password length, already confirmed, e-mail rate, then
// hashing. An unconfirmed existing user has the password replaced and gets a fresh code. The reply
// is the user alone; no session exists until a code is verified.
Reply sign_up(Call &call, const httplib::Request &request, const nlohmann::json &body) {
  const std::string email = lower_trimmed(body.value("email", ""));
  const std::string password = body.value("password", "");
  if (!plausible_email(email))
    return auth_fail(400, "validation_failed", "Unable to validate email address: invalid format");
  if (auto weak = weak_password_problem(call.service, password)) return *weak;

  IdentityUser *user = call.world.identity.user_by_email(email);
  if (user && !user->email_confirmed_at.empty())
    return auth_fail(422, "user_already_exists", "User already registered");
  if (auto limited = email_rate_problem(call, email)) return *limited;
  const std::string stored = hash_password(password, call.service.settings.password_iterations);
  if (!user) {
    call.world.identity.users.push_back(IdentityUser{random_uuid(), email, stored, iso_time(call.now_ms), "", "", {}});
    // The pointer to the new last user is taken right after push_back, before anything else can
    // change the vector.
    user = &call.world.identity.users.back();
  } else {
    user->password_hash = stored;
  }
  send_code(call, email, "signup", request, body);
  return ok(user_json(*user));
}

Reply verify(Call &call, const nlohmann::json &body) {
  const std::string email = lower_trimmed(body.value("email", ""));
  const std::string type = body.value("type", "");
  const std::string token = body.value("token", "");
  // The type "email" is matched against codes stored as "signup"; "recovery" matches only recovery
  // codes.
  if (type != "signup" && type != "recovery" && type != "email") {
    return auth_fail(400, "validation_failed", "Verify requires a verification type");
  }
  const std::string key = "verify:" + email;
  if (auto limited = too_many_tries(call, key)) return *limited;

  const std::string wanted_type = type == "recovery" ? "recovery" : "signup";
  const std::string hash = code_hash(email, token);
  auto &codes = call.world.identity.codes;
  // The search runs from newest to oldest, so the latest matching unused code within the hour is
  // the one consumed.
  const auto match = std::find_if(codes.rbegin(), codes.rend(), [&](const EmailCode &c) {
    return c.email == email && c.type == wanted_type && !c.used && c.sent_ms > call.now_ms - code_lifetime_ms &&
           same_bytes(c.code_hash, hash);
  });
  IdentityUser *user = call.world.identity.user_by_email(email);
  // A wrong code and an unknown address give the same answer, and both are noted toward the
  // per-address limit.
  if (match == codes.rend() || !user) {
    call.world.identity.attempts.note(key, call.now_ms);
    return auth_fail(403, "otp_expired", "Token has expired or is invalid");
  }
  match->used = true;
  if (user->email_confirmed_at.empty()) user->email_confirmed_at = iso_time(call.now_ms);
  Session &session = open_session(call.world.identity, *user, "otp", call.now_ms);
  return ok(session_json(session, *user, call.tokens()));
}

Reply recover(Call &call, const httplib::Request &request, const nlohmann::json &body) {
  const std::string email = lower_trimmed(body.value("email", ""));
  if (!plausible_email(email))
    return auth_fail(400, "validation_failed", "Unable to validate email address: invalid format");
  // An unknown address never has stored codes, so it is never rate limited here.
  if (auto limited = email_rate_problem(call, email)) return *limited;
  // Unknown addresses get the same answer, so the endpoint does not tell who has an account.
  if (call.world.identity.user_by_email(email)) send_code(call, email, "recovery", request, body);
  return ok(nlohmann::json::object());
}

Reply password_grant(Call &call, const nlohmann::json &body) {
  const std::string email = lower_trimmed(body.value("email", ""));
  const std::string key = "password:" + email;
  if (auto limited = too_many_tries(call, key)) return *limited;
  IdentityUser *user = call.world.identity.user_by_email(email);
  // An unknown user, a user with no password or a wrong password get the same answer, and each is
  // noted as a failure.
  if (!user || user->password_hash.empty() || !password_matches(user->password_hash, body.value("password", ""))) {
    call.world.identity.attempts.note(key, call.now_ms);
    return auth_fail(400, "invalid_credentials", "Invalid login credentials");
  }
  // Confirmation is checked only after the password matches, so email_not_confirmed goes only to
  // someone who knows the password.
  if (user->email_confirmed_at.empty()) return auth_fail(400, "email_not_confirmed", "Email not confirmed");
  Session &session = open_session(call.world.identity, *user, "password", call.now_ms);
  return ok(session_json(session, *user, call.tokens()));
}

Reply refresh_grant(Call &call, const nlohmann::json &body) {
  const std::string token = body.value("refresh_token", "");
  for (auto &session : call.world.identity.sessions) {
    // The current token rotates the session. The previous token within ten seconds of rotation
    // answers with the session as it stands, without rotating again, so two near-simultaneous
    // refreshes both succeed. An empty token never matches.
    const bool current = !token.empty() && same_bytes(session.refresh_token, token);
    const bool just_replaced = !token.empty() && same_bytes(session.previous_refresh_token, token) &&
                               call.now_ms - session.rotated_at_ms < refresh_reuse_ms;
    if (!current && !just_replaced) continue;
    if (current) rotate_refresh_token(session, call.now_ms);
    IdentityUser *user = call.world.identity.user_by_id(session.user_id);
    // A session whose user is gone ends the search and gets the not-found answer.
    if (!user) break;
    return ok(session_json(session, *user, call.tokens()));
  }
  return auth_fail(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
}

Reply pkce_grant(Call &call, const nlohmann::json &body) {
  auto &flows = call.world.identity.flows;
  const std::string auth_code = body.value("auth_code", "");
  const auto it = std::find_if(flows.begin(), flows.end(), [&](const FlowState &f) {
    // An auth code is valid for five minutes from the flow's creation.
    return !auth_code.empty() && same_bytes(f.auth_code, auth_code) && f.created_ms > call.now_ms - 5 * minute_ms;
  });
  if (it == flows.end()) return auth_fail(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
  const FlowState flow = *it;
  // The flow is erased before the verifier is checked, so a wrong verifier also uses up the code.
  flows.erase(it); // one try per code
  if (!verifier_matches(body.value("code_verifier", ""), flow.code_challenge, flow.code_challenge_method)) {
    return auth_fail(400, "bad_code_verifier", "code challenge does not match previously saved code verifier");
  }
  IdentityUser *user = call.world.identity.user_by_id(flow.user_id);
  if (!user) return auth_fail(404, "user_not_found", "User not found");
  Session &session =
      open_session(call.world.identity, *user, flow.via == "recovery" ? "otp" : "email/signup", call.now_ms);
  return ok(session_json(session, *user, call.tokens()));
}

// An e-mailed link: confirms the address and goes back to the console, with an authorisation code
// for a PKCE client or the session in the fragment otherwise.
Reply verify_link(Call &call, const httplib::Request &request) {
  const std::string token = request.get_param_value("token");
  const std::string type = request.get_param_value("type");
  auto &codes = call.world.identity.codes;
  // The token parameter is compared with the stored hash. The type must equal the stored type
  // exactly, so only "signup" or "recovery" can match.
  const auto it = std::find_if(codes.begin(), codes.end(), [&](const EmailCode &c) {
    return !token.empty() && same_bytes(c.code_hash, token) && c.type == type && !c.used &&
           c.sent_ms > call.now_ms - code_lifetime_ms;
  });
  const std::string requested = request.get_param_value("redirect_to");
  std::string back = is_console_address(call.service, requested) ? requested : call.service.origin + "/";
  IdentityUser *user = it == codes.end() ? nullptr : call.world.identity.user_by_email(it->email);
  if (!user) {
    // Adds "?" or "&" depending on whether the return address already has a query string.
    return redirect(303, back + (back.find('?') == std::string::npos ? "?" : "&") +
                             "error=access_denied&error_code=otp_expired&error_description=" +
                             percent_encode("Email link is invalid or has expired"));
  }
  it->used = true;
  if (user->email_confirmed_at.empty()) user->email_confirmed_at = iso_time(call.now_ms);
  // With a PKCE challenge, no tokens go to the browser. It gets a one-time code that pkce_grant
  // exchanges for a session.
  if (!it->code_challenge.empty()) {
    FlowState flow{random_uuid(), user->id, it->code_challenge, it->code_challenge_method, type, call.now_ms};
    call.world.identity.flows.push_back(flow);
    return redirect(303, back + (back.find('?') == std::string::npos ? "?" : "&") + "code=" + flow.auth_code);
  }
  Session &session = open_session(call.world.identity, *user, "otp", call.now_ms);
  const auto s = session_json(session, *user, call.tokens());
  return redirect(303, back + "#access_token=" + s["access_token"].get<std::string>() +
                           "&expires_at=" + std::to_string(s["expires_at"].get<std::int64_t>()) +
                           "&expires_in=" + std::to_string(access_token_seconds) + "&refresh_token=" +
                           s["refresh_token"].get<std::string>() + "&token_type=bearer&type=" + type);
}

Reply token(Call &call, const httplib::Request &request, const nlohmann::json &body) {
  // The grant type is read from the query string, not from the body.
  const std::string grant = request.get_param_value("grant_type");
  if (grant == "password") return password_grant(call, body);
  if (grant == "refresh_token") return refresh_grant(call, body);
  if (grant == "pkce") return pkce_grant(call, body);
  return auth_fail(400, "validation_failed", "unsupported_grant_type");
}

Reply update_user(Call &call, Signed who, const nlohmann::json &body) {
  // Only a string password is acted on. Other fields are ignored, and the reply is the user either
  // way.
  if (body.contains("password") && body["password"].is_string()) {
    const std::string password = body["password"];
    if (auto weak = weak_password_problem(call.service, password)) return *weak;
    // A user without a password hash can set any password that passes the length check.
    if (!who.user->password_hash.empty() && password_matches(who.user->password_hash, password)) {
      return auth_fail(422, "same_password", "New password should be different from the old password.");
    }
    who.user->password_hash = hash_password(password, call.service.settings.password_iterations);
  }
  return ok(user_json(*who.user));
}

Reply enroll(Call &call, Signed who, const nlohmann::json &body) {
  // Only "totp" factors are accepted. Duplicate non-empty friendly names are rejected; empty names
  // never conflict.
  if (body.value("factor_type", "") != "totp") {
    return auth_fail(422, "mfa_totp_enroll_not_enabled", "Only authenticator-app factors can be enrolled here.");
  }
  const std::string name = body.value("friendly_name", "");
  for (const auto &f : who.user->factors) {
    if (!name.empty() && f.friendly_name == name) {
      return auth_fail(422, "mfa_factor_name_conflict",
                       "A factor with the friendly name \"" + name + "\" for this user already exists");
    }
  }
  // 20 random bytes encode to a 32-character base32 secret.
  const std::string secret = base32(random_bytes(20));
  const std::string issuer = body.value("issuer", std::string(issuer_name));
  const std::string uri = "otpauth://totp/" + percent_encode(issuer) + ":" + percent_encode(who.user->email) +
                          "?secret=" + secret + "&issuer=" + percent_encode(issuer);
  const auto svg = qr_svg(uri);
  // A QR drawing failure returns 500 before the factor is stored.
  if (!svg) return auth_fail(500, "unexpected_failure", "Could not draw the QR code.");
  const std::string now = iso_time(call.now_ms);
  // The factor starts unverified with last_used_step -1, so the first verification accepts any
  // matching step.
  Factor factor{random_uuid(), name, secret, false, now, now, -1};
  who.user->factors.push_back(factor);
  return ok({{"id", factor.id},
             {"type", "totp"},
             {"friendly_name", factor.friendly_name},
             {"totp", {{"qr_code", *svg}, {"secret", secret}, {"uri", uri}}}});
}

Reply unenroll(Call &call, Signed who, const std::string &factor_id) {
  Factor *factor = factor_of(*who.user, factor_id);
  if (!factor) return auth_fail(404, "mfa_factor_not_found", "Factor not found");
  // A verified factor can be removed only from an aal2 session; an unverified one needs nothing
  // more.
  if (factor->verified && who.session->aal != "aal2") {
    return auth_fail(403, "insufficient_aal", "AAL2 required to unenroll verified factor");
  }
  std::erase_if(who.user->factors, [&](const Factor &f) { return f.id == factor_id; });
  // Outstanding challenges for the removed factor are dropped with it.
  std::erase_if(call.world.identity.challenges, [&](const Challenge &c) { return c.factor_id == factor_id; });
  return ok({{"id", factor_id}});
}

Reply challenge(Call &call, Signed who, const std::string &factor_id) {
  if (!factor_of(*who.user, factor_id)) return auth_fail(404, "mfa_factor_not_found", "Factor not found");
  // A challenge lives five minutes. Several can be open at once, and expires_at is reported in
  // seconds.
  Challenge c{random_uuid(), factor_id, call.now_ms + challenge_lifetime_ms};
  call.world.identity.challenges.push_back(c);
  return ok({{"id", c.id}, {"type", "totp"}, {"expires_at", c.expires_ms / 1000}});
}

Reply verify_factor(Call &call, Signed who, const std::string &factor_id, const nlohmann::json &body) {
  Factor *factor = factor_of(*who.user, factor_id);
  if (!factor) return auth_fail(404, "mfa_factor_not_found", "Factor not found");
  // The failure limit is per user, not per factor, so wrong codes on different factors add up.
  const std::string key = "factor:" + who.user->id;
  if (auto limited = too_many_tries(call, key)) return *limited;

  auto &challenges = call.world.identity.challenges;
  const std::string challenge_id = body.value("challenge_id", "");
  const auto it = std::find_if(challenges.begin(), challenges.end(),
                               [&](const Challenge &c) { return c.id == challenge_id && c.factor_id == factor_id; });
  if (it == challenges.end()) return auth_fail(404, "mfa_challenge_not_found", "Challenge not found");
  // An expired challenge is removed, so retrying it gives challenge_not_found.
  if (it->expires_ms <= call.now_ms) {
    challenges.erase(it);
    return auth_fail(422, "mfa_challenge_expired", "MFA challenge has expired, verify against another challenge");
  }
  const auto secret = from_base32(factor->secret);
  const auto step = secret ? matching_step(*secret, body.value("code", ""), call.now_ms / 1000) : std::nullopt;
  // The matched step must be later than the last one used, so a code accepted once is refused if
  // sent again. A secret that fails to decode also ends here. Failures keep the challenge open.
  if (!step || *step <= factor->last_used_step) {
    call.world.identity.attempts.note(key, call.now_ms);
    return auth_fail(422, "mfa_verification_failed", "Invalid TOTP code entered");
  }
  challenges.erase(it);
  factor->last_used_step = *step;
  factor->verified = true;
  factor->updated_at = iso_time(call.now_ms);
  // Success raises the session to aal2, records totp in amr and rotates the refresh token before
  // returning the new tokens.
  who.session->aal = "aal2";
  who.session->amr.push_back({{"method", "totp"}, {"timestamp", call.now_ms / 1000}});
  rotate_refresh_token(*who.session, call.now_ms);
  return ok(session_json(*who.session, *who.user, call.tokens()));
}

Reply log_out(Call &call, Signed who, std::string_view scope) {
  // The ids are copied first because who.session points into the vector being erased from.
  const std::string user_id = who.user->id;
  const std::string session_id = who.session->id;
  std::erase_if(call.world.identity.sessions, [&](const Session &s) {
    if (s.user_id != user_id) return false;
    // "local" removes only this session, and "others" removes the user's other sessions. Any other
    // scope, including the default "global", removes every session of the user.
    if (scope == "local") return s.id == session_id;
    if (scope == "others") return s.id != session_id;
    return true;
  });
  return Reply{204, nullptr, {}};
}

// Provider sign-in is off here: the browser goes back to the console with the error, but only to
// an address of the console, so this never redirects elsewhere.
Reply authorize(const Service &service, const httplib::Request &request) {
  const std::string back = request.get_param_value("redirect_to");
  if (!is_console_address(service, back))
    return auth_fail(400, "validation_failed", "redirect_to is not an address of the console");
  // Chooses "?" or "&" depending on whether redirect_to already carries a query string.
  const std::string separator = back.find('?') == std::string::npos ? "?" : "&";
  return redirect(303, back + separator + "error=invalid_request&error_code=provider_disabled&error_description=" +
                           percent_encode("Google sign-in is not switched on here"));
}

using BodyHandler = std::function<Reply(Call &, const httplib::Request &, const nlohmann::json &)>;
using SignedHandler = std::function<Reply(Call &, const httplib::Request &, Signed, const nlohmann::json &)>;

// The API key check and body parsing happen outside the world lock. json_object_body gets
// !body_required, and every route here passes true. The handler keeps a reference to service, so
// service must outlive the router.
Router::Handler public_endpoint(Service &service, bool body_required, BodyHandler handler) {
  return [&service, body_required, handler](const httplib::Request &request) {
    if (!has_api_key(service, request)) return auth_fail(401, "no_api_key", "No API key found in request");
    auto body = json_object_body(request.body, !body_required);
    if (const auto *problem = std::get_if<BodyProblem>(&body)) return from_problem(*problem);
    return with_world(service, [&](Call &call) { return handler(call, request, std::get<nlohmann::json>(body)); });
  };
}

Router::Handler signed_endpoint(Service &service, SignedHandler handler) {
  return [&service, handler](const httplib::Request &request) {
    if (!has_api_key(service, request)) return auth_fail(401, "no_api_key", "No API key found in request");
    // Body parsing gets true, the same argument public_endpoint passes when body_required is
    // false.
    auto body = json_object_body(request.body, true);
    if (const auto *problem = std::get_if<BodyProblem>(&body)) return from_problem(*problem);
    return with_world(service, [&](Call &call) {
      // The token is resolved inside the lock, so the session and user pointers stay valid for the
      // handler's whole run.
      auto who = signed_in(call, request);
      if (auto *refused = std::get_if<Reply>(&who)) return *refused;
      return handler(call, request, std::get<Signed>(who), std::get<nlohmann::json>(body));
    });
  };
}

} // namespace

void add_identity_routes(Router &router, Service &service) {
  router.get("/auth/v1/settings", [&service](const httplib::Request &request) {
    // Settings need the API key but run without the world lock.
    if (!has_api_key(service, request)) return auth_fail(401, "no_api_key", "No API key found in request");
    return ok({{"external", {{"google", service.hooks.google_offered()}, {"email", true}, {"phone", false}}},
               {"disable_signup", false},
               {"mailer_autoconfirm", false},
               {"phone_autoconfirm", false},
               {"sms_provider", ""},
               {"saml_enabled", false}});
  });
  router.get("/auth/v1/authorize", [&service](const httplib::Request &request) { return authorize(service, request); });
  router.post("/auth/v1/signup",
              public_endpoint(service, true, [](Call &c, const auto &r, const auto &b) { return sign_up(c, r, b); }));
  // This GET route has no API key check and goes straight to the lock.
  router.get("/auth/v1/verify", [&service](const httplib::Request &request) {
    return with_world(service, [&](Call &call) { return verify_link(call, request); });
  });
  router.post("/auth/v1/verify",
              public_endpoint(service, true, [](Call &c, const auto &, const auto &b) { return verify(c, b); }));
  router.post("/auth/v1/recover",
              public_endpoint(service, true, [](Call &c, const auto &r, const auto &b) { return recover(c, r, b); }));
  router.post("/auth/v1/token",
              public_endpoint(service, true, [](Call &c, const auto &r, const auto &b) { return token(c, r, b); }));
  router.get("/auth/v1/user", signed_endpoint(service, [](Call &, const auto &, Signed who, const auto &) {
               return ok(user_json(*who.user));
             }));
  router.put("/auth/v1/user", signed_endpoint(service, [](Call &c, const auto &, Signed who, const auto &b) {
               return update_user(c, who, b);
             }));
  router.post("/auth/v1/factors", signed_endpoint(service, [](Call &c, const auto &, Signed who, const auto &b) {
                return enroll(c, who, b);
              }));
  router.del(R"(/auth/v1/factors/([^/]+))",
             signed_endpoint(service, [](Call &c, const auto &r, Signed who, const auto &) {
               // matches[1] is the factor id captured by the route pattern.
               return unenroll(c, who, r.matches[1]);
             }));
  router.post(R"(/auth/v1/factors/([^/]+)/challenge)",
              signed_endpoint(service, [](Call &c, const auto &r, Signed who, const auto &) {
                return challenge(c, who, r.matches[1]);
              }));
  router.post(R"(/auth/v1/factors/([^/]+)/verify)",
              signed_endpoint(service, [](Call &c, const auto &r, Signed who, const auto &b) {
                return verify_factor(c, who, r.matches[1], b);
              }));
  router.post("/auth/v1/logout", signed_endpoint(service, [](Call &c, const auto &r, Signed who, const auto &) {
                const std::string scope = r.get_param_value("scope");
                // An absent scope means "global", which logs out every session of the user.
                return log_out(c, who, scope.empty() ? "global" : scope);
              }));
}

} // namespace orvik::dev
