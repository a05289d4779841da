/*
 * Wraps OpenSSL digests, HMAC, PBKDF2 and the random generator behind byte-vector helpers, and
 * converts bytes to and from hex, unpadded base64url and base32 text. All three text forms share
 * one encoder and one decoder, parameterised by alphabet and bits per symbol. Decoding gives
 * nothing when a character is outside the alphabet. random_uuid builds on random_bytes and hex.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace orvik::dev {

namespace {

constexpr std::string_view hex_digits = "0123456789abcdef";
constexpr std::string_view base64url_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view base32_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

Bytes hmac(const EVP_MD *digest, std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
  // The buffer is sized for the largest digest and then shrunk to the length HMAC reports, which
  // is 20 bytes for SHA-1 and 32 for SHA-256.
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  HMAC(digest, key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &length);
  out.resize(length);
  return out;
}

// Decodes a text written in an alphabet of 2^bits symbols, most significant bits first.
std::optional<Bytes> decode_bits(std::string_view text, std::string_view alphabet, int bits) {
  Bytes out;
  std::uint32_t buffer = 0;
  int held = 0;
  for (const char c : text) {
    const auto value = alphabet.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    // Only the low held bits matter. Older bits shifting out of the 32-bit buffer are never read
    // again.
    buffer = (buffer << bits) | static_cast<std::uint32_t>(value);
    held += bits;
    // For example, "QQ" in base64url gives 16 and 16. After the second symbol the buffer is 1040
    // and held is 12, so one byte (1040 >> 4) & 0xff = 65 is emitted. The trailing 4 bits are
    // dropped.
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<std::uint8_t>((buffer >> held) & 0xff));
    }
  }
  return out;
}

std::string encode_bits(std::span<const std::uint8_t> bytes, std::string_view alphabet, int bits) {
  std::string out;
  std::uint32_t buffer = 0;
  int held = 0;
  const std::uint32_t mask = (1u << bits) - 1;
  for (const auto byte : bytes) {
    // Each byte is appended below the bits still waiting, and whole symbols are taken off from the
    // top.
    buffer = (buffer << 8) | byte;
    held += 8;
    while (held >= bits) {
      held -= bits;
      out += alphabet[(buffer >> held) & mask];
    }
  }
  // The leftover bits are zero-filled on the right. For one byte 65 in base64url: 'Q' (16) is
  // emitted, then (65 << 4) & 63 = 16 gives a second 'Q'. This is the same text that decode_bits
  // turns back into 65.
  if (held > 0) out += alphabet[(buffer << (bits - held)) & mask];
  return out;
}

} // namespace

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string text_of(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes sha256(std::span<const std::uint8_t> data) {
  // SHA-256 output is always 32 bytes, so the buffer is sized up front.
  Bytes out(32);
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr);
  return out;
}

Bytes hmac_sha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
  return hmac(EVP_sha1(), key, data);
}

Bytes hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
  return hmac(EVP_sha256(), key, data);
}

Bytes pbkdf2_sha256(std::string_view password, std::span<const std::uint8_t> salt, int iterations, std::size_t length) {
  // The derived key is exactly `length` bytes.
  Bytes out(length);
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                    iterations, EVP_sha256(), static_cast<int>(length), out.data());
  return out;
}

Bytes random_bytes(std::size_t count) {
  Bytes out(count);
  // Without randomness no secret this program makes can be trusted; there is nothing sensible to fall back to.
  if (RAND_bytes(out.data(), static_cast<int>(count)) != 1) throw std::runtime_error("no random bytes available");
  return out;
}

std::string hex(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const auto byte : bytes) {
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 0xf];
  }
  return out;
}

std::optional<Bytes> from_hex(std::string_view text) {
  // An odd length is rejected because decode_bits would silently drop a half byte. Only lowercase
  // digits match hex_digits, so uppercase hex gives nothing.
  if (text.size() % 2 != 0) return std::nullopt;
  return decode_bits(text, hex_digits, 4);
}

std::string base64url(std::span<const std::uint8_t> bytes) { return encode_bits(bytes, base64url_alphabet, 6); }

std::optional<Bytes> from_base64url(std::string_view text) { return decode_bits(text, base64url_alphabet, 6); }

std::string base32(std::span<const std::uint8_t> bytes) { return encode_bits(bytes, base32_alphabet, 5); }

std::optional<Bytes> from_base32(std::string_view text) {
  std::string upper;
  for (const char c : text) {
    // Padding and spaces are skipped wherever they appear, and lowercase letters are folded to
    // uppercase, so grouped or padded user input still decodes.
    if (c == '=' || c == ' ') continue;
    upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return decode_bits(upper, base32_alphabet, 5);
}

bool same_bytes(std::string_view a, std::string_view b) {
  // Unequal lengths return early, so only the length can show through timing.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string random_uuid() {
  Bytes b = random_bytes(16);
  // These bits set the version nibble to 4 in byte 6 and the top two bits of byte 8 to binary 10,
  // as the version 4 form requires.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);
  const std::string h = hex(b);
  // The 32 hex characters are split 8-4-4-4-12.
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

} // namespace orvik::dev
