/*
 * Keeps the armed per-path hooks and the offer flag behind one mutex, because request threads read
 * and change them concurrently. take hands out a hook once and removes it.
 */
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

void TestHooks::offer_google(bool offered) {
  std::lock_guard lock(mutex_);
  google_offered_ = offered;
}

bool TestHooks::google_offered() {
  std::lock_guard lock(mutex_);
  return google_offered_;
}

void TestHooks::clear() {
  std::lock_guard lock(mutex_);
  armed_.clear();
  google_offered_ = false;
}

} // namespace orvik::dev
