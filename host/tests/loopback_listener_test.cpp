/*
 * Exercises wait_for_google_redirect over real loopback sockets. Each test picks a free port and
 * passes a RedirectEnvironment whose open_browser starts a FakeBrowser thread, which connects and
 * sends scripted requests. The test then inspects the returned CommandResult, the raw bytes the
 * host wrote back, and whether the port is free again. An accepted redirect comes back as a JSON
 * string of the request target; every other request gets a fixed 404 and the wait goes on. A
 * SignInGeneration counter is shared with the wait, and advancing it ends a wait already running,
 * while FakeClock replaces now and sleep so time-outs and poll counts can be checked without real
 * waiting.
 */
#include "loopback_listener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvik {
namespace {

using namespace std::chrono_literals;

// This address is never fetched. It only goes to the opener and is compared with the URLs it
// received.
constexpr std::string_view sign_in_url = "https://abc.supabase.co/auth/v1/authorize?provider=google";
// This exact answer is 64 bytes long: 24 for the status line, 19 for each header line, and 2 for
// the blank line.
constexpr std::string_view not_found_answer =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// The failure sentences are compared exactly with CommandResult::text.
constexpr std::string_view could_not_start =
    "Google sign-in could not start on this computer. Close other ORVIK ONE windows and try again.";
constexpr std::string_view cancelled = "Google sign-in was cancelled.";

// Owns one descriptor and closes it on destruction. It can be moved but not copied or
// move-assigned, which lets helpers return sockets, and -1 marks an empty or failed one.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  // exchange leaves -1 in the source, so only one object ever closes the descriptor.
  Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd &operator=(Fd &&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

private:
  int fd_;
};

// The port and the address are converted to network byte order.
sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A listener on 127.0.0.1 set up the way a new sign-in would set up its own; port 0 takes any free port.
Fd listen_on(std::uint16_t port) {
  Fd socket{::socket(AF_INET, SOCK_STREAM, 0)};
  const int on = 1;
  const sockaddr_in address = loopback(port);
  // Any failing step returns an empty Fd. SO_REUSEADDR is set before bind, so a port whose closed
  // connections still linger counts as free.
  if (!socket.valid() || ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(socket.get(), 4) != 0) {
    return Fd{};
  }
  return socket;
}

// Reports the port the kernel picked for a port-0 listener, or 0 if the query fails.
std::uint16_t port_of(const Fd &socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(socket.get(), reinterpret_cast<sockaddr *>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

// The temporary listener closes when the returned Fd is destroyed, so the port is released before
// the test hands it to the host.
std::uint16_t free_port() { return port_of(listen_on(0)); }

// Binding succeeds only if nothing is listening there. After a wait, this shows the host released
// its listener.
bool port_is_free(std::uint16_t port) { return listen_on(port).valid(); }

// Builds a minimal HTTP/1.1 request whose blank line ends the header block.
std::string get(std::string_view target) {
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";
}

// One connection of the browser: the bytes it sends, and whether it then ends its side
// (for requests without a header block, so the host sees the end of the request).
struct Visit {
  std::string request;
  bool end_sending = false;
};

// Everything the host sends back until it closes; the client gives up after 10 s so a
// host that never answers fails the test instead of hanging it.
std::string make_visit(std::uint16_t port, const Visit &visit) {
  Fd socket{::socket(AF_INET, SOCK_STREAM, 0)};
  const sockaddr_in address = loopback(port);
  // The marker text becomes the visit's answer, so a refused connection fails the comparisons
  // instead of the process.
  if (!socket.valid() || ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    return "(no connection)";
  }
  const timeval limit{10, 0};
  ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string_view rest = visit.request;
  // send may take only part of the bytes, so the loop resends the rest. MSG_NOSIGNAL turns a write
  // to a socket the host has closed into an error instead of SIGPIPE.
  while (!rest.empty()) {
    const ssize_t sent = ::send(socket.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(sent));
  }
  // Closing the write side lets the host read end-of-stream for requests that never finish a
  // header block.
  if (visit.end_sending) ::shutdown(socket.get(), SHUT_WR);
  std::string answer;
  char buffer[4096];
  ssize_t got = 0;
  // Reads until the host closes (recv returns 0) or the time-out or an error stops it, returning
  // whatever arrived.
  while ((got = ::recv(socket.get(), buffer, sizeof buffer, 0)) > 0)
    answer.append(buffer, static_cast<std::size_t>(got));
  return answer;
}

// Plays the person's browser: once opened, it makes its visits one after another on its own thread.
class FakeBrowser {
public:
  FakeBrowser(std::uint16_t port, std::vector<Visit> visits) : port_(port), visits_(std::move(visits)) {}
  FakeBrowser(const FakeBrowser &) = delete;
  FakeBrowser &operator=(const FakeBrowser &) = delete;
  ~FakeBrowser() { finish(); }

  // The returned callback records the URL and starts the visits on one thread, so each visit
  // begins only after the previous answer has been read to its end.
  std::function<bool(std::string_view)> opener() {
    return [this](std::string_view url) {
      opened_urls_.emplace_back(url);
      // The thread uses this object's fields, so the destructor joins it before they go away.
      thread_ = std::thread([this] {
        for (const Visit &visit : visits_)
          answers_.push_back(make_visit(port_, visit));
      });
      return true;
    };
  }

  // Joins first, so the vector is complete and no longer being written by the visit thread.
  const std::vector<std::string> &answers() {
    finish();
    return answers_;
  }
  // No join is needed here: the URLs are recorded on the thread that calls the opener.
  const std::vector<std::string> &opened_urls() const { return opened_urls_; }

private:
  void finish() {
    if (thread_.joinable()) thread_.join();
  }

  std::uint16_t port_;
  std::vector<Visit> visits_;
  std::vector<std::string> answers_;
  std::vector<std::string> opened_urls_;
  std::thread thread_;
};

// Real clock and sockets; the long read time-out makes a host that waits for it instead of
// stopping at the end of a request miss the client's 10 s limit, and the browser wait only
// keeps a faulty host from hanging the run.
RedirectEnvironment socket_environment(std::uint16_t port, FakeBrowser &browser) {
  RedirectEnvironment environment;
  environment.port = port;
  environment.open_browser = browser.opener();
  // now and sleep keep their real defaults. Only the port, opener and the two limits are set.
  environment.browser_wait = 30s;
  environment.read_timeout = 60s;
  return environment;
}

// Checks the whole success answer: exact header block, a length that matches the body, and the page's parts.
void expect_return_page(const std::string &answer) {
  const std::size_t header_end = answer.find("\r\n\r\n");
  ASSERT_NE(header_end, std::string::npos) << answer;
  // The head keeps its closing blank line so it can be compared in full.
  const std::string head = answer.substr(0, header_end + 4);
  const std::string body = answer.substr(header_end + 4);
  // Content-Length must equal the actual body size, and the exact header order is part of the
  // check.
  EXPECT_EQ(head, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(body.starts_with("<!DOCTYPE html>")) << body;
  for (const std::string_view part : {
           std::string_view{"<meta charset=\"utf-8\">"},
           std::string_view{"<title>ORVIK ONE</title>"},
           std::string_view{"<body style=\"margin:0;min-height:100vh;display:grid;place-items:center;background:#000;"
                            "color:#fff;font:16px/1.5 system-ui,sans-serif\">"},
           std::string_view{"<div style=\"text-align:center\">"},
           std::string_view{"<p style=\"font-size:22px;font-weight:600;margin:0 0 8px\">Back to ORVIK ONE</p>"},
           std::string_view{
               "<p style=\"color:#b4b4b4;margin:0\">You can close this tab. The app is finishing your sign-in.</p>"},
       }) {
    EXPECT_NE(body.find(part), std::string::npos) << part;
  }
  // None of these may appear, so the page loads nothing else from anywhere.
  for (const std::string_view outside : {"<script", "src=", "href="}) {
    EXPECT_EQ(body.find(outside), std::string::npos) << outside;
  }
}

struct EndingCase {
  const char *name;
  std::string target;
  std::string json;
  // PrintTo makes gtest print the row's name rather than its raw bytes.
  friend void PrintTo(const EndingCase &row, std::ostream *out) { *out << row.name; }
};

class WaitEndsWith : public ::testing::TestWithParam<EndingCase> {};

TEST_P(WaitEndsWith, ReturnsTheTargetAsJsonAndAnswersWithTheReturnPage) {
  const std::uint16_t port = free_port();
  FakeBrowser browser(port, {{get(GetParam().target)}});
  SignInGeneration counter;
  // advance returns the generation this wait belongs to. The wait keeps going only while the
  // counter still shows it.
  const std::uint64_t generation = counter.advance();

  const CommandResult result =
      wait_for_google_redirect(sign_in_url, generation, counter, socket_environment(port, browser));

  EXPECT_TRUE(result.ok) << result.text;
  EXPECT_EQ(result.text, GetParam().json);
  // Exactly one visit was made, so the wait returned on the first accepted redirect.
  ASSERT_EQ(browser.answers().size(), 1u);
  expect_return_page(browser.answers()[0]);
  EXPECT_EQ(browser.opened_urls(), std::vector<std::string>{std::string(sign_in_url)});
  // The listener is gone after a successful wait.
  EXPECT_TRUE(port_is_free(port));
}

// The target is returned verbatim as a JSON string, whether it holds a code or an error and in
// either parameter order. Quotes and backslashes are escaped, and the invalid byte 0xff becomes
// U+FFFD, encoded as ef bf bd.
INSTANTIATE_TEST_SUITE_P(
    Returns, WaitEndsWith,
    ::testing::Values(EndingCase{"Code", "/?code=abc&state=xyz", "\"/?code=abc&state=xyz\""},
                      EndingCase{"Declined", "/?error=access_denied&error_description=Declined",
                                 "\"/?error=access_denied&error_description=Declined\""},
                      EndingCase{"CodeAfterState", "/?state=xyz&code=abc", "\"/?state=xyz&code=abc\""},
                      EndingCase{"QuotesAndBackslash", "/?code=\"a\\b\"", R"("/?code=\"a\\b\"")"},
                      EndingCase{"InvalidUtf8Replaced", "/?code=a\xff", "\"/?code=a\xef\xbf\xbd\""}),
    [](const auto &info) { return std::string(info.param.name); });

struct RejectedCase {
  const char *name;
  Visit visit;
  friend void PrintTo(const RejectedCase &row, std::ostream *out) { *out << row.name; }
};

class WaitGoesOnAfter : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(WaitGoesOnAfter, ANotFoundAnswer) {
  const std::uint16_t port = free_port();
  // The rejected visit comes first, then a good redirect proves the wait survived it.
  FakeBrowser browser(port, {GetParam().visit, {get("/?code=abc&state=xyz")}});
  SignInGeneration counter;
  const std::uint64_t generation = counter.advance();

  const CommandResult result =
      wait_for_google_redirect(sign_in_url, generation, counter, socket_environment(port, browser));

  EXPECT_TRUE(result.ok) << result.text;
  EXPECT_EQ(result.text, "\"/?code=abc&state=xyz\"");
  ASSERT_EQ(browser.answers().size(), 2u);
  EXPECT_EQ(browser.answers()[0], not_found_answer);
  // The 404 carries no body, so the answer is exactly the 64-byte header block.
  EXPECT_EQ(browser.answers()[0].size(), 64u);
  expect_return_page(browser.answers()[1]);
}

// Each row breaks a rule of an accepted redirect. They cover a path other than "/", a query with
// neither code nor error, a method other than an upper-case GET, and a request line with no
// target. Others are 20000 bytes with no line end, binary bytes, or nothing at all, and the last
// two end their side so the host sees the request close.
INSTANTIATE_TEST_SUITE_P(
    Requests, WaitGoesOnAfter,
    ::testing::Values(RejectedCase{"SiteIcon", {get("/favicon.ico")}},
                      RejectedCase{"QueryWithoutResult", {get("/?foo=1")}}, RejectedCase{"Root", {get("/")}},
                      RejectedCase{"CodeOutsideQuery", {get("/callback?code=abc")}},
                      RejectedCase{"Post",
                                   {"POST /?code=abc HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n"}},
                      RejectedCase{"LowerCaseMethod", {"get /?code=abc HTTP/1.1\r\n\r\n"}},
                      RejectedCase{"MethodOnly", {"GET\r\n\r\n"}}, RejectedCase{"Oversized", {std::string(20000, 'a')}},
                      RejectedCase{"Garbage", {std::string("\xff\xfe\xc3\x28\x80\x01\x02garbage\xf0\x90", 16), true}},
                      RejectedCase{"Empty", {"", true}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WaitForGoogleRedirect, AnswersASilentConnectionAfterTheReadTimeOut) {
  const std::uint16_t port = free_port();
  // The first visit sends nothing and keeps its side open. The host waits out its 1 s read
  // time-out, well under the client's 10 s limit, then sends the 404.
  FakeBrowser browser(port, {{""}, {get("/?code=abc")}});
  RedirectEnvironment environment = socket_environment(port, browser);
  environment.read_timeout = 1s;
  SignInGeneration counter;
  const std::uint64_t generation = counter.advance();

  const CommandResult result = wait_for_google_redirect(sign_in_url, generation, counter, environment);

  EXPECT_TRUE(result.ok) << result.text;
  EXPECT_EQ(result.text, "\"/?code=abc\"");
  ASSERT_EQ(browser.answers().size(), 2u);
  EXPECT_EQ(browser.answers()[0], not_found_answer);
  expect_return_page(browser.answers()[1]);
}

// Starts a wait on its own thread and reports when it first pauses between polls, that is,
// when it is waiting for the browser and watching the generation.
struct PendingSignIn {
  std::promise<void> polling;
  std::future<CommandResult> result;

  PendingSignIn(std::uint16_t port, std::uint64_t generation, const SignInGeneration &counter) {
    RedirectEnvironment environment;
    environment.port = port;
    environment.browser_wait = 30s;
    environment.open_browser = [](std::string_view) { return true; };
    // The sleep hook fulfils the promise on its first call only; the mutable reported flag stops a
    // second set_value. It captures this, so PendingSignIn must stay where it was built.
    environment.sleep = [this, reported = false](std::chrono::milliseconds pause) mutable {
      if (!std::exchange(reported, true)) polling.set_value();
      std::this_thread::sleep_for(pause);
    };
    // The environment is copied into the task, while counter is used by reference and must outlive
    // it. The future's result is read before either goes away.
    result = std::async(std::launch::async, [environment, generation, &counter] {
      return wait_for_google_redirect(sign_in_url, generation, counter, environment);
    });
  }
};

TEST(WaitForGoogleRedirect, CancelEndsTheWaitWithinAPollAndFreesThePort) {
  const std::uint16_t port = free_port();
  SignInGeneration counter;
  PendingSignIn pending(port, counter.advance(), counter);
  // Blocks until the wait is polling, so advancing the counter lands while it watches the
  // generation.
  pending.polling.get_future().wait();

  const auto cancelled_at = std::chrono::steady_clock::now();
  counter.advance();
  const CommandResult result = pending.result.get();
  const auto took = std::chrono::steady_clock::now() - cancelled_at;

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, cancelled);
  // Under a second means the cancel was seen within one poll, not at a time-out.
  EXPECT_LT(took, 1s);
  EXPECT_TRUE(port_is_free(port));
}

TEST(WaitForGoogleRedirect, NewerSignInTakesOverThePortFromTheOlderOne) {
  const std::uint16_t port = free_port();
  SignInGeneration counter;
  PendingSignIn older(port, counter.advance(), counter);
  older.polling.get_future().wait();

  // Runs on the real clock: the newer wait's bind must keep retrying until the older wait notices
  // the advanced generation and lets go of the port.
  FakeBrowser browser(port, {{get("/?code=newer")}});
  RedirectEnvironment environment = socket_environment(port, browser);
  const std::uint64_t newer_generation = counter.advance();
  const CommandResult newer = wait_for_google_redirect(sign_in_url, newer_generation, counter, environment);
  // The older wait ends as cancelled because the newer one advanced the shared counter.
  const CommandResult first = older.result.get();

  EXPECT_FALSE(first.ok);
  EXPECT_EQ(first.text, cancelled);
  EXPECT_TRUE(newer.ok) << newer.text;
  EXPECT_EQ(newer.text, "\"/?code=newer\"");
  ASSERT_EQ(browser.answers().size(), 1u);
  expect_return_page(browser.answers()[0]);
}

// Time that moves only when the code under test sleeps (or a test moves it).
struct FakeClock {
  std::chrono::steady_clock::time_point time{};
  std::vector<std::chrono::milliseconds> sleeps;

  void drive(RedirectEnvironment &environment) {
    // now returns only the stored time, so deadlines pass only as sleeps, or the test, move it.
    environment.now = [this] { return time; };
    environment.sleep = [this](std::chrono::milliseconds pause) {
      sleeps.push_back(pause);
      // Each pause is recorded and added to the time, so a loop against a deadline ends after a
      // fixed number of sleeps.
      time += pause;
    };
  }
};

TEST(WaitForGoogleRedirect, BusyPortGivesUpAfterTheBindingWindow) {
  // This listener keeps the port taken for the whole test.
  const Fd other_copy = listen_on(0);
  ASSERT_TRUE(other_copy.valid());
  FakeClock clock;
  RedirectEnvironment environment;
  environment.port = port_of(other_copy);
  int browser_opens = 0;
  environment.open_browser = [&browser_opens](std::string_view) {
    ++browser_opens;
    return true;
  };
  clock.drive(environment);
  SignInGeneration counter;

  const CommandResult result = wait_for_google_redirect(sign_in_url, counter.advance(), counter, environment);

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, could_not_start);
  // Twenty sleeps of 100 ms make a 2 s binding window, after which the wait gives up.
  EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>(20, 100ms));
  // A failed bind means the browser is never opened.
  EXPECT_EQ(browser_opens, 0);
}

TEST(WaitForGoogleRedirect, GivesUpWhenTheBrowserDoesNotReturnInTime) {
  const std::uint16_t port = free_port();
  FakeClock clock;
  RedirectEnvironment environment;
  environment.port = port;
  // A slow browser start must not eat into the wait, which counts from the moment it opened.
  environment.open_browser = [&clock](std::string_view) {
    // Jumps the clock ten minutes during the browser start. The wait must still run its full
    // length after this.
    clock.time += 10min;
    return true;
  };
  clock.drive(environment);
  SignInGeneration counter;

  const CommandResult result = wait_for_google_redirect(sign_in_url, counter.advance(), counter, environment);

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, "Google sign-in took too long. Try again.");
  // 2000 polls of 150 ms add up to 300 s, counted from after the jump.
  EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>(2000, 150ms));
  EXPECT_TRUE(port_is_free(port));
}

struct NoBrowserCase {
  const char *name;
  std::function<bool(std::string_view)> opener;
  friend void PrintTo(const NoBrowserCase &row, std::ostream *out) { *out << row.name; }
};

class WithoutABrowser : public ::testing::TestWithParam<NoBrowserCase> {};

TEST_P(WithoutABrowser, FailsAndFreesThePort) {
  const std::uint16_t port = free_port();
  FakeClock clock;
  RedirectEnvironment environment;
  environment.port = port;
  environment.open_browser = GetParam().opener;
  clock.drive(environment);
  SignInGeneration counter;

  const CommandResult result = wait_for_google_redirect(sign_in_url, counter.advance(), counter, environment);

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, "Could not open your browser.");
  // With no browser, the wait fails at once without a single sleep.
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_TRUE(port_is_free(port));
}

// One opener reports failure and the other is empty, and both give the same sentence.
INSTANTIATE_TEST_SUITE_P(Opening, WithoutABrowser,
                         ::testing::Values(NoBrowserCase{"StartFails", [](std::string_view) { return false; }},
                                           NoBrowserCase{"NoOpener", nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace orvik
