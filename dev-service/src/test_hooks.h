#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::dev {

// What the next request to one path should suffer, armed by an end-to-end test.
struct NextRequest {
  int delay_ms = 0;
  std::optional<int> fail_status;
};

class TestHooks {
public:
  void arm(std::string path, NextRequest next);
  // The armed behaviour for this path, once.
  std::optional<NextRequest> take(std::string_view path);
  // Whether the identity settings report Google as offered (it never works here).
  void offer_google(bool offered);
  bool google_offered();
  void clear();

private:
  std::mutex mutex_;
  std::map<std::string, NextRequest, std::less<>> armed_;
  bool google_offered_ = false;
};

} // namespace orvik::dev
