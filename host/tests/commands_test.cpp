/*
 * Tests dispatch_command against a fake environment. The fixture records each address the commands
 * try to open, queues blocking and UI jobs instead of running them, and collects the replies.
 * Tests run the queued jobs by hand to follow a sign-in from the worker to the UI thread. They
 * also check the exact error texts for foreign pages, malformed messages, refused addresses and
 * failing workers.
 */
#include "commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvik {
namespace {

constexpr std::string_view console_page = "orvik://localhost/#today";
constexpr std::string_view checkout_url = "https://checkout.stripe.com/c/pay/cs_test_123";
constexpr std::string_view sign_in_url = "https://proj.supabase.co/auth/v1/authorize?provider=google";

// Plays the rest of the program: records what the commands asked for and runs jobs when told.
class CommandsTest : public testing::Test {
protected:
  // Advances once for each sign-in start or cancel; tests read it to see whether a command touched
  // it.
  SignInGeneration generation;
  std::vector<std::string> opened;
  // What the fake browser opener reports; a test sets it to false to make opening fail.
  bool browser_starts = true;
  std::vector<Job> blocking_jobs;
  std::vector<Job> ui_jobs;
  // When false, run_blocking throws as if no thread could be started.
  bool threads_available = true;
  CommandEnvironment environment{
      .generation = generation,
      .redirect = {},
      .open_browser =
          [this](std::string_view url) {
            opened.emplace_back(url);
            return browser_starts;
          },
      .run_blocking =
          [this](Job job) {
            if (!threads_available) throw std::runtime_error("no thread");
            blocking_jobs.push_back(std::move(job));
          },
      .post_to_ui = [this](Job job) { ui_jobs.push_back(std::move(job)); },
      .project_domain = "supabase.co",
      .checkout_host = "checkout.stripe.com",
      .billing_host = "billing.stripe.com",
  };
  std::vector<CommandResult> replies;

  // The sign-in redirect gets its own opener that always fails, so a worker that is run ends with
  // the browser error.
  void SetUp() override {
    environment.redirect.port = 0; // any free port: these tests never reach a browser
    environment.redirect.open_browser = [](std::string_view) { return false; };
  }

  // Every reply is recorded in order; the page defaults to a console address.
  void send(std::string_view message, std::string_view page = console_page) {
    dispatch_command(message, page, environment, [this](CommandResult result) { replies.push_back(result); });
  }

  // Builds the JSON message by plain concatenation, so the addresses passed in must not contain
  // quotes or backslashes.
  static std::string call(std::string_view command, std::string_view url) {
    return R"({"command":")" + std::string(command) + R"(","args":{"url":")" + std::string(url) + R"("}})";
  }
};

TEST_F(CommandsTest, RefusesMessagesFromAnyOtherPage) {
  // Each page differs from the console origin in scheme, host or trailing slash, or is blank.
  // Every one must be refused before the command runs, so nothing is opened.
  for (std::string_view page : {"https://checkout.stripe.com/", "orvik://localhost.evil/", "orvik://localhost",
                                "http://localhost/", "about:blank", ""}) {
    replies.clear();
    send(call("open_payment", checkout_url), page);
    ASSERT_EQ(replies.size(), 1u) << page;
    EXPECT_FALSE(replies[0].ok);
    EXPECT_EQ(replies[0].text, bridge_text::foreign_page) << page;
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(CommandsTest, ExplainsMalformedUnknownAndIncompleteCalls) {
  const struct {
    const char *message;
    std::string_view error;
  } cases[] = {
      {"", bridge_text::malformed},
      {"not json", bridge_text::malformed},
      {"[1,2]", bridge_text::malformed},
      {"{}", bridge_text::malformed},
      {R"({"command":5})", bridge_text::malformed},
      {R"({"command":"open_payment","args":[1]})", bridge_text::malformed},
      {R"({"command":"open_payment","args":"url"})", bridge_text::malformed},
      {R"({"command":"delete_everything","args":{}})", bridge_text::unknown},
      {R"({"command":"Open_Payment","args":{"url":"https://checkout.stripe.com/x"}})", bridge_text::unknown},
      {R"({"command":"open_payment"})", bridge_text::url_missing},
      {R"({"command":"open_payment","args":{}})", bridge_text::url_missing},
      {R"({"command":"open_payment","args":{"url":null}})", bridge_text::url_missing},
      {R"({"command":"google_sign_in","args":{"url":42}})", bridge_text::url_missing},
      {R"({"command":"google_sign_in","args":{"url":["https://a.supabase.co"]}})", bridge_text::url_missing},
  };
  for (const auto &[message, error] : cases) {
    replies.clear();
    send(message);
    ASSERT_EQ(replies.size(), 1u) << message;
    EXPECT_FALSE(replies[0].ok) << message;
    EXPECT_EQ(replies[0].text, error) << message;
  }
  EXPECT_TRUE(opened.empty());
  // No malformed call may start or cancel a sign-in.
  EXPECT_EQ(generation.current(), 0u);
}

TEST_F(CommandsTest, OpenPaymentOpensOnlyAllowedAddresses) {
  send(call("open_payment", checkout_url));
  send(call("open_payment", "https://checkout.stripe.com/"));
  send(call("open_payment", "https://evil.example/c/pay"));
  // From here on the fake opener fails, so the last address is allowed and reaches the browser,
  // yet still gets an error.
  browser_starts = false;
  send(call("open_payment", "https://billing.stripe.com/p/session/x"));

  ASSERT_EQ(replies.size(), 4u);
  EXPECT_TRUE(replies[0].ok);
  EXPECT_EQ(replies[0].text, "null");
  EXPECT_EQ(replies[1].text, "That payment address is not allowed.");
  EXPECT_EQ(replies[2].text, "That payment address is not allowed.");
  EXPECT_FALSE(replies[3].ok);
  EXPECT_EQ(replies[3].text, "Could not open your browser.");
  // Only the two allowed addresses reached the opener, the failing one included.
  EXPECT_EQ(opened, (std::vector<std::string>{std::string(checkout_url), "https://billing.stripe.com/p/session/x"}));
}

TEST_F(CommandsTest, CancelMovesTheGenerationOnAndNeverFails) {
  send(R"({"command":"cancel_google_sign_in"})");
  // Cancel ignores its arguments, so even a bad url succeeds. Each call advances the generation,
  // so two calls leave it at 2.
  send(R"({"command":"cancel_google_sign_in","args":{"url":7}})");
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_TRUE(replies[0].ok && replies[1].ok);
  EXPECT_EQ(replies[0].text, "null");
  EXPECT_EQ(generation.current(), 2u);
}

TEST_F(CommandsTest, RefusedSignInLeavesAPendingOneAlone) {
  send(call("google_sign_in", sign_in_url));
  ASSERT_EQ(blocking_jobs.size(), 1u);
  EXPECT_EQ(generation.current(), 1u);

  // A refused address is answered before the generation moves, so the sign-in already waiting is
  // not cancelled and no second job is queued.
  send(call("google_sign_in", "https://evil.example/auth/v1/authorize?provider=google"));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].text, "That sign-in address is not allowed.");
  EXPECT_EQ(generation.current(), 1u);
  EXPECT_EQ(blocking_jobs.size(), 1u);
}

TEST_F(CommandsTest, SignInRunsOffTheUiThreadAndAnswersOnIt) {
  send(call("google_sign_in", sign_in_url));
  ASSERT_EQ(blocking_jobs.size(), 1u);
  EXPECT_TRUE(replies.empty()); // nothing until the worker is done

  // Running the worker by hand shows that the reply is posted to the UI queue rather than sent
  // from the worker.
  blocking_jobs[0]();
  EXPECT_TRUE(replies.empty()); // the worker hands the answer to the UI thread
  ASSERT_EQ(ui_jobs.size(), 1u);
  ui_jobs[0]();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].text, "Could not open your browser.");
}

TEST_F(CommandsTest, AWorkerThatFailsAbnormallyIsReported) {
  // An exception inside the worker becomes a reply instead of escaping the job.
  environment.redirect.open_browser = [](std::string_view) -> bool { throw std::runtime_error("boom"); };
  send(call("google_sign_in", sign_in_url));
  ASSERT_EQ(blocking_jobs.size(), 1u);
  blocking_jobs[0]();
  ASSERT_EQ(ui_jobs.size(), 1u);
  ui_jobs[0]();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].text, "Google sign-in stopped unexpectedly.");

  replies.clear();
  // A run_blocking that throws is reported at once with the same text, and no job is queued.
  threads_available = false;
  send(call("google_sign_in", sign_in_url));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].text, "Google sign-in stopped unexpectedly.");
}

} // namespace
} // namespace orvik
