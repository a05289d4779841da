/*
 * Registers the console's /v1 routes on the router. member_endpoint wraps each handler with the
 * right it requires (read, operate, decide or administer) and the body kind it expects. The
 * handler receives a MemberCall carrying the business document, the member, the parsed body and
 * the request time, and returns a Reply built with ok or fail. Handlers read or change
 * call.business directly. Routes that show or decide approvals run settle_expiry first. The
 * approve and reject pair, and the reactivate and revoke pair, are each registered from one lambda
 * in a loop.
 */
#include "front_desk_routes.h"

#include "approval_life.h"
#include "clock.h"
#include "day_figures.h"
#include "front_desk_work.h"
#include "member_call.h"

#include <charconv>

namespace orvik::dev {

namespace {

// The decision is recorded with the member's display name and the request time as ISO text.
Decider decider_of(const MemberCall &call) { return Decider{call.member.display_name, iso_time(call.now_ms)}; }

nlohmann::json *connection_of(nlohmann::json &business, std::string_view provider) {
  // Non-const operator[] adds a null "connections" member when there is none. A null value
  // iterates as empty, so the result is then nullptr.
  for (auto &c : business["connections"]) {
    // The pointer refers into the business document itself, so whatever `work` changes through it
    // changes the stored connection.
    if (c.value("provider", "") == provider) return &c;
  }
  return nullptr;
}

Reply on_connection(MemberCall &call, const std::string &provider, const std::function<Reply(nlohmann::json &)> &work) {
  nlohmann::json *connection = connection_of(call.business, provider);
  // An unknown provider answers 404 without calling `work`.
  if (!connection) return fail(404, "There is no connection called " + provider + ".");
  return work(*connection);
}

std::optional<int> workflow_limit(const httplib::Request &request) {
  // Without a limit parameter the default is 5.
  if (!request.has_param("limit")) return 5;
  const std::string text = request.get_param_value("limit");
  int limit = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
  // The whole text must be a number from 1 to 50. "10abc" fails the end check, "0", "-3" and "51"
  // fail the range check, and an empty value fails to parse.
  if (error != std::errc{} || end != text.data() + text.size() || limit < 1 || limit > 50) return std::nullopt;
  return limit;
}

} // namespace

void add_front_desk_routes(Router &router, Service &service) {
  const auto read = [&service](MemberHandler handler) {
    return member_endpoint(service, Right::read, Body::none, std::move(handler));
  };

  router.get("/v1/today", read([](MemberCall &call, const auto &) {
               // Expiry is settled first so the summary does not count expired approvals as
               // pending.
               settle_expiry(call.business, call.now_ms);
               return ok(today_summary(call.business, call.now_ms));
             }));
  router.get("/v1/onboarding", read([](MemberCall &call, const auto &) { return ok(onboarding(call.business)); }));
  router.get("/v1/policy", read([](MemberCall &call, const auto &) {
               const auto policy = call.business.value("policy", nlohmann::json::object());
               // Without stored values, the mode reads "disabled" and the live actions are an
               // empty list.
               return ok({{"execution_mode", policy.value("execution_mode", "disabled")},
                          {"live_actions", policy.value("live_actions", nlohmann::json::array())}});
             }));
  router.get("/v1/brask/calls", read([](MemberCall &call, const httplib::Request &request) {
               // An absent outcome parameter reads as an empty string, which lists every call.
               return ok({{"calls", calls_list(call.business, request.get_param_value("outcome"))},
                          {"summary", calls_summary(call.business)}});
             }));
  router.post("/v1/brask/sync",
              member_endpoint(service, Right::operate, Body::none,
                              [](MemberCall &call, const auto &) { return import_calls(call.business, call.now_ms); }));

  router.get("/v1/approvals", read([](MemberCall &call, const auto &) {
               settle_expiry(call.business, call.now_ms);
               return ok({{"approvals", approvals_json(call.business)}});
             }));
  for (const bool approve : {true, false}) {
    router.post(std::string(R"(/v1/approvals/([^/]+)/)") + (approve ? "approve" : "reject"),
                member_endpoint(service, Right::decide, Body::json,
                                [approve](MemberCall &call, const httplib::Request &request) {
                                  // Expiry is settled before deciding, so the decision sees
                                  // approvals that have already expired as such.
                                  settle_expiry(call.business, call.now_ms);
                                  return decide_approval(call.business, request.matches[1].str(), approve, call.body,
                                                         decider_of(call));
                                }));
    router.post(std::string(R"(/v1/office/drafts/([^/]+)/)") + (approve ? "approve" : "reject"),
                member_endpoint(service, Right::decide, approve ? Body::json : Body::none,
                                [approve](MemberCall &call, const httplib::Request &request) {
                                  return decide_office_draft(call.business, request.matches[1].str(), approve,
                                                             call.body, decider_of(call));
                                }));
  }
  router.post(
      R"(/v1/approvals/([^/]+)/execute)",
      member_endpoint(service, Right::decide, Body::none, [](MemberCall &call, const httplib::Request &request) {
        return run_approval(call.business, request.matches[1].str(), decider_of(call));
      }));

  router.get("/v1/workflows", read([](MemberCall &call, const httplib::Request &request) {
               const auto limit = workflow_limit(request);
               if (!limit) return fail(400, "The limit must be a whole number from 1 to 50.");
               nlohmann::json runs = nlohmann::json::array();
               for (const auto &run : call.business.value("workflows", nlohmann::json::array())) {
                 // The first `limit` runs are kept in stored order; the remaining runs are passed
                 // over without being added.
                 if (static_cast<int>(runs.size()) < *limit) runs.push_back(run);
               }
               return ok({{"workflows", runs}});
             }));
  router.post(
      "/v1/workflows/follow-up-drafts",
      member_endpoint(service, Right::operate, Body::json, [](MemberCall &call, const httplib::Request &request) {
        // The Idempotency-Key header is passed on as it is, and is empty when the header is
        // absent.
        return draft_follow_ups(call.business, request.get_header_value("Idempotency-Key"),
                                call.member.organization_name, call.now_ms);
      }));

  router.get("/v1/connections", read([](MemberCall &call, const auto &) {
               return ok({{"connections", call.business.value("connections", nlohmann::json::array())}});
             }));
  router.post(R"(/v1/connections/([^/]+)/test)",
              member_endpoint(service, Right::administer, Body::none, [](MemberCall &call, const httplib::Request &r) {
                return on_connection(call, r.matches[1], [](nlohmann::json &c) {
                  // The test only reports whether the stored status is "active"; nothing outside
                  // the document is contacted.
                  return ok({{"ok", c.value("status", "") == "active"}});
                });
              }));
  for (const bool reactivate : {true, false}) {
    router.post(std::string(R"(/v1/connections/([^/]+)/)") + (reactivate ? "reactivate" : "revoke"),
                member_endpoint(service, Right::administer, Body::none,
                                [reactivate](MemberCall &call, const httplib::Request &r) {
                                  return on_connection(call, r.matches[1], [reactivate](nlohmann::json &c) {
                                    // Reactivating or revoking only sets the status, and the
                                    // updated connection is returned.
                                    c["status"] = reactivate ? "active" : "revoked";
                                    return ok(c);
                                  });
                                }));
  }

  router.get("/v1/admin/status", read([](MemberCall &call, const auto &) {
               const auto admin = call.business.value("admin", nlohmann::json::object());
               return ok({{"paused", admin.value("paused", false)},
                          {"server_paused", false},
                          {"paused_by", admin.value("paused_by", nlohmann::json())},
                          {"paused_at", admin.value("paused_at", nlohmann::json())},
                          {"paused_reason", admin.value("paused_reason", nlohmann::json())},
                          {"usage_today", usage_today(call.business, call.now_ms)}});
             }));
  router.post("/v1/admin/pause",
              member_endpoint(service, Right::administer, Body::json, [](MemberCall &call, const auto &) {
                const auto reason = call.body.find("reason");
                // The reason must be a string of at most 500 bytes, as size() counts bytes. An
                // empty string is accepted.
                if (reason == call.body.end() || !reason->is_string() || reason->get<std::string>().size() > 500) {
                  return fail(400, "Say why you are pausing, in up to 500 characters.");
                }
                // operator[] creates the admin object when the business has none.
                auto &admin = call.business["admin"];
                admin["paused"] = true;
                admin["paused_by"] = call.member.display_name;
                admin["paused_at"] = iso_time(call.now_ms);
                admin["paused_reason"] = *reason;
                return ok({{"paused", true}});
              }));
  router.post("/v1/admin/resume",
              member_endpoint(service, Right::administer, Body::none, [](MemberCall &call, const auto &) {
                auto &admin = call.business["admin"];
                admin["paused"] = false;
                // Resuming sets the pause details to null rather than removing them, so the status
                // route reads null either way.
                admin["paused_by"] = nullptr;
                admin["paused_at"] = nullptr;
                admin["paused_reason"] = nullptr;
                return ok({{"paused", false}});
              }));

  router.get("/v1/office/drafts", read([](MemberCall &call, const auto &) {
               return ok({{"drafts", office_drafts_json(call.business)}});
             }));
  router.get("/v1/office/features", read([](MemberCall &call, const auto &) {
               const auto features = call.business.value("features", nlohmann::json::object());
               // Each feature flag reads false unless the business stores it.
               return ok({{"posts", features.value("posts", false)},
                          {"designs", features.value("designs", false)},
                          {"onboarding", features.value("onboarding", false)}});
             }));
}

} // namespace orvik::dev
