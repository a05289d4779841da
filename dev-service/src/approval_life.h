#pragma once

#include "reply.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik::dev {

// The fingerprint of what a person saw: the proposed action and draft of an approval, or the
// words and figures of an office draft. Object keys are sorted, so equal content gives equal digests.
std::string action_digest(const nlohmann::json &approval);
std::string content_digest(const nlohmann::json &draft);

// Pending approvals whose time ran out become "expired".
void settle_expiry(nlohmann::json &business, std::int64_t now_ms);

// Approvals as the console reads them, newest first, each with its digest.
nlohmann::json approvals_json(const nlohmann::json &business);
nlohmann::json office_drafts_json(const nlohmann::json &business);

struct Decider {
  std::string name;
  std::string time; // ISO
};

// pending -> approved or rejected; anything else, a changed digest or a paused business is 409.
Reply decide_approval(nlohmann::json &business, std::string_view id, bool approve, const nlohmann::json &body,
                      const Decider &decider);

// approved -> consumed, by the run policy: live only for kinds it lists, else inside the records.
Reply run_approval(nlohmann::json &business, std::string_view id, const Decider &decider);

// Office drafts: "draft" -> "approved" or "rejected"; a draft held by the safety check cannot be approved.
Reply decide_office_draft(nlohmann::json &business, std::string_view id, bool approve, const nlohmann::json &body,
                          const Decider &decider);

bool is_paused(const nlohmann::json &business);
Reply paused_reply();

} // namespace orvik::dev
