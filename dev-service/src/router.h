#pragma once

#include "reply.h"

#include <httplib.h>

#include <functional>
#include <span>
#include <string>

namespace orvik::dev {

// Installs JSON handlers on the server: each answer gets its status, body, CORS headers and, under
// /auth/v1/, the identity service's API version header.
class Router {
public:
  using Handler = std::function<Reply(const httplib::Request &)>;

  Router(httplib::Server &server, std::span<const std::string> allowed_origins)
      : server_(server), allowed_origins_(allowed_origins) {}

  void get(const std::string &pattern, Handler handler);
  void post(const std::string &pattern, Handler handler);
  void put(const std::string &pattern, Handler handler);
  void del(const std::string &pattern, Handler handler);

private:
  httplib::Server::Handler wrap(Handler handler) const;

  httplib::Server &server_;
  std::span<const std::string> allowed_origins_;
};

void write_reply(const httplib::Request &request, httplib::Response &response, const Reply &reply,
                 std::span<const std::string> allowed_origins);

} // namespace orvik::dev
