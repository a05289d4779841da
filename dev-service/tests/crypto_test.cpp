/*
 * Checks the crypto helpers against published test vectors, RFC 4648 encodings in both directions,
 * the shape of version-4 UUIDs and exact byte comparison.
 */
#include "crypto.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

TEST(Crypto, DigestsMatchPublishedVectors) {
  EXPECT_EQ(hex(sha256(bytes_of("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // RFC 4231, test case 2.
  EXPECT_EQ(hex(hmac_sha256(bytes_of("Jefe"), bytes_of("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // RFC 2202, test case 2.
  EXPECT_EQ(hex(hmac_sha1(bytes_of("Jefe"), bytes_of("what do ya want for nothing?"))),
            "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  // RFC 7914, section 11.
  EXPECT_EQ(hex(pbkdf2_sha256("passwd", bytes_of("salt"), 1, 16)), "554dd37fe6a9693b2cee02541a3cf978");
}

// The encoders emit no padding, and each row must also decode back to its plain bytes.
TEST(Crypto, TextEncodingsRoundTripAndMatchRfc4648) {
  const struct {
    const char *plain;
    const char *b64url;
    const char *b32;
  } cases[] = {
      {"", "", ""},
      {"f", "Zg", "MY"},
      {"fo", "Zm8", "MZXQ"},
      {"foobar", "Zm9vYmFy", "MZXW6YTBOI"},
      {"\xfb\xff", "-_8", "7P7Q"},
  };
  for (const auto &[plain, b64url, b32] : cases) {
    EXPECT_EQ(base64url(bytes_of(plain)), b64url);
    EXPECT_EQ(base32(bytes_of(plain)), b32);
    EXPECT_EQ(from_base64url(b64url), bytes_of(plain));
    EXPECT_EQ(from_base32(b32), bytes_of(plain));
  }
  // The base32 decoder accepts lower case and trailing padding. Input outside each alphabet, such
  // as + for base64url or 1 for base32, is refused, and so is hex of odd length.
  EXPECT_EQ(from_base32("mzxw6ytboi======"), bytes_of("foobar"));
  EXPECT_FALSE(from_base64url("a+b"));
  EXPECT_FALSE(from_base32("M1"));
  EXPECT_EQ(from_hex("00ff"), (Bytes{0x00, 0xff}));
  EXPECT_FALSE(from_hex("0"));
}

TEST(Crypto, UuidsHaveTheVersion4Form) {
  const std::string id = random_uuid();
  ASSERT_EQ(id.size(), 36u);
  // Index 14 holds the version digit and index 19 the variant digit, which must be 8, 9, a or b.
  EXPECT_EQ(id[14], '4');
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
  EXPECT_NE(random_uuid(), id);
}

TEST(Crypto, ComparesBytesExactly) {
  // A difference in length counts as a mismatch.
  EXPECT_TRUE(same_bytes("abc", "abc"));
  EXPECT_FALSE(same_bytes("abc", "abd"));
  EXPECT_FALSE(same_bytes("abc", "abcd"));
}

} // namespace
} // namespace orvik::dev
