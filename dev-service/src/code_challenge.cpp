/*
 * Checks PKCE code verifiers against stored challenges, with method names compared in any case.
 * The plain method compares the verifier with the challenge directly; s256 compares the base64url
 * form of the verifier's SHA-256. Unknown methods never match.
 */
#include "code_challenge.h"

#include "crypto.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orvik::dev {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

} // namespace

bool is_known_challenge_method(std::string_view method) {
  const std::string m = lower(method);
  return m == "s256" || m == "plain";
}

bool verifier_matches(std::string_view verifier, std::string_view challenge, std::string_view method) {
  // RFC 7636: verifiers are 43 to 128 characters.
  if (verifier.size() < 43 || verifier.size() > 128) return false;
  const std::string m = lower(method);
  if (m == "plain") return same_bytes(verifier, challenge);
  if (m == "s256") return same_bytes(base64url(sha256(bytes_of(verifier))), challenge);
  return false;
}

} // namespace orvik::dev
