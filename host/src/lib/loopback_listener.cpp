#include "loopback_listener.h"

#include "request_target.h"
#include "unicode_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orvik {

namespace {

constexpr std::string_view return_page =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>ORVIK ONE</title></head>"
    "<body style=\"margin:0;min-height:100vh;display:grid;place-items:center;background:#000;color:#fff;"
    "font:16px/1.5 system-ui,sans-serif\">"
    "<div style=\"text-align:center\">"
    "<p style=\"font-size:22px;font-weight:600;margin:0 0 8px\">Back to ORVIK ONE</p>"
    "<p style=\"color:#b4b4b4;margin:0\">You can close this tab. The app is finishing your sign-in.</p>"
    "</div></body></html>";

constexpr std::string_view not_found_answer =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

std::string success_answer() {
  std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
  answer += std::to_string(return_page.size());
  answer += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  answer += return_page;
  return answer;
}

// Owns one socket descriptor so that every way out of the wait closes it.
class Socket {
public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket &operator=(Socket &&other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Socket(const Socket &) = delete;
  Socket &operator=(const Socket &) = delete;
  ~Socket() { reset(); }

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

private:
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
};

// Close-on-exec keeps the port from being inherited by the browser process we start.
// SO_REUSEADDR only lets a just-closed listener's TIME_WAIT go; Linux still refuses a
// second live listener on the port.
Socket listen_on_loopback(std::uint16_t port) {
  Socket listener{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (!listener.valid()) return {};
  const int on = 1;
  if (::setsockopt(listener.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener.fd(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) return {};
  if (::listen(listener.fd(), 16) != 0) return {};
  return listener;
}

bool set_non_blocking(int fd, bool non_blocking) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  const int wanted = non_blocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
  return wanted == flags || ::fcntl(fd, F_SETFL, wanted) == 0;
}

Socket accept_waiting(int listener) { return Socket{::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)}; }

bool set_receive_timeout(int fd, std::chrono::steady_clock::duration timeout) {
  // A zero timeval would mean "wait for ever", so round up to at least a microsecond.
  const auto micros = std::chrono::ceil<std::chrono::microseconds>(timeout).count();
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(micros / 1000000);
  limit.tv_usec = static_cast<suseconds_t>(micros % 1000000);
  return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0;
}

// Reads up to the end of the header block, the peer's close or the size limit, whichever
// comes first. The time-out covers the whole read, so a browser that trickles bytes cannot
// hold the wait longer than a silent one. A failed or timed-out read adds nothing.
std::string read_request(int fd, std::chrono::seconds timeout) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[2048];
  while (bytes.size() < max_redirect_request_bytes && bytes.find("\r\n\r\n") == std::string::npos) {
    const auto remaining = deadline - std::chrono::steady_clock::now();
    if (remaining <= std::chrono::steady_clock::duration::zero() || !set_receive_timeout(fd, remaining)) break;
    const std::size_t wanted = std::min(sizeof buffer, max_redirect_request_bytes - bytes.size());
    const ssize_t got = ::recv(fd, buffer, wanted, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// MSG_NOSIGNAL: a browser tab closed early must not raise SIGPIPE in the host.
// A failed send is not worth reporting; the browser simply shows nothing.
void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

bool is_sign_in_return(const std::optional<std::string> &target) {
  return target && target->size() >= 2 && target->starts_with("/?") &&
         (target->find("code=") != std::string::npos || target->find("error") != std::string::npos);
}

} // namespace

CommandResult wait_for_google_redirect(std::string_view url, std::uint64_t generation, const SignInGeneration &counter,
                                       const RedirectEnvironment &environment) {
  auto start = environment.now();
  Socket listener = listen_on_loopback(environment.port);
  while (!listener.valid()) {
    if (environment.now() - start >= environment.bind_window) {
      return CommandResult::error(
          "Google sign-in could not start on this computer. Close other ORVIK ONE windows and try again.");
    }
    environment.sleep(environment.bind_retry);
    listener = listen_on_loopback(environment.port);
  }

  if (!set_non_blocking(listener.fd(), true)) return CommandResult::error(std::system_category().message(errno));

  if (!environment.open_browser || !environment.open_browser(url)) {
    return CommandResult::error("Could not open your browser.");
  }

  start = environment.now();
  while (true) {
    if (environment.now() - start >= environment.browser_wait) {
      return CommandResult::error("Google sign-in took too long. Try again.");
    }
    if (counter.current() != generation) return CommandResult::error("Google sign-in was cancelled.");

    Socket connection = accept_waiting(listener.fd());
    if (!connection.valid()) {
      environment.sleep(environment.poll_pause);
      continue;
    }

    // Should this fail, the read below takes only what has already arrived.
    set_non_blocking(connection.fd(), false);
    const auto target = request_target(valid_utf8(read_request(connection.fd(), environment.read_timeout)));
    if (is_sign_in_return(target)) {
      send_all(connection.fd(), success_answer());
      return CommandResult::value(
          nlohmann::json(*target).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    send_all(connection.fd(), not_found_answer);
  }
}

} // namespace orvik
