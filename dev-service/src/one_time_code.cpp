/*
 * Computes authenticator codes for a time step and finds which step, within one either side of
 * now, a submitted six-digit code belongs to. The returned step can be compared with a factor's
 * last_used_step.
 */
#include "one_time_code.h"

#include "crypto.h"

#include <array>

namespace orvik::dev {

namespace {

std::string code_for_step(std::span<const std::uint8_t> secret, std::int64_t step, int digits) {
  std::array<std::uint8_t, 8> counter{};
  // Writes the step as a big-endian 8-byte counter: step 1 becomes seven zero bytes then 01.
  for (int i = 7; i >= 0; --i) {
    counter[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(step & 0xff);
    step >>= 8;
  }
  const Bytes mac = hmac_sha1(secret, counter);
  // The low four bits of the last byte choose where four bytes are read; the furthest read is byte
  // 18, inside SHA-1's 20.
  const std::size_t offset = mac.back() & 0x0f;
  // The top bit is masked off so the value fits in 31 bits.
  const std::uint32_t binary = (static_cast<std::uint32_t>(mac[offset] & 0x7f) << 24) |
                               (static_cast<std::uint32_t>(mac[offset + 1]) << 16) |
                               (static_cast<std::uint32_t>(mac[offset + 2]) << 8) | mac[offset + 3];
  std::uint32_t modulus = 1;
  for (int i = 0; i < digits; ++i)
    modulus *= 10;
  std::string code = std::to_string(binary % modulus);
  // Left-pads with zeros: 1234 at six digits becomes "001234".
  return std::string(static_cast<std::size_t>(digits) - code.size(), '0') + code;
}

} // namespace

std::string one_time_code(std::span<const std::uint8_t> secret, std::int64_t unix_seconds, int digits) {
  return code_for_step(secret, unix_seconds / code_step_seconds, digits);
}

std::optional<std::int64_t> matching_step(std::span<const std::uint8_t> secret, std::string_view code,
                                          std::int64_t unix_seconds) {
  // Only six-digit codes are checked, whatever digits one_time_code was asked for.
  if (code.size() != 6) return std::nullopt;
  const std::int64_t now_step = unix_seconds / code_step_seconds;
  // The current step is tried first, then the previous, then the next: 95 seconds gives step 3 and
  // tries 3, 2, 4.
  for (const std::int64_t step : {now_step, now_step - 1, now_step + 1}) {
    if (same_bytes(code_for_step(secret, step, 6), code)) return step;
  }
  return std::nullopt;
}

} // namespace orvik::dev
