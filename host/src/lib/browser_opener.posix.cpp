#include "browser_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <system_error>
#include <thread>

extern char **environ;

namespace orvik {

std::vector<std::string> opener_arguments(std::string_view url) { return {"xdg-open", std::string(url)}; }

bool spawn_detached(std::span<const std::string> arguments) {
  if (arguments.empty()) return false;
  std::vector<char *> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Nobody waits for the opener, but its exit must still be collected so no zombie stays behind.
  try {
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  } catch (const std::system_error &) {
    waitpid(pid, nullptr, WNOHANG);
  }
  return true;
}

} // namespace orvik
