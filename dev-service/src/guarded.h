#pragma once

#include <mutex>
#include <utility>

namespace orvik::dev {

// A value that concurrent requests reach only one at a time.
template <class T> class Guarded {
public:
  explicit Guarded(T value) : value_(std::move(value)) {}

  template <class F> decltype(auto) with(F &&work) {
    std::lock_guard lock(mutex_);
    return std::forward<F>(work)(value_);
  }

private:
  std::mutex mutex_;
  T value_;
};

} // namespace orvik::dev
