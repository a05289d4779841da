/*
 * Checks HS256 signed tokens: claims come back unchanged before expiry, and the token is three
 * unpadded base64url parts with the standard header. check_token must name the reason for each
 * rejection: a bad signature, an expired token, or text that is not a signed token.
 */
#include "signed_token.h"

#include "crypto.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

constexpr std::string_view key = "a signing key for the tests";
const nlohmann::json claims = {{"sub", "user-1"}, {"aal", "aal2"}, {"exp", 2000}};

// An accepted token gives an empty reason, so a failing assertion prints what was rejected.
std::string rejection(const std::variant<nlohmann::json, TokenRejected> &result) {
  return std::holds_alternative<TokenRejected>(result) ? std::get<TokenRejected>(result).reason : "";
}

TEST(SignedToken, RoundTripsItsClaimsBeforeExpiry) {
  // 1999 is one second before the exp of 2000.
  const auto result = check_token(sign_token(claims, key), key, 1999);
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result)) << rejection(result);
  EXPECT_EQ(std::get<nlohmann::json>(result), claims);
}

TEST(SignedToken, HasTheStandardHeaderAndThreeUnpaddedParts) {
  const std::string token = sign_token(claims, key);
  EXPECT_EQ(std::count(token.begin(), token.end(), '.'), 2);
  EXPECT_EQ(token.find('='), std::string::npos);
  const auto header = from_base64url(token.substr(0, token.find('.')));
  ASSERT_TRUE(header);
  EXPECT_EQ(nlohmann::json::parse(text_of(*header)), (nlohmann::json{{"alg", "HS256"}, {"typ", "JWT"}}));
}

TEST(SignedToken, RejectsTamperingOtherKeysExpiryAndGarbage) {
  const std::string token = sign_token(claims, key);
  const std::string other_claims = base64url(bytes_of(R"({"sub":"admin","aal":"aal2","exp":2000})"));
  const auto first = token.find('.');
  const auto last = token.rfind('.');
  // The swapped token keeps the original header and signature but carries different claims.
  const std::string swapped = token.substr(0, first + 1) + other_claims + token.substr(last);
  // A header naming alg "none" is put before the original claims and signature; it must still be
  // checked as HS256 and fail.
  const std::string unsigned_header = base64url(bytes_of(R"({"alg":"none"})")) + token.substr(first);

  const struct {
    std::string token;
    std::string_view key;
    std::int64_t now;
    const char *reason;
  } cases[] = {
      {swapped, key, 1000, "bad signature"},
      {token, "another key", 1000, "bad signature"},
      {token, key, 2000, "expired"},
      {unsigned_header, key, 1000, "bad signature"},
      {"not-a-token", key, 1000, "not a signed token"},
      {"", key, 1000, "not a signed token"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(rejection(check_token(c.token, c.key, c.now)), c.reason) << c.token;
}

TEST(SignedToken, RejectsATokenWithoutExpiry) {
  // A token with no exp is treated as expired even at time 0.
  EXPECT_EQ(rejection(check_token(sign_token({{"sub", "x"}}, key), key, 0)), "expired");
}

} // namespace
} // namespace orvik::dev
