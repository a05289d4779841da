/*
 * Stores passwords as PBKDF2-SHA256 with a 16-byte random salt and a 32-byte hash. A password is
 * checked by deriving it again from the stored salt and iteration count.
 */
#include "password_hash.h"

#include "crypto.h"

#include <charconv>
#include <vector>

namespace orvik::dev {

namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr std::size_t hash_length = 32;

// Empty pieces are kept: "a$$b" gives "a", "", "b", and an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

} // namespace

std::string hash_password(std::string_view password, int iterations) {
  const Bytes salt = random_bytes(16);
  return std::string(scheme) + "$" + std::to_string(iterations) + "$" + base64url(salt) + "$" +
         base64url(pbkdf2_sha256(password, salt, iterations, hash_length));
}

bool password_matches(std::string_view stored, std::string_view password) {
  const auto parts = split(stored, '$');
  // A wrong piece count or scheme counts as no match rather than an error.
  if (parts.size() != 4 || parts[0] != scheme) return false;
  int iterations = 0;
  const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  // The count must be all digits and at least 1, so "12x" and "0" are refused.
  if (error != std::errc{} || end != parts[1].data() + parts[1].size() || iterations < 1) return false;
  const auto salt = from_base64url(parts[2]);
  if (!salt) return false;
  const std::string computed = base64url(pbkdf2_sha256(password, *salt, iterations, hash_length));
  // Compares the encoded text, since base64url gives the same encoding the stored hash was written
  // in.
  return same_bytes(computed, parts[3]);
}

} // namespace orvik::dev
