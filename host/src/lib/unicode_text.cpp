/*
 * Converts between UTF-8 bytes and code points, replacing every malformed sequence with U+FFFD,
 * and classifies Unicode white space.
 */
#include "unicode_text.h"

namespace orvik {

bool is_unicode_space(char32_t c) {
  switch (c) {
  case 0x09:
  case 0x0A:
  case 0x0B:
  case 0x0C:
  case 0x0D:
  case 0x20:
  case 0x85:
  case 0xA0:
  case 0x1680:
  case 0x2028:
  case 0x2029:
  case 0x202F:
  case 0x205F:
  case 0x3000:
    return true;
  default:
    // This range covers U+2000 through U+200A, the fixed-width spaces.
    return c >= 0x2000 && c <= 0x200A;
  }
}

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

std::u32string decode_utf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it becomes
      // U+FFFD.
      length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
      // Stray continuation bytes and leads F8 to FF each become one replacement.
      out.push_back(replacement);
      ++i;
      continue;
    }
    std::size_t taken = 1;
    // A sequence cut short is replaced once, and the byte that broke it is read again: E2 82 41
    // gives U+FFFD then 'A'.
    while (taken < length && i + taken < bytes.size() &&
           is_continuation(static_cast<unsigned char>(bytes[i + taken]))) {
      code = (code << 6) | (static_cast<unsigned char>(bytes[i + taken]) & 0x3F);
      ++taken;
    }
    const bool whole = taken == length;
    // Surrogates and values above 0x10FFFF are refused, so F4 90 80 80, which decodes to 0x110000,
    // becomes U+FFFD.
    const bool valid = whole && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    out.push_back(valid ? code : replacement);
    i += taken;
  }
  return out;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A decode and re-encode round trip leaves only well-formed UTF-8.
std::string valid_utf8(std::string_view bytes) { return encode_utf8(decode_utf8(bytes)); }

} // namespace orvik
