#pragma once

#include "command_result.h"
#include "embedded_files.h"
#include "window_fit.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvik {

// A page message: its text and the address of the page that sent it. `reply` must run once, on the UI thread.
using MessageHandler = std::function<void(std::string_view message, std::string_view page_uri, const Reply &reply)>;

struct ShellConfig {
  std::string_view title;
  Size size;
  Size minimum;
  std::string_view data_folder_name; // names the web view's per-user storage folders
  std::span<const EmbeddedFile> files;
  std::string content_security_policy;
  MessageHandler on_message;
};

// The platform's window shell: one window with a web view that shows the embedded files
// under the private origin and carries page messages to the host.
class Shell {
public:
  virtual ~Shell() = default;

  // Creates the window `main` and starts loading the start page; the error's description on failure.
  virtual std::optional<std::string> build(const ShellConfig &config) = 0;

  // The window `main` as fitting sees it; nothing before build.
  virtual FittableWindow *main_window() = 0;

  // Runs the event loop until the window is closed; the error's description on failure.
  virtual std::optional<std::string> run() = 0;

  // Runs the job on the UI thread. Safe to call from any thread.
  virtual void post_to_ui(Job job) = 0;

  // Tests and measurements look into the page through these.
  virtual void on_page_loaded(Job job) = 0;
  virtual void evaluate(std::string_view async_function_body, std::function<void(CommandResult)> done) = 0;
  virtual void close() = 0;
};

std::unique_ptr<Shell> make_platform_shell();

} // namespace orvik
