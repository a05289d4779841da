#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace orvik::dev {

// The day's record for the Today screen, computed from the stored calls, approvals and office
// drafts at `now_ms`: the strip of the last 24 hours (or of the latest day with calls), the
// pipeline, a finding, the next action, warnings and the queue of pending approvals, hottest first.
nlohmann::json today_summary(const nlohmann::json &business, std::int64_t now_ms);

// `total`, `needs_follow_up`, `ready_to_draft` and `by_outcome` over all stored calls.
nlohmann::json calls_summary(const nlohmann::json &business);

// The set-up checklist, each step done by what the business has really done.
nlohmann::json onboarding(const nlohmann::json &business);

// Calls newest first, optionally only those with one outcome.
nlohmann::json calls_list(const nlohmann::json &business, std::string_view outcome);

} // namespace orvik::dev
