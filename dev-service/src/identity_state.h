#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvik::dev {

struct Factor {
  std::string id;
  std::string friendly_name;
  std::string secret; // base32, as the authenticator app shows it
  bool verified = false;
  std::string created_at;
  std::string updated_at;
  std::int64_t last_used_step = -1; // a code is good once
};

struct IdentityUser {
  std::string id;
  std::string email;
  std::string password_hash; // PBKDF2 stored form
  std::string created_at;
  std::string email_confirmed_at; // empty until the sign-up code is entered
  std::string last_sign_in_at;
  std::vector<Factor> factors;
};

struct Session {
  std::string id;
  std::string user_id;
  std::string aal = "aal1";
  nlohmann::json amr = nlohmann::json::array(); // [{method, timestamp}]
  std::string refresh_token;
  // The token this one replaced, still honoured briefly: the identity client does not lock across tabs.
  std::string previous_refresh_token;
  std::int64_t rotated_at_ms = 0;
};

struct EmailCode {
  std::string email;
  std::string type;
  std::string code_hash; // SHA-256 of the address and the code
  std::int64_t sent_ms = 0;
  bool used = false;
  // Set when the client asked for the PKCE flow: the e-mailed link then ends in an authorisation code.
  std::string code_challenge;
  std::string code_challenge_method;
  std::string redirect_to;
};

// An authorisation code waiting to be exchanged with its verifier.
struct FlowState {
  std::string auth_code;
  std::string user_id;
  std::string code_challenge;
  std::string code_challenge_method;
  std::string via; // "signup" or "recovery": how the person proved the address
  std::int64_t created_ms = 0;
};

struct Challenge {
  std::string id;
  std::string factor_id;
  std::int64_t expires_ms = 0;
};

// Failed attempts per key ("verify:<email>") for the rate limits.
struct Attempts {
  std::map<std::string, std::deque<std::int64_t>> by_key;

  std::size_t recent(const std::string &key, std::int64_t now_ms, std::int64_t window_ms);
  void note(const std::string &key, std::int64_t now_ms) { by_key[key].push_back(now_ms); }
};

struct IdentityState {
  std::vector<IdentityUser> users;
  std::vector<Session> sessions;
  std::vector<EmailCode> codes;
  std::vector<Challenge> challenges;
  std::vector<FlowState> flows;
  Attempts attempts;

  IdentityUser *user_by_id(const std::string &id);
  IdentityUser *user_by_email(const std::string &email);
  Session *session_by_id(const std::string &id);
};

} // namespace orvik::dev
