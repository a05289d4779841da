/*
 * Tests how the browser is started. The opener's argument list keeps the address as a single
 * argument, and spawn_detached returns without waiting for the child. It also leaves no unreaped
 * child behind and reports a program that cannot start.
 */
#include "browser_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace orvik {
namespace {

// Children of this process that have ended but were never collected.
int zombie_children() {
  int zombies = 0;
  const std::string parent = std::to_string(getpid());
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The process name sits in parentheses and may itself hold spaces or ')', so the fields after
    // it are found from the last ')'. Skipping two characters passes the bracket and the following
    // space.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == parent && state == "Z") ++zombies;
  }
  return zombies;
}

TEST(BrowserOpener, PassesTheAddressAsOneArgument) {
  const std::string url = "https://checkout.stripe.com/c/pay/cs;rm -rf ~ $(id) 'x'";
  EXPECT_EQ(opener_arguments(url), (std::vector<std::string>{"xdg-open", url}));
}

TEST(BrowserOpener, StartsWithoutWaitingAndLeavesNoZombie) {
  const auto before = std::chrono::steady_clock::now();
  const std::vector<std::string> slow{"sleep", "3"};
  ASSERT_TRUE(spawn_detached(slow));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));

  const std::vector<std::string> quick{"true"};
  ASSERT_TRUE(spawn_detached(quick));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls for up to five seconds, so a child that is reaped late is not counted as left behind.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  while (zombie_children() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(zombie_children(), 0);
}

TEST(BrowserOpener, ReportsAProgramThatCannotStart) {
  const std::vector<std::string> missing{"orvik-no-such-opener-program"};
  EXPECT_FALSE(spawn_detached(missing));
  // An empty argument list counts as a failure too.
  EXPECT_FALSE(spawn_detached({}));
}

} // namespace
} // namespace orvik
