/*
 * Checks and carries out commands sent by the console page. dispatch_command refuses pages from
 * any other origin, parses the JSON envelope without exceptions, then sends the address either to
 * a sign-in worker or to the browser for payment. A sign-in takes a fresh number from the shared
 * generation counter and runs on a blocking thread. The worker posts its result back through
 * post_to_ui. A cancel only advances that counter, which makes the waiting worker give up.
 */
#include "commands.h"

#include "address_checks.h"
#include "app_identity.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>

namespace orvik {

namespace {

using nlohmann::json;

bool from_console(std::string_view page_uri) {
  // The origin must be followed by '/', so a longer host that merely begins with the same text is
  // refused.
  return page_uri.starts_with(console_origin) && page_uri.substr(console_origin.size()).starts_with('/');
}

std::optional<std::string> text_url(const json &args) {
  const auto found = args.find("url");
  if (found == args.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

CommandResult error(std::string_view sentence) { return CommandResult::error(std::string(sentence)); }

void google_sign_in(const std::string &url, CommandEnvironment &environment, const Reply &reply) {
  if (!is_allowed_sign_in_url(url, environment.project_domain)) {
    reply(error("That sign-in address is not allowed."));
    return;
  }
  // The returned number belongs to this sign-in; any earlier waiting sign-in now sees a different
  // current value and ends as cancelled.
  const std::uint64_t generation = environment.generation.advance();
  // The worker keeps its own copies: it may outlive this call's environment while it winds down.
  auto work = [url, generation, &counter = environment.generation, redirect = environment.redirect,
               post_to_ui = environment.post_to_ui, reply] {
    CommandResult result = error("Google sign-in stopped unexpectedly.");
    try {
      result = wait_for_google_redirect(url, generation, counter, redirect);
    } catch (...) {
      // Any abnormal end of the worker keeps the sentence above.
    }
    // The reply is posted to the UI thread rather than run on the worker.
    post_to_ui([reply, result] { reply(result); });
  };
  try {
    environment.run_blocking(std::move(work));
  } catch (...) {
    // When no thread can be started, the reply is made here instead, so it still runs once.
    reply(error("Google sign-in stopped unexpectedly."));
  }
}

void open_payment(const std::string &url, CommandEnvironment &environment, const Reply &reply) {
  if (!is_allowed_payment_url(url, environment.checkout_host, environment.billing_host)) {
    reply(error("That payment address is not allowed."));
    return;
  }
  if (!environment.open_browser(url)) {
    reply(error("Could not open your browser."));
    return;
  }
  reply(CommandResult::value("null"));
}

} // namespace

void dispatch_command(std::string_view message, std::string_view page_uri, CommandEnvironment &environment,
                      const Reply &reply) {
  if (!from_console(page_uri)) return reply(error(bridge_text::foreign_page));

  // With exceptions turned off, bad JSON comes back as a discarded value rather than throwing.
  const json parsed = json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return reply(error(bridge_text::malformed));
  const auto command = parsed.find("command");
  if (command == parsed.end() || !command->is_string()) return reply(error(bridge_text::malformed));
  const auto args_found = parsed.find("args");
  // A missing or null "args" is treated as an empty object.
  const json args = args_found == parsed.end() || args_found->is_null() ? json::object() : *args_found;
  if (!args.is_object()) return reply(error(bridge_text::malformed));

  const auto &name = command->get_ref<const std::string &>();
  if (name == "cancel_google_sign_in") {
    environment.generation.advance();
    return reply(CommandResult::value("null"));
  }
  if (name != "google_sign_in" && name != "open_payment") return reply(error(bridge_text::unknown));

  const auto url = text_url(args);
  if (!url) return reply(error(bridge_text::url_missing));
  if (name == "google_sign_in") return google_sign_in(*url, environment, reply);
  open_payment(*url, environment, reply);
}

} // namespace orvik
