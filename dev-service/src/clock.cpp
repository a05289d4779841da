/*
 * Gives the service's time in Unix milliseconds, either the system clock or a moment fixed through
 * set_ms, and converts between milliseconds and ISO 8601 UTC text. The fixed moment is held in one
 * atomic, so it can be set and read from different threads without a lock. The value -1 in it
 * means real time.
 */
#include "clock.h"

#include <cstdio>
#include <ctime>

namespace orvik::dev {

std::int64_t Clock::now_ms() const {
  const std::int64_t fixed = fixed_ms_.load();
  // A fixed moment of -1 cannot be set, because that value means real time.
  if (fixed != real_time) return fixed;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Clock::now_iso() const { return iso_time(now_ms()); }

void Clock::set_ms(std::optional<std::int64_t> unix_ms) { fixed_ms_.store(unix_ms.value_or(real_time)); }

std::string iso_time(std::int64_t unix_ms) {
  // Example: 1700000000123 splits into 1700000000 seconds, formatted as calendar time in UTC, and
  // 123 milliseconds.
  const std::time_t seconds = static_cast<std::time_t>(unix_ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(unix_ms % 1000));
  return text;
}

std::optional<std::int64_t> parse_iso_time(std::string_view text) {
  std::tm utc{};
  int millis = 0;
  const std::string copy(text);
  int consumed = 0;
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                  &utc.tm_min, &utc.tm_sec, &consumed) != 6) {
    return std::nullopt;
  }
  // rest is the text after the seconds; %n recorded how many characters sscanf used up.
  std::string_view rest = std::string_view(copy).substr(static_cast<std::size_t>(consumed));
  if (rest.starts_with('.')) {
    int digits = 0;
    rest.remove_prefix(1);
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      // Digits past the third are skipped, and short fractions are scaled up: ".5" gives 500 and
      // ".1234" gives 123.
      if (digits < 3) millis = millis * 10 + (rest.front() - '0');
      ++digits;
      rest.remove_prefix(1);
    }
    for (; digits < 3; ++digits)
      millis *= 10;
  }
  // Only UTC suffixes are accepted; a time with no suffix or with another offset is refused.
  if (rest != "Z" && rest != "+00:00") return std::nullopt;
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm reads the fields as UTC. tm counts years from 1900 and months from 0, hence the two
  // adjustments above.
  return static_cast<std::int64_t>(timegm(&utc)) * 1000 + millis;
}

} // namespace orvik::dev
