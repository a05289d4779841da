/*
 * Registers the account HTTP routes: auth settings, demonstration accounts and sign-in, sign-up,
 * the signed-in person's businesses, the tour flag, billing and product accounts. Routes that take
 * a body parse it with body_of and check the business name before entering service.world.with, so
 * bad input is refused without touching the world. Every read or change of the directory and
 * businesses happens inside service.world.with. Routes for a signed-in member go through
 * member_endpoint, which is given the right each one needs and whether a JSON body is expected,
 * and hands the handler a MemberCall holding the member, their business and the body.
 */
#include "account_routes.h"

#include "billing.h"
#include "clock.h"
#include "crypto.h"
#include "member_call.h"
#include "request_body.h"

namespace orvik::dev {

namespace {

// Upper bound in bytes, measured after trimming, so a 121-byte name is refused.
constexpr std::size_t name_limit = 120;

// Gives the field's text without leading or trailing spaces, tabs or line breaks. A missing or
// non-string field gives an empty string. An all-blank value also ends empty: the first erase
// removes everything because find_first_not_of returns npos, and the second then erases from npos
// + 1, which is 0, on the empty string.
std::string trimmed(const nlohmann::json &body, const char *field) {
  const auto it = body.find(field);
  if (it == body.end() || !it->is_string()) return "";
  std::string text = *it;
  text.erase(0, text.find_first_not_of(" \t\r\n"));
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  return text;
}

// A new business, its owner as admin, and a fresh copy of the starting data.
std::string create_business(World &world, const std::string &user_id, const std::string &name) {
  // Ids are "org-" followed by the first eight characters of a random UUID.
  const std::string id = "org-" + random_uuid().substr(0, 8);
  world.directory["organizations"].push_back({{"id", id}, {"name", name}});
  world.directory["memberships"].push_back({{"user_id", user_id}, {"organization_id", id}, {"role", "admin"}});
  // The business's own data starts as world.new_business, the shared starting data.
  world.businesses.emplace(id, world.new_business);
  return id;
}

// Adds a person record for the user only when none exists. An existing record keeps its display
// name, which is filled in only when it is empty.
void ensure_person(World &world, const std::string &user_id, const std::string &display_name) {
  for (auto &p : world.directory["people"]) {
    if (p.value("id", "") == user_id) {
      if (p.value("display_name", "").empty()) p["display_name"] = display_name;
      return;
    }
  }
  world.directory["people"].push_back({{"id", user_id}, {"display_name", display_name}});
}

// Turns any body problem into a failure reply carrying the problem's status and message, so
// callers only check which alternative they got.
std::variant<nlohmann::json, Reply> body_of(const httplib::Request &request) {
  auto body = json_object_body(request.body, false);
  if (const auto *problem = std::get_if<BodyProblem>(&body)) return fail(problem->status, problem->message);
  return std::get<nlohmann::json>(body);
}

// Empty or over-limit names give a 400 reply; nullopt means the name is accepted.
std::optional<Reply> bad_business_name(const std::string &name) {
  if (name.empty()) return fail(400, "Give your business a name.");
  if (name.size() > name_limit) return fail(400, "Keep the business name under 120 characters.");
  return std::nullopt;
}

// Starts from the values of an unlinked product and overlays the stored record with update, so
// stored keys replace these defaults and keys the record lacks keep them. A product not listed on
// the business is 404.
Reply product_account(const MemberCall &call, const std::string &product) {
  const auto products = call.business.value("products", nlohmann::json::object());
  if (!products.contains(product)) return fail(404, "There is no product called " + product + ".");
  nlohmann::json account = {
      {"linked", false},   {"mode", nullptr},
      {"name", nullptr},   {"businesses", nlohmann::json::array()},
      {"can_link", false}, {"reason", "Linking an outside account isn't possible on this local service."},
      {"can_set_up", true}};
  account.update(products[product]);
  return ok(account);
}

} // namespace

void add_account_routes(Router &router, Service &service) {
  // The auth url given to clients is this service's own origin, so clients sign in against this
  // service.
  router.get("/v1/auth/config", [&service](const httplib::Request &) {
    return ok({{"supabase", {{"url", service.origin}, {"publishable_key", service.settings.publishable_key}}},
               {"self_signup", true},
               {"development_sign_in", true}});
  });

  router.get("/v1/dev/accounts", [&service](const httplib::Request &) {
    return service.world.with([](World &world) {
      nlohmann::json accounts = nlohmann::json::array();
      // One entry per membership. The user's memberships are searched for the matching
      // organization so that its name and role come from memberships_of; a user in two businesses
      // appears twice.
      for (const auto &m : world.directory["memberships"]) {
        const std::string user_id = m.value("user_id", "");
        for (const auto &o : memberships_of(world, user_id)) {
          if (o["id"] != m.value("organization_id", "")) continue;
          accounts.push_back({{"user_id", user_id},
                              {"organization_id", o["id"]},
                              {"display_name", display_name_of(world, user_id)},
                              {"organization_name", o["name"]},
                              {"role", o["role"]}});
        }
      }
      return ok({{"accounts", accounts}});
    });
  });

  router.post("/v1/dev/login", [&service](const httplib::Request &request) {
    auto body = body_of(request);
    if (auto *refused = std::get_if<Reply>(&body)) return *refused;
    const auto &b = std::get<nlohmann::json>(body);
    return service.world.with([&](World &world) {
      const std::string user_id = b.value("user_id", "");
      const std::string organization_id = b.value("organization_id", "");
      // Sign-in succeeds only for a user who is a member of the requested organization; the token
      // is bound to that user, that organization and the current clock time.
      for (const auto &o : memberships_of(world, user_id)) {
        if (o["id"] == organization_id) {
          return ok({{"access_token", development_token(service, user_id, organization_id, service.clock.now_ms())}});
        }
      }
      return fail(404, "There is no such demonstration account. Pick one from the list.");
    });
  });

  router.post("/v1/dev/signup", [&service](const httplib::Request &request) {
    auto body = body_of(request);
    if (auto *refused = std::get_if<Reply>(&body)) return *refused;
    const auto &b = std::get<nlohmann::json>(body);
    const std::string name = trimmed(b, "business_name");
    if (auto bad = bad_business_name(name)) return *bad;
    const std::string your_name = trimmed(b, "your_name");
    return service.world.with([&](World &world) {
      // Development sign-up creates a new user as well as the business, and the token returned
      // signs the caller in as that business's admin.
      const std::string user_id = "u-" + random_uuid().substr(0, 8);
      ensure_person(world, user_id, your_name.empty() ? "Owner" : your_name);
      const std::string organization_id = create_business(world, user_id, name);
      return ok({{"access_token", development_token(service, user_id, organization_id, service.clock.now_ms())}});
    });
  });

  router.get("/v1/me/organizations", [&service](const httplib::Request &request) {
    return service.world.with([&](World &world) {
      // person_of resolves the caller from the request; any refusal is passed back unchanged.
      auto person = person_of(service, world, request, service.clock.now_ms());
      if (auto *refused = std::get_if<Reply>(&person)) return *refused;
      return ok({{"organizations", memberships_of(world, std::get<Person>(person).user_id)}});
    });
  });

  // Unlike /v1/dev/signup, the caller must already be signed in, and the new business is added to
  // their existing user.
  router.post("/v1/signup", [&service](const httplib::Request &request) {
    auto body = body_of(request);
    if (auto *refused = std::get_if<Reply>(&body)) return *refused;
    const auto &b = std::get<nlohmann::json>(body);
    const std::string name = trimmed(b, "business_name");
    if (auto bad = bad_business_name(name)) return *bad;
    return service.world.with([&](World &world) {
      auto person = person_of(service, world, request, service.clock.now_ms());
      if (auto *refused = std::get_if<Reply>(&person)) return *refused;
      const std::string user_id = std::get<Person>(person).user_id;
      std::string your_name = trimmed(b, "your_name");
      // With no name given, the account email up to the '@' is used; an email without '@' is used
      // whole, because find gives npos and substr then keeps everything. "Owner" is used when no
      // such user is found.
      if (your_name.empty()) {
        const auto *user = world.identity.user_by_id(user_id);
        your_name = user ? user->email.substr(0, user->email.find('@')) : "Owner";
      }
      ensure_person(world, user_id, your_name);
      const std::string id = create_business(world, user_id, name);
      return ok({{"organization", {{"id", id}, {"name", name}, {"role", "admin"}}}});
    });
  });

  router.get("/v1/me", member_endpoint(service, Right::read, Body::none, [](MemberCall &call, const auto &) {
               return ok({{"user_id", call.member.user_id},
                          {"organization_id", call.member.organization_id},
                          {"organization_name", call.member.organization_name},
                          {"role", call.member.role},
                          {"display_name", call.member.display_name}});
             }));

  router.get("/v1/tour", member_endpoint(service, Right::read, Body::none, [](MemberCall &call, const auto &) {
               // Tour completion is per person: the business keeps the ids of users who are done
               // in tour_done.
               const auto done = call.business.value("tour_done", nlohmann::json::array());
               return ok({{"done", std::find(done.begin(), done.end(), call.member.user_id) != done.end()}});
             }));

  // Each person's own tour flag, so a viewer may set it too.
  router.post("/v1/tour", member_endpoint(service, Right::read, Body::json, [](MemberCall &call, const auto &) {
                const std::string how = call.body.value("how", "");
                if (how != "finished" && how != "skipped" && how != "replayed") {
                  return fail(400, "Say how the tour ended: finished, skipped or replayed.");
                }
                auto &done = call.business["tour_done"];
                // Each user id is added only once, so replaying does not grow the list; any
                // accepted value of how marks the tour done.
                if (std::find(done.begin(), done.end(), call.member.user_id) == done.end()) {
                  done.push_back(call.member.user_id);
                }
                return ok({{"done", true}, {"how", how}});
              }));

  router.get("/v1/billing", member_endpoint(service, Right::read, Body::none, [](MemberCall &call, const auto &) {
               // Plans on offer come from the world directory, and are empty when it lists none.
               return ok(plan_state(call.business, call.world.directory.value("plans", nlohmann::json::array())));
             }));
  router.post("/v1/billing/checkout",
              member_endpoint(service, Right::administer, Body::json, [](MemberCall &call, const auto &) {
                return checkout_page(call.business, call.world.directory.value("plans", nlohmann::json::array()),
                                     call.body.value("plan", ""));
              }));
  router.post("/v1/billing/portal",
              member_endpoint(service, Right::administer, Body::none,
                              [](MemberCall &call, const auto &) { return billing_page(call.business); }));

  router.get(R"(/v1/products/([a-z]+)/account)",
             member_endpoint(service, Right::read, Body::none, [](MemberCall &call, const httplib::Request &request) {
               // The route pattern admits only lowercase letters, so matches[1] is the product
               // name.
               return product_account(call, request.matches[1]);
             }));
  router.post(
      R"(/v1/products/([a-z]+)/setup)",
      member_endpoint(service, Right::administer, Body::json, [](MemberCall &call, const httplib::Request &request) {
        const std::string product = request.matches[1];
        // Only products already listed on the business can be set up, and only once: a second
        // setup is 409.
        auto &products = call.business["products"];
        if (!products.contains(product)) {
          return fail(404, "There is no product called " + product + ".");
        }
        if (products[product].value("linked", false)) {
          return fail(409, "That is already set up for this business.");
        }
        // Setting up links the product in direct mode with a single business named after the
        // organization, with id "<product>-<organization id>" and the role owner.
        products[product]["linked"] = true;
        products[product]["mode"] = "direct";
        products[product]["name"] = call.member.organization_name;
        products[product]["businesses"] = {{{"id", product + "-" + call.member.organization_id},
                                            {"name", call.member.organization_name},
                                            {"role", "owner"}}};
        return ok({{"linked", true}});
      }));
}

} // namespace orvik::dev
