/*
 * Registers the end-to-end test endpoints on the router: reading the outbox, reloading the world,
 * freezing the clock, toggling the offered sign-in flag, and arming a one-shot delay or failure
 * for a path. Endpoints that read a body go through with_body, which treats an empty body as {}
 * and turns body problems into failure replies.
 */
#include "test_hook_routes.h"

#include "request_body.h"

namespace orvik::dev {

namespace {

// Any BodyProblem returns before work runs; an oversized body, for example, returns 413.
Reply with_body(const httplib::Request &request, const std::function<Reply(const nlohmann::json &)> &work) {
  auto body = json_object_body(request.body, true);
  if (const auto *problem = std::get_if<BodyProblem>(&body)) return fail(problem->status, problem->message);
  return work(std::get<nlohmann::json>(body));
}

} // namespace

void add_test_hook_routes(Router &router, Service &service) {
  router.get("/test-hooks/outbox", [&service](const httplib::Request &) {
    return service.world.with([](World &world) { return ok(world.outbox.to_json()); });
  });

  router.post("/test-hooks/reset", [&service](const httplib::Request &) {
    // The world is loaded before its lock is taken, so a failed load leaves the current world and
    // the hooks untouched.
    auto fresh = load_world(service.options.data);
    if (const auto *error = std::get_if<std::string>(&fresh)) return fail(500, *error);
    service.world.with([&](World &world) { world = std::get<World>(std::move(fresh)); });
    // Reset also disarms every hook, turns the offer flag off and lets the clock run again.
    service.hooks.clear();
    service.clock.set_ms(std::nullopt);
    return ok({{"reset", true}});
  });

  // {"now": "<ISO time>"} stops the clock there; {"now": null} lets it run again.
  router.post("/test-hooks/clock", [&service](const httplib::Request &request) {
    return with_body(request, [&](const nlohmann::json &body) {
      const auto now = body.find("now");
      // A missing now behaves like null.
      if (now == body.end() || now->is_null()) {
        service.clock.set_ms(std::nullopt);
      } else {
        // A number or any other non-string value is refused the same way as an unreadable time.
        const auto ms = now->is_string() ? parse_iso_time(now->get<std::string>()) : std::nullopt;
        if (!ms) return fail(400, "Send now as an ISO 8601 UTC time, or null.");
        service.clock.set_ms(*ms);
      }
      return ok({{"now", service.clock.now_iso()}});
    });
  });

  // {"offered": true} makes the identity settings report Google as on, so the console offers it.
  router.post("/test-hooks/google", [&service](const httplib::Request &request) {
    return with_body(request, [&](const nlohmann::json &body) {
      const auto offered = body.find("offered");
      if (offered == body.end() || !offered->is_boolean()) return fail(400, "Send offered as true or false.");
      service.hooks.offer_google(offered->get<bool>());
      return ok({{"offered", offered->get<bool>()}});
    });
  });

  // {"path": "/v1/today", "delay_ms": 31000} or {"path": ..., "fail_status": 503}.
  router.post("/test-hooks/next-request", [&service](const httplib::Request &request) {
    return with_body(request, [&](const nlohmann::json &body) {
      const std::string path = body.value("path", "");
      if (!path.starts_with("/")) return fail(400, "Send the path the hook applies to, starting with /.");
      NextRequest next;
      next.delay_ms = body.value("delay_ms", 0);
      // Including fail_status at all arms a failure; {"path": "/v1/today", "delay_ms": 31000} on
      // its own only delays.
      if (body.contains("fail_status")) next.fail_status = body.value("fail_status", 500);
      if (next.delay_ms < 0 || next.delay_ms > 120000) return fail(400, "delay_ms must be from 0 to 120000.");
      if (next.fail_status && (*next.fail_status < 400 || *next.fail_status > 599)) {
        return fail(400, "fail_status must be an error status from 400 to 599.");
      }
      // Arming again for the same path replaces the earlier hook.
      service.hooks.arm(path, next);
      return ok({{"armed", path}});
    });
  });
}

} // namespace orvik::dev
