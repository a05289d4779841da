#pragma once

#include "service.h"
#include "service_server.h"

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace orvik::dev {

// The whole service on a free loopback port, with the demonstration data, a stopped clock and a
// small built console of its own.
class RunningService {
public:
  explicit RunningService(bool test_hooks = false);
  ~RunningService();
  RunningService(const RunningService &) = delete;
  RunningService &operator=(const RunningService &) = delete;

  httplib::Client client() const;
  Service &service() { return *service_; }
  const std::string &origin() const { return service_->origin; }

  // A development token for a demonstration account.
  std::string token_for(const std::string &user_id, const std::string &organization_id = "org-harbourside");
  httplib::Headers bearer(const std::string &token) const { return {{"Authorization", "Bearer " + token}}; }

private:
  std::filesystem::path web_root_;
  std::unique_ptr<Service> service_;
  httplib::Server server_;
  std::thread thread_;
};

nlohmann::json json_of(const httplib::Result &result);

} // namespace orvik::dev
