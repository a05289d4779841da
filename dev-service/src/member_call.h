#pragma once

#include "reply.h"
#include "router.h"
#include "service.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace orvik::dev {

// Who is asking, in which business, with which role.
struct Member {
  std::string user_id;
  std::string display_name;
  std::string organization_id;
  std::string organization_name;
  std::string role; // "admin", "approver", "operator", anything else reads only
};

bool can_operate(std::string_view role);
bool can_decide(std::string_view role);
bool is_admin(std::string_view role);

enum class Right { read, operate, decide, administer };
enum class Body { none, json };

// What a business handler gets while it holds the world.
struct MemberCall {
  Service &service;
  World &world;
  std::int64_t now_ms;
  Member member;
  nlohmann::json &business;
  const nlohmann::json &body;
};

using MemberHandler = std::function<Reply(MemberCall &, const httplib::Request &)>;

// Checks the token, the organisation, the role and the body before the handler runs.
Router::Handler member_endpoint(Service &service, Right right, Body body, MemberHandler handler);

// The person behind a token, without an organisation (for the list of their businesses and sign-up).
struct Person {
  std::string user_id;
  std::string organization_in_token; // development tokens name one
};
std::variant<Person, Reply> person_of(Service &service, World &world, const httplib::Request &request,
                                      std::int64_t now_ms);

std::string display_name_of(const World &world, const std::string &user_id);
nlohmann::json memberships_of(const World &world, const std::string &user_id);

// A development token for one person in one business.
std::string development_token(const Service &service, const std::string &user_id, const std::string &organization_id,
                              std::int64_t now_ms);

} // namespace orvik::dev
