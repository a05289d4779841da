/*
 * Starts the service for tests. It writes a tiny console into a temporary folder, loads the
 * demonstration settings and world, builds a Service with port 0 and freezes its clock. It then
 * binds an httplib server to a free loopback port and serves on a background thread. The
 * destructor stops the server and joins the thread before removing the folder.
 */
#include "running_service.h"

#include "cross_origin.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvik::dev {

namespace {

const std::filesystem::path demo = ORVIK_DEMO_DATA;
// Development tokens are made and checked against this frozen time, so token expiry does not
// depend on when the tests run.
constexpr std::int64_t fixed_now_ms = 1797300000000; // 2026-12-15T02:00:00Z, during the demonstration day

void write(const std::filesystem::path &file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

} // namespace

RunningService::RunningService(bool test_hooks)
    : web_root_(std::filesystem::temp_directory_path() /
                ("orvik-dev-service-web-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
  write(web_root_ / "index.html", "<!doctype html><title>start</title>");
  write(web_root_ / "offline.html", "<!doctype html><title>offline</title>");
  write(web_root_ / "assets" / "index-Bx3k_9aZ.js", "console.log(1)");
  write(web_root_ / "sw.js", "self.addEventListener('fetch', () => {})");

  auto settings = load_service_settings(demo / "settings.json");
  auto world = load_world(demo);
  // If either file fails to load, the constructor throws, and the test fails before anything is
  // served.
  if (!std::holds_alternative<ServiceSettings>(settings) || !std::holds_alternative<World>(world)) {
    throw std::runtime_error("the demonstration data does not load");
  }
  service_ =
      std::make_unique<Service>(Options{0, demo, web_root_, test_hooks}, std::get<ServiceSettings>(std::move(settings)),
                                std::get<World>(std::move(world)));
  service_->clock.set_ms(fixed_now_ms);
  // Binding first gives the real port, so the origin and allowed origins can name it before routes
  // are installed and listening starts.
  const int port = server_.bind_to_any_port("127.0.0.1");
  service_->origin = "http://127.0.0.1:" + std::to_string(port);
  service_->allowed_origins = console_origins(port);
  install(server_, *service_);
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // The constructor waits until the server runs, so a test's first request is not refused.
  while (!server_.is_running())
    std::this_thread::yield();
}

RunningService::~RunningService() {
  // Stopping first makes listen_after_bind return; without it the join would wait forever.
  server_.stop();
  thread_.join();
  std::filesystem::remove_all(web_root_);
}

httplib::Client RunningService::client() const { return httplib::Client(service_->origin); }

std::string RunningService::token_for(const std::string &user_id, const std::string &organization_id) {
  const nlohmann::json body = {{"user_id", user_id}, {"organization_id", organization_id}};
  // A failed login or a body without access_token gives an empty string.
  return json_of(client().Post("/v1/dev/login", body.dump(), "application/json")).value("access_token", "");
}

nlohmann::json json_of(const httplib::Result &result) {
  // A failed request gives JSON null. An unparsable body gives a discarded value instead of
  // throwing, so a test's assertions report it.
  if (!result) return nullptr;
  return nlohmann::json::parse(result->body, nullptr, false);
}

} // namespace orvik::dev
