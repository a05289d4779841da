/*
 * Guards the business endpoints. member_endpoint wraps a handler so that each request has its body
 * parsed first. Then, inside world.with, person_of turns its bearer token into a Person, its
 * organisation is taken from the token or the X-Corvane-Organization header, the caller's role is
 * read from the directory and checked against the Right the endpoint needs. Only then does the
 * handler run, with a MemberCall holding the world, the business record and the body. Development
 * tokens carry their own organisation; identity tokens must be aal2 and name a session still in
 * the identity state.
 */
#include "member_call.h"

#include "request_body.h"
#include "signed_token.h"

namespace orvik::dev {

namespace {

// 12 hours, that is 43200 seconds.
constexpr std::int64_t development_token_seconds = 12 * 3600;
constexpr std::string_view development_kind = "development";

std::string bearer(const httplib::Request &request) {
  const std::string header = request.get_header_value("Authorization");
  // The prefix is case-sensitive with exactly one space; anything else gives an empty token and so
  // a 401.
  return header.starts_with("Bearer ") ? header.substr(7) : "";
}

// Rights nest: read is open to every role, operate to operator and above, decide to approver and
// admin, administer to admin alone.
bool allowed(Right right, std::string_view role) {
  switch (right) {
  case Right::read:
    return true;
  case Right::operate:
    return can_operate(role);
  case Right::decide:
    return can_decide(role);
  case Right::administer:
    return is_admin(role);
  }
  // Reached only for a value outside the enum.
  return false;
}

std::string refusal(Right right) {
  switch (right) {
  case Right::operate:
    return "Only an operator, approver or admin can do that. Ask your business's admin.";
  case Right::decide:
    return "Only an approver or admin can decide that. Ask your business's admin.";
  // Covers administer; read never reaches here, since allowed always grants it.
  default:
    return "Only an admin can change that. Ask your business's admin.";
  }
}

} // namespace

bool can_operate(std::string_view role) { return role == "admin" || role == "approver" || role == "operator"; }
bool can_decide(std::string_view role) { return role == "admin" || role == "approver"; }
bool is_admin(std::string_view role) { return role == "admin"; }

std::string display_name_of(const World &world, const std::string &user_id) {
  // Missing "people" or id fields read as empty, so an unknown user gets an empty name.
  for (const auto &p : world.directory.value("people", nlohmann::json::array())) {
    if (p.value("id", "") == user_id) return p.value("display_name", "");
  }
  return "";
}

nlohmann::json memberships_of(const World &world, const std::string &user_id) {
  nlohmann::json out = nlohmann::json::array();
  // One entry per membership whose organisation exists; a membership with no role reads as
  // "viewer", which grants read only.
  for (const auto &m : world.directory.value("memberships", nlohmann::json::array())) {
    if (m.value("user_id", "") != user_id) continue;
    for (const auto &o : world.directory.value("organizations", nlohmann::json::array())) {
      if (o.value("id", "") == m.value("organization_id", "")) {
        out.push_back({{"id", o["id"]}, {"name", o.value("name", "")}, {"role", m.value("role", "viewer")}});
      }
    }
  }
  return out;
}

std::string development_token(const Service &service, const std::string &user_id, const std::string &organization_id,
                              std::int64_t now_ms) {
  // The kind claim is what makes person_of take sub and organization_id as they stand, skipping
  // the session checks.
  return sign_token({{"iss", service.origin + "/v1/dev"},
                     {"sub", user_id},
                     {"organization_id", organization_id},
                     {"kind", development_kind},
                     {"iat", now_ms / 1000},
                     {"exp", now_ms / 1000 + development_token_seconds}},
                    service.settings.token_signing_key);
}

std::variant<Person, Reply> person_of(Service &service, World &world, const httplib::Request &request,
                                      std::int64_t now_ms) {
  const std::string token = bearer(request);
  if (token.empty()) return fail(401, "Your sign-in has ended. Sign in again to carry on.");
  // The clock is handed over in seconds, matching the iat and exp claims.
  const auto checked = check_token(token, service.settings.token_signing_key, now_ms / 1000);
  if (std::holds_alternative<TokenRejected>(checked)) {
    return fail(401, "Your sign-in has ended. Sign in again to carry on.");
  }
  const auto &claims = std::get<nlohmann::json>(checked);
  if (claims.value("kind", "") == development_kind) {
    return Person{claims.value("sub", ""), claims.value("organization_id", "")};
  }
  // Identity tokens count only after the 2-step sign-in, and only while their session lasts.
  if (claims.value("aal", "") != "aal2") return fail(401, "Finish the 2-step sign-in, then try again.");
  // A token whose session is no longer in the list is refused even before it expires.
  if (!world.identity.session_by_id(claims.value("session_id", ""))) {
    return fail(401, "Your sign-in has ended. Sign in again to carry on.");
  }
  // Identity tokens name no organisation, so the header has to choose one.
  return Person{claims.value("sub", ""), ""};
}

Router::Handler member_endpoint(Service &service, Right right, Body body_rule, MemberHandler handler) {
  return [&service, right, body_rule, handler](const httplib::Request &request) -> Reply {
    // Body::none passes true to json_object_body; body problems are answered before the world is
    // locked.
    auto body = json_object_body(request.body, body_rule == Body::none);
    if (const auto *problem = std::get_if<BodyProblem>(&body)) return fail(problem->status, problem->message);

    // Everything from the token check to the handler runs while world.with holds the world, so the
    // membership checked is the one the handler acts on.
    return service.world.with([&](World &world) -> Reply {
      const std::int64_t now_ms = service.clock.now_ms();
      auto person = person_of(service, world, request, now_ms);
      if (auto *refused = std::get_if<Reply>(&person)) return *refused;
      const Person who = std::get<Person>(person);

      const std::string header = request.get_header_value("X-Corvane-Organization");
      // A development token's organisation cannot be swapped by a different header; a matching
      // header or no header is accepted.
      if (!who.organization_in_token.empty() && !header.empty() && header != who.organization_in_token) {
        return fail(403, "This sign-in is for another business. Sign in again to switch.");
      }
      const std::string organization = header.empty() ? who.organization_in_token : header;
      if (organization.empty()) return fail(403, "Choose one of your businesses first.");

      Member member{who.user_id, display_name_of(world, who.user_id), organization, "", ""};
      // If the directory lists the organisation more than once, the last matching membership
      // decides the name and role.
      for (const auto &m : memberships_of(world, who.user_id)) {
        if (m["id"] == organization) {
          member.organization_name = m["name"];
          member.role = m["role"];
        }
      }
      const auto business = world.businesses.find(organization);
      // A membership and a business record are both required, and a missing one gives the same
      // 403.
      if (member.role.empty() || business == world.businesses.end()) {
        return fail(403, "You don't have access to that business. Ask its admin if you need it.");
      }
      if (!allowed(right, member.role)) return fail(403, refusal(right));

      // The body referenced here stays alive because the handler returns before the outer lambda
      // does.
      MemberCall call{service, world, now_ms, member, business->second, std::get<nlohmann::json>(body)};
      return handler(call, request);
    });
  };
}

} // namespace orvik::dev
