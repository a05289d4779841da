#pragma once

#include <atomic>
#include <cstdint>

namespace orvik {

// The one value shared between the UI thread and the sign-in worker: every new
// sign-in and every cancel moves it on, so a waiting sign-in can tell it was superseded.
class SignInGeneration {
public:
  std::uint64_t advance() { return value_.fetch_add(1, std::memory_order_seq_cst) + 1; }
  std::uint64_t current() const { return value_.load(std::memory_order_seq_cst); }

private:
  std::atomic<std::uint64_t> value_{0};
};

} // namespace orvik
