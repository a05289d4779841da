#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvik::dev {

// Authenticator-app codes (RFC 6238): HMAC-SHA1, 30-second steps, 6 digits unless told otherwise.
inline constexpr std::int64_t code_step_seconds = 30;

std::string one_time_code(std::span<const std::uint8_t> secret, std::int64_t unix_seconds, int digits = 6);

// The time step whose code this is, allowing one step of clock drift either way.
std::optional<std::int64_t> matching_step(std::span<const std::uint8_t> secret, std::string_view code,
                                          std::int64_t unix_seconds);

} // namespace orvik::dev
