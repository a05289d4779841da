/*
 * Starts the desktop host. It builds the command environment that page messages are dispatched
 * into, describes the window and its content security policy, and hands both to the shell before
 * running the loop. The sign-in generation, the blocking tasks and the shell are captured by
 * reference, so they must stay alive until run_app returns. A failure in build or run prints a
 * reason and yields a non-zero status.
 */
#include "app.h"

#include "app_identity.h"
#include "blocking_tasks.h"
#include "browser_opener.h"
#include "build_settings.h"
#include "commands.h"
#include "content_security_policy.h"

#include <iostream>

namespace orvik {

namespace {

constexpr int start_failure_status = 101;

// Failures from build and from run both end here, so the caller sees one status for any start
// failure.
int start_failure(std::string_view description) {
  std::cerr << product_name << " could not start: " << description << '\n';
  return start_failure_status;
}

} // namespace

int run_app(Shell &shell, std::span<const EmbeddedFile> files, std::function<void(Shell &)> after_load) {
  SignInGeneration generation;
  RedirectEnvironment redirect;
  redirect.port = settings::loopback_port;
  redirect.open_browser = open_in_browser;

  BlockingTasks blocking;
  CommandEnvironment environment{
      .generation = generation,
      .redirect = redirect,
      .open_browser = open_in_browser,
      .run_blocking = [&blocking](Job job) { blocking.run(std::move(job)); },
      .post_to_ui = [&shell](Job job) { shell.post_to_ui(std::move(job)); },
      .project_domain = settings::identity_project_domain,
      .checkout_host = settings::stripe_checkout_host,
      .billing_host = settings::stripe_billing_host,
  };

  const ShellConfig config{
      .title = product_name,
      .size = main_window_size,
      .minimum = main_window_minimum,
      .data_folder_name = app_identifier,
      .files = files,
      .content_security_policy = content_security_policy({
          .service_base = settings::service_base,
          .identity_project_domain = settings::identity_project_domain,
          .font_stylesheet_host = settings::font_stylesheet_host,
          .font_file_host = settings::font_file_host,
      }),
      .on_message = [&environment](std::string_view message, std::string_view page_uri,
                                   const Reply &reply) { dispatch_command(message, page_uri, environment, reply); },
  };

  // A failed build returns before fitting, so main_window() is only used once the window exists.
  if (auto failure = shell.build(config)) return start_failure(*failure);
  fit_main_window(shell.main_window());
  // This is registered before run starts the loop, so it still sees the start page finish loading
  // even though build began that load.
  if (after_load) shell.on_page_loaded([&shell, &after_load] { after_load(shell); });
  auto failure = shell.run();
  // A sign-in still waiting for the browser lets go at its next poll, so joining is quick.
  generation.advance();
  if (failure) return start_failure(*failure);
  return 0;
}

} // namespace orvik
