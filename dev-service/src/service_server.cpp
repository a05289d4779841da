/*
 * Wires one HTTP server to a Service. A pre-routing hook answers every OPTIONS preflight and
 * applies any armed test hook. The routers then add the JSON endpoints, and a catch-all GET serves
 * the built console. Error and exception handlers give bodiless failures and throwing handlers a
 * JSON reply through write_reply, so these carry the same headers as ordinary answers. The lambdas
 * capture the service by reference and the origins as a span over it, so the Service must outlive
 * the server.
 */
#include "service_server.h"

#include "console_files.h"
#include "content_security_policy.h"
#include "cross_origin.h"
#include "identity_routes.h"
#include "request_body.h"
#include "router.h"
#include "service_build_settings.h"
#include "service_routes.h"
#include "test_hook_routes.h"

#include <chrono>
#include <thread>

namespace orvik::dev {

namespace {

// Fallback sentences by status: 401, for example, gets the generic sentence and 503 the internal
// one.
std::string sentence_for(int status) {
  switch (status) {
  case 400:
    return "That request could not be read.";
  case 404:
    return "There is nothing at that address.";
  case 405:
    return "That address does not take this kind of request.";
  case 413:
    return "That request is too large.";
  default:
    return status >= 500 ? "Something went wrong inside the local service." : "That request did not work.";
  }
}

// Paths that belong to the JSON endpoints: "/v1" and "/v1/today" count, while "/v1x" does not.
bool is_api(std::string_view path) {
  return path.starts_with("/v1/") || path == "/v1" || path.starts_with("/auth/v1/") || path.starts_with("/test-hooks/");
}

} // namespace

void install(httplib::Server &server, Service &service) {
  const std::span<const std::string> origins = service.allowed_origins;
  // The cap is the picture limit rather than the JSON one, so a JSON body above json_body_limit
  // still reaches json_object_body and is refused there with 413.
  server.set_payload_max_length(picture_body_limit);

  server.set_pre_routing_handler([&service, origins](const httplib::Request &request, httplib::Response &response) {
    // Preflights are answered for any path, before routing, with 204 and the preflight variant of
    // the CORS headers.
    if (request.method == "OPTIONS") {
      for (const auto &[name, value] : cross_origin_headers(request.get_header_value("Origin"), origins, true)) {
        response.set_header(name, value);
      }
      response.status = 204;
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!service.options.test_hooks) return httplib::Server::HandlerResponse::Unhandled;
    // take removes the hook, so it acts on one request only. A hook with only a delay sleeps and
    // then lets the request route normally.
    const auto next = service.hooks.take(request.path);
    if (!next) return httplib::Server::HandlerResponse::Unhandled;
    if (next->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(next->delay_ms));
    if (!next->fail_status) return httplib::Server::HandlerResponse::Unhandled;
    write_reply(request, response, fail(*next->fail_status, "The test hook made this request fail."), origins);
    return httplib::Server::HandlerResponse::Handled;
  });

  // Called for every answer of 400 and above; fills in only those no handler wrote.
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([origins](const httplib::Request &request, httplib::Response &response) {
        // A handler that wrote its own body keeps it.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        write_reply(request, response, fail(response.status, sentence_for(response.status)), origins);
        return httplib::Server::HandlerResponse::Handled;
      }));

  server.set_exception_handler(
      [origins](const httplib::Request &request, httplib::Response &response, std::exception_ptr) {
        write_reply(request, response, fail(500, sentence_for(500)), origins);
      });

  Router router(server, origins);
  add_identity_routes(router, service);
  add_service_routes(router, service);
  if (service.options.test_hooks) add_test_hook_routes(router, service);

  const std::string policy = content_security_policy({.service_base = service_base,
                                                      .identity_project_domain = identity_project_domain,
                                                      .font_stylesheet_host = font_stylesheet_host,
                                                      .font_file_host = font_file_host,
                                                      .with_bridge = false});
  // This GET is registered after the API routes. An API path that reaches it matched nothing and
  // gets a JSON 404 instead of a console file.
  server.Get(".*", [&service, origins, policy](const httplib::Request &request, httplib::Response &response) {
    if (is_api(request.path)) {
      write_reply(request, response, fail(404, sentence_for(404)), origins);
      return;
    }
    const auto file = console_file(service.options.web_root, request.path, policy);
    if (!file) {
      write_reply(request, response, fail(404, "The console has not been built: run make build."), origins);
      return;
    }
    for (const auto &[name, value] : file->headers)
      response.set_header(name, value);
    // The Content-Type comes from the file's headers, which were copied just above.
    response.set_content(file->bytes, response.get_header_value("Content-Type").c_str());
  });
}

} // namespace orvik::dev
