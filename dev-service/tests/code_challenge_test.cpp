/*
 * Tests verifier_matches and is_known_challenge_method against the code challenge standard's
 * worked example and a table of plain-method cases.
 */
#include "code_challenge.h"

#include <gtest/gtest.h>

#include <string>

namespace orvik::dev {
namespace {

// RFC 7636, appendix B.
constexpr std::string_view rfc_verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
constexpr std::string_view rfc_challenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

TEST(CodeChallenge, ChecksS256AndPlainInAnyCase) {
  // 112 characters is inside the allowed verifier length, unlike the five-character "short" case,
  // which fails even though both sides are equal.
  const std::string hex_verifier(112, 'a');
  const struct {
    std::string_view verifier;
    std::string_view challenge;
    std::string_view method;
    bool matches;
  } cases[] = {
      {rfc_verifier, rfc_challenge, "s256", true},
      {rfc_verifier, rfc_challenge, "S256", true},
      {rfc_verifier, rfc_verifier, "s256", false},
      {rfc_verifier, rfc_challenge, "plain", false},
      {hex_verifier, hex_verifier, "plain", true},
      {hex_verifier, hex_verifier, "PLAIN", true},
      {hex_verifier, std::string_view(hex_verifier).substr(1), "plain", false},
      {rfc_verifier, rfc_challenge, "md5", false},
      {"short", "short", "plain", false},
  };
  // Method names match regardless of case. A verifier compared with itself under s256, or an S256
  // pair checked under plain, does not match.
  for (const auto &c : cases) {
    EXPECT_EQ(verifier_matches(c.verifier, c.challenge, c.method), c.matches) << c.verifier << " " << c.method;
  }
}

TEST(CodeChallenge, KnowsItsTwoMethods) {
  EXPECT_TRUE(is_known_challenge_method("s256"));
  EXPECT_TRUE(is_known_challenge_method("plain"));
  EXPECT_FALSE(is_known_challenge_method("sha1"));
  EXPECT_FALSE(is_known_challenge_method(""));
}

} // namespace
} // namespace orvik::dev
