/*
 * Turns a handler's Reply into an HTTP response. The Router wraps each handler so that whatever it
 * returns passes through write_reply, which sets the status, the CORS headers, no-store caching
 * and the JSON body. The server's own hooks also call write_reply directly, so every answer
 * carries the same headers.
 */
#include "router.h"

#include "cross_origin.h"

namespace orvik::dev {

void write_reply(const httplib::Request &request, httplib::Response &response, const Reply &reply,
                 std::span<const std::string> allowed_origins) {
  response.status = reply.status;
  for (const auto &[name, value] : cross_origin_headers(request.get_header_value("Origin"), allowed_origins, false)) {
    response.set_header(name, value);
  }
  if (request.path.starts_with("/auth/v1/")) response.set_header("X-Supabase-Api-Version", "2024-01-01");
  response.set_header("Cache-Control", "no-store");
  // Reply headers are set last, so a handler can override any header set above.
  for (const auto &[name, value] : reply.headers)
    response.set_header(name, value);
  // A 204, or a null body, leaves the response without content; a Reply of status 204 that has a
  // body still sends none.
  if (reply.status != 204 && !reply.body.is_null()) {
    response.set_content(reply.body.dump(), "application/json; charset=utf-8");
  }
}

// The allowed origins are copied only as a span, so the strings it views must outlive the server.
httplib::Server::Handler Router::wrap(Handler handler) const {
  return [handler = std::move(handler), origins = allowed_origins_](const httplib::Request &request,
                                                                    httplib::Response &response) {
    write_reply(request, response, handler(request), origins);
  };
}

void Router::get(const std::string &pattern, Handler handler) { server_.Get(pattern, wrap(std::move(handler))); }
void Router::post(const std::string &pattern, Handler handler) { server_.Post(pattern, wrap(std::move(handler))); }
void Router::put(const std::string &pattern, Handler handler) { server_.Put(pattern, wrap(std::move(handler))); }
void Router::del(const std::string &pattern, Handler handler) { server_.Delete(pattern, wrap(std::move(handler))); }

} // namespace orvik::dev
