#pragma once

#include "command_result.h"
#include "sign_in_generation.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>

namespace orvik {

// Everything the wait depends on from the outside, so tests can play the browser,
// move the clock and pick a free port.
struct RedirectEnvironment {
  std::uint16_t port = 47801;
  // Opens the sign-in address in the person's browser; false when it could not be started.
  std::function<bool(std::string_view url)> open_browser;
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
  std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
  };
  std::chrono::milliseconds bind_window{2000};
  std::chrono::milliseconds bind_retry{100};
  std::chrono::seconds browser_wait{300};
  std::chrono::milliseconds poll_pause{150};
  std::chrono::seconds read_timeout{5};
};

inline constexpr std::size_t max_redirect_request_bytes = 8192;

// Listens on 127.0.0.1 for the browser's return from Google and gives back the
// request target it brought ("/?code=..."), or one of the sign-in error sentences.
// Blocks; runs on a worker thread. `generation` is this sign-in's own number.
CommandResult wait_for_google_redirect(std::string_view url, std::uint64_t generation, const SignInGeneration &counter,
                                       const RedirectEnvironment &environment);

} // namespace orvik
