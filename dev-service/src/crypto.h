#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::dev {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text);
std::string text_of(std::span<const std::uint8_t> bytes);

Bytes sha256(std::span<const std::uint8_t> data);
Bytes hmac_sha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
Bytes hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
Bytes pbkdf2_sha256(std::string_view password, std::span<const std::uint8_t> salt, int iterations, std::size_t length);

// Cryptographically strong random bytes.
Bytes random_bytes(std::size_t count);

std::string hex(std::span<const std::uint8_t> bytes);
std::optional<Bytes> from_hex(std::string_view text);
std::string base64url(std::span<const std::uint8_t> bytes); // unpadded
std::optional<Bytes> from_base64url(std::string_view text);
std::string base32(std::span<const std::uint8_t> bytes); // RFC 4648, unpadded
std::optional<Bytes> from_base32(std::string_view text);

// Compares without leaking where the first difference lies.
bool same_bytes(std::string_view a, std::string_view b);

// A random identifier in the UUID version 4 text form.
std::string random_uuid();

} // namespace orvik::dev
