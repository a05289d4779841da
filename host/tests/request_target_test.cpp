/*
 * Checks that request_target pulls the target out of a raw request line. It returns the word after
 * an exact, uppercase GET, read from the first line only, with any run of blanks as a separator.
 * Invalid UTF-8 bytes in the target are replaced.
 */
#include "request_target.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

TEST(RequestTarget, TakesTheSecondWordOfAGetRequestLine) {
  const struct {
    std::string text;
    std::optional<std::string> target;
  } cases[] = {
      {"GET /?code=abc&state=xyz HTTP/1.1\r\nHost: 127.0.0.1:47801\r\n\r\n", "/?code=abc&state=xyz"},
      {"GET /favicon.ico HTTP/1.1\r\n", "/favicon.ico"},
      {"GET /only", "/only"},
      {"GET \t  /spaced\t\tHTTP/1.1", "/spaced"},
      {"  GET /leading", "/leading"},
      {"GET\xC2\xA0/after-no-break-space", "/after-no-break-space"},
      {"GET\xE3\x80\x80/x\xE2\x80\xA8tail", "/x"},
      {"GET /caf\xC3\xA9 HTTP/1.1", "/caf\xC3\xA9"},
      {"GET /bad\xFF byte", "/bad\xEF\xBF\xBD"}, // invalid UTF-8 becomes U+FFFD
      {"GET\r\n/next-line", std::nullopt},       // only the first line counts
      {"GET", std::nullopt},
      {"GET \r\n", std::nullopt},
      {"get /lower HTTP/1.1", std::nullopt},
      {"POST /?code=abc HTTP/1.1", std::nullopt},
      {"GETX /x", std::nullopt},
      {"", std::nullopt},
  };
  // A case whose target is std::nullopt expects no target at all, not an empty string. Printing
  // the input labels any failing case.
  for (const auto &[text, target] : cases) {
    EXPECT_EQ(request_target(text), target) << text;
  }
}

} // namespace
} // namespace orvik
