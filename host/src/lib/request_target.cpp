/*
 * Extracts the target from the first line of a request, with any trailing CR removed. The line is
 * split at runs of Unicode white space.
 */
#include "request_target.h"

#include "unicode_text.h"

#include <vector>

namespace orvik {

std::optional<std::string> request_target(std::string_view request_text) {
  std::string_view line = request_text.substr(0, request_text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  std::vector<std::u32string> pieces;
  std::u32string piece;
  for (char32_t c : decode_utf8(line)) {
    if (is_unicode_space(c)) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
      // Splitting stops after two words, so "GET /?code=1 HTTP/1.1" yields "/?code=1".
      if (pieces.size() == 2) break;
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty() && pieces.size() < 2) pieces.push_back(std::move(piece));

  if (pieces.size() < 2 || pieces[0] != U"GET") return std::nullopt;
  return encode_utf8(pieces[1]);
}

} // namespace orvik
