/*
 * Issues and checks HS256 tokens of the form header.claims.signature, each part base64url text.
 * check_token verifies the signature over everything before the last dot before it decodes any
 * part. It then requires the HS256 header and an integer exp later than now.
 */
#include "signed_token.h"

#include "crypto.h"

namespace orvik::dev {

namespace {

std::string signature(std::string_view signed_part, std::string_view key) {
  return base64url(hmac_sha256(bytes_of(key), bytes_of(signed_part)));
}

std::optional<nlohmann::json> decode_part(std::string_view part) {
  const auto bytes = from_base64url(part);
  if (!bytes) return std::nullopt;
  auto parsed = nlohmann::json::parse(text_of(*bytes), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

} // namespace

std::string sign_token(const nlohmann::json &claims, std::string_view key) {
  const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const std::string signed_part = base64url(bytes_of(header.dump())) + "." + base64url(bytes_of(claims.dump()));
  return signed_part + "." + signature(signed_part, key);
}

std::variant<nlohmann::json, TokenRejected> check_token(std::string_view token, std::string_view key,
                                                        std::int64_t now) {
  // For "a.b.c", first is 1 and last is 3, so the signed part is "a.b", the claims are "b" and the
  // signature is "c". A token with one dot or none is refused.
  const auto first = token.find('.');
  const auto last = token.rfind('.');
  if (first == std::string_view::npos || first == last) return TokenRejected{"not a signed token"};
  const std::string_view signed_part = token.substr(0, last);
  if (!same_bytes(signature(signed_part, key), token.substr(last + 1))) return TokenRejected{"bad signature"};

  const auto header = decode_part(token.substr(0, first));
  if (!header || header->value("alg", "") != "HS256") return TokenRejected{"unexpected algorithm"};
  auto claims = decode_part(token.substr(first + 1, last - first - 1));
  if (!claims) return TokenRejected{"unreadable claims"};
  const auto exp = claims->find("exp");
  // An exp equal to now already counts as expired; now must be in the same unit as exp.
  if (exp == claims->end() || !exp->is_number_integer() || exp->get<std::int64_t>() <= now) {
    return TokenRejected{"expired"};
  }
  return *std::move(claims);
}

} // namespace orvik::dev
