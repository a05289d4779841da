/*
 * Checks the stored password form: it begins with the scheme name and the iteration count, holds
 * no plain text, takes a fresh salt on each call, matches only the exact password, and is refused
 * whole when any field is damaged.
 */
#include "password_hash.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

TEST(PasswordHash, StoresNoPlainTextAndChecksOnlyTheRightPassword) {
  const std::string stored = hash_password("correct horse", 1000);
  EXPECT_EQ(stored.find("correct horse"), std::string::npos);
  EXPECT_TRUE(stored.starts_with("pbkdf2-sha256$1000$"));
  EXPECT_TRUE(password_matches(stored, "correct horse"));
  EXPECT_FALSE(password_matches(stored, "correct horsE"));
  EXPECT_FALSE(password_matches(stored, ""));
}

TEST(PasswordHash, SaltsEachHash) { EXPECT_NE(hash_password("same", 10), hash_password("same", 10)); }

TEST(PasswordHash, RefusesDamagedStoredForms) {
  const std::string stored = hash_password("pw", 10);
  // The hash part keeps the last '$' and the real hash, so each damaged form below fails only by
  // its scheme, count, salt or overall shape.
  const std::string hash_part = stored.substr(stored.rfind('$'));
  for (const std::string &damaged :
       {std::string(""), std::string("pw"), "sha1$10$abc" + hash_part, "pbkdf2-sha256$ten$abc" + hash_part,
        "pbkdf2-sha256$0$abc" + hash_part, "pbkdf2-sha256$10$a!c" + hash_part}) {
    EXPECT_FALSE(password_matches(damaged, "pw")) << damaged;
  }
}

} // namespace
} // namespace orvik::dev
