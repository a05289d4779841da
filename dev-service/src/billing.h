#pragma once

#include "reply.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace orvik::dev {

// The plan state of the plan screen, with the plans on offer.
nlohmann::json plan_state(const nlohmann::json &business, const nlohmann::json &plans);

// Addresses on Stripe's own pages for this business. No payment happens here: the pages are only
// named, and the plan changes only when the payment side says so.
Reply checkout_page(const nlohmann::json &business, const nlohmann::json &plans, std::string_view plan_id);
Reply billing_page(const nlohmann::json &business);

} // namespace orvik::dev
