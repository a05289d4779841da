/*
 * Checks the time-based one-time code against known SHA-1 values at eight and six digits, the
 * drift window of matching_step, and the refusal of malformed codes. The secret is the twenty
 * ASCII digits those values are defined for.
 */
#include "one_time_code.h"

#include "crypto.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

const Bytes rfc_secret = bytes_of("12345678901234567890");

TEST(OneTimeCode, MatchesTheSha1VectorsOfRfc6238) {
  const struct {
    std::int64_t time;
    const char *code;
  } vectors[] = {
      {59, "94287082"},         {1111111109, "07081804"}, {1111111111, "14050471"},
      {1234567890, "89005924"}, {2000000000, "69279037"}, {20000000000, "65353130"},
  };
  for (const auto &[time, code] : vectors) {
    EXPECT_EQ(one_time_code(rfc_secret, time, 8), code) << time;
    // The default length is six digits, which is the eight-digit code without its first two
    // digits: 94287082 gives 287082.
    EXPECT_EQ(one_time_code(rfc_secret, time), std::string(code).substr(2)) << time;
  }
}

TEST(OneTimeCode, AcceptsOneStepOfDriftEitherWayAndNoMore) {
  const std::int64_t now = 1111111111;
  // Codes made 30 seconds off must match the neighbouring step, and codes 60 seconds off must
  // match no step.
  const std::int64_t step = now / code_step_seconds;
  const struct {
    std::int64_t code_time;
    std::optional<std::int64_t> step;
  } cases[] = {
      {now, step}, {now - 30, step - 1}, {now + 30, step + 1}, {now - 60, std::nullopt}, {now + 60, std::nullopt},
  };
  for (const auto &[code_time, expected] : cases) {
    EXPECT_EQ(matching_step(rfc_secret, one_time_code(rfc_secret, code_time), now), expected) << code_time;
  }
}

TEST(OneTimeCode, RefusesMalformedCodes) {
  const std::int64_t now = 59;
  // At time 59 the six-digit code is 287082. These inputs are empty, of the wrong length, not
  // digits, or one digit off.
  for (const char *code : {"", "28708", "2870820", "abcdef", "287083"}) {
    EXPECT_FALSE(matching_step(rfc_secret, code, now)) << code;
  }
}

} // namespace
} // namespace orvik::dev
