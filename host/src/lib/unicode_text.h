#pragma once

#include <string>
#include <string_view>

namespace orvik {

// White space in the Unicode sense (the White_Space property).
bool is_unicode_space(char32_t c);

// Decodes UTF-8 into code points; every invalid sequence becomes U+FFFD.
std::u32string decode_utf8(std::string_view bytes);

std::string encode_utf8(std::u32string_view text);

// The bytes as valid UTF-8, invalid sequences replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

} // namespace orvik
