/*
 * Works out a business's plan state from its billing record and the plans on offer, and names the
 * checkout and billing-portal pages. checkout_page builds on plan_state and runs its refusals in a
 * fixed order before naming a page. Neither function changes the business; both page addresses end
 * in random hex.
 */
#include "billing.h"

#include "crypto.h"
#include "service_build_settings.h"

namespace orvik::dev {

namespace {

const nlohmann::json *plan_by_id(const nlohmann::json &plans, std::string_view id) {
  for (const auto &plan : plans) {
    if (plan.value("id", "") == id) return &plan;
  }
  return nullptr;
}

} // namespace

nlohmann::json plan_state(const nlohmann::json &business, const nlohmann::json &plans) {
  const auto billing = business.value("billing", nlohmann::json::object());
  // Set-up is needed until the product stored under "brask" is linked.
  const bool receptionist = business.value("products", nlohmann::json::object())
                                .value("brask", nlohmann::json::object())
                                .value("linked", false);
  // Missing billing fields default to false, zero or null. name and minutes stay null and 0 unless
  // plan is a string naming a plan on offer.
  nlohmann::json state = {{"run_by_orvik", billing.value("run_by_orvik", false)},
                          {"active", billing.value("active", false)},
                          {"plan", billing.value("plan", nlohmann::json())},
                          {"name", nullptr},
                          {"used", billing.value("used", 0)},
                          {"minutes", 0},
                          {"set_up_needed", !receptionist},
                          {"online", billing.value("online", false)},
                          {"manage", billing.value("manage", false)},
                          {"plans", plans}};
  if (state["plan"].is_string()) {
    if (const auto *plan = plan_by_id(plans, state["plan"].get<std::string>())) {
      state["name"] = plan->value("name", "");
      state["minutes"] = plan->value("minutes", 0);
    }
  }
  return state;
}

Reply checkout_page(const nlohmann::json &business, const nlohmann::json &plans, std::string_view plan_id) {
  // Refusals in order: an unknown plan is 400, then run by ORVIK, set-up needed, already active
  // and online payment off are each 409, so a business failing several checks gets the first
  // message.
  if (!plan_by_id(plans, plan_id)) return fail(400, "Choose one of the plans on offer.");
  const auto state = plan_state(business, plans);
  if (state["run_by_orvik"]) return fail(409, "This business is run by ORVIK and isn't billed.");
  if (state["set_up_needed"]) return fail(409, "Set up your receptionist first. Your plan belongs to it.");
  if (state["active"]) return fail(409, "This business already has a plan. Use Manage billing to change it.");
  if (!state["online"]) return fail(409, "Online payment isn't switched on for this business yet.");
  return ok({{"url", "https://" + std::string(stripe_checkout_host) + "/c/pay/cs_test_" + hex(random_bytes(12))}});
}

Reply billing_page(const nlohmann::json &business) {
  // The portal is named only once billing.manage is true.
  if (!business.value("billing", nlohmann::json::object()).value("manage", false)) {
    return fail(409, "This business has no billing account yet. Choose a plan first.");
  }
  return ok({{"url", "https://" + std::string(stripe_billing_host) + "/p/session/test_" + hex(random_bytes(12))}});
}

} // namespace orvik::dev
