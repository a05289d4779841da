#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace orvik::dev {

// The service's one source of time. Tests and the test hook may stop it at a chosen moment.
class Clock {
public:
  std::int64_t now_ms() const;
  std::int64_t now_seconds() const { return now_ms() / 1000; }
  // ISO 8601 in UTC with milliseconds, as the service writes every time.
  std::string now_iso() const;

  void set_ms(std::optional<std::int64_t> unix_ms);

private:
  static constexpr std::int64_t real_time = -1;
  std::atomic<std::int64_t> fixed_ms_{real_time};
};

std::string iso_time(std::int64_t unix_ms);
// Milliseconds since the epoch of an ISO 8601 UTC time ("2026-03-02T09:14:00Z", optional fraction), if well formed.
std::optional<std::int64_t> parse_iso_time(std::string_view text);

} // namespace orvik::dev
