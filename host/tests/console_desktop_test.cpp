// The desktop host with the real console against the running local stand-in: the embedded sign-in
// screen talks to the service from the private origin, and Google sign-in reaches the host's
// address check.
#include "app.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace orvik {
namespace {

using nlohmann::json;

// The stand-in listens where the console's built-in service address points.
constexpr int service_port = 8000;

// The stand-in as a child process, stopped when the suite ends.
class StandIn {
public:
  StandIn() {
    std::vector<std::string> arguments{ORVIK_DEV_SERVICE, "--port", std::to_string(service_port), "--test-hooks"};
    std::vector<char *> argv;
    for (auto &argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&quiet);
  }
  StandIn(const StandIn &) = delete;
  StandIn &operator=(const StandIn &) = delete;
  ~StandIn() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

  bool ready() {
    httplib::Client client("127.0.0.1", service_port);
    for (int attempt = 0; attempt < 100 && pid_ > 0; ++attempt) {
      if (auto answer = client.Get("/v1/auth/config"); answer && answer->status == 200) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

private:
  pid_t pid_ = 0;
};

// Waits in the page for something to appear, then reports what the person sees.
constexpr const char *sign_in_screen = R"js(
  const deadline = Date.now() + 15000;
  while (!document.querySelector('.google-button') && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return {
    origin: location.origin,
    heading: document.querySelector('.signin-card h1')?.textContent ?? null,
    accounts: [...document.querySelectorAll('.dev-signin .choice span')].map((span) => span.textContent),
    google: document.querySelector('.google-button')?.textContent ?? null,
  };)js";

constexpr const char *press_google = R"js(
  document.querySelector('.google-button').click();
  const deadline = Date.now() + 15000;
  while (!document.querySelector('.signin-error') && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return document.querySelector('.signin-error')?.textContent ?? null;)js";

struct Seen {
  int status = -1;
  CommandResult screen;
  CommandResult google;
};

class ConsoleInDesktop : public testing::Test {
protected:
  static inline Seen seen;
  static inline bool service_ready = false;

  static void SetUpTestSuite() {
    const auto data_home = std::filesystem::temp_directory_path() / ("orvik-console-test-" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    StandIn stand_in;
    service_ready = stand_in.ready();
    if (!service_ready) return;
    httplib::Client("127.0.0.1", service_port).Post("/test-hooks/google", R"({"offered":true})", "application/json");

    auto shell = make_platform_shell();
    seen.status = run_app(*shell, console_files(), [](Shell &loaded) {
      loaded.evaluate(sign_in_screen, [&loaded](CommandResult screen) {
        seen.screen = screen;
        loaded.evaluate(press_google, [&loaded](CommandResult google) {
          seen.google = google;
          loaded.close();
        });
      });
    });
    std::filesystem::remove_all(data_home);
  }
};

TEST_F(ConsoleInDesktop, ShowsTheSignInScreenFedByTheService) {
  ASSERT_TRUE(service_ready) << "the local stand-in did not start on port " << service_port;
  EXPECT_EQ(seen.status, 0);
  ASSERT_TRUE(seen.screen.ok) << seen.screen.text;
  const json screen = json::parse(seen.screen.text);
  EXPECT_EQ(screen["origin"], "orvik://localhost");
  EXPECT_EQ(screen["heading"], "Sign in");
  // The accounts come from the service: its answer reached a page at the private origin.
  EXPECT_GE(screen["accounts"].size(), 4u) << screen.dump();
  EXPECT_EQ(screen["google"], "Continue with Google");
}

TEST_F(ConsoleInDesktop, GoogleSignInIsRefusedByTheHostForAnAddressOutsideTheIdentityProject) {
  ASSERT_TRUE(service_ready);
  ASSERT_TRUE(seen.google.ok) << seen.google.text;
  EXPECT_EQ(json::parse(seen.google.text), "That sign-in address is not allowed.");
}

} // namespace
} // namespace orvik
