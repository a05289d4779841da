#include "test_hooks.h"

namespace orvik::dev {

void TestHooks::arm(std::string path, NextRequest next) {
  std::lock_guard lock(mutex_);
  armed_.insert_or_assign(std::move(path), next);
}

std::optional<NextRequest> TestHooks::take(std::string_view path) {
  std::lock_guard lock(mutex_);
  const auto it = armed_.find(path);
  if (it == armed_.end()) return std::nullopt;
  NextRequest next = it->second;
  armed_.erase(it);
  return next;
}

void TestHooks::clear() {
  std::lock_guard lock(mutex_);
  armed_.clear();
}

} // namespace orvik::dev
