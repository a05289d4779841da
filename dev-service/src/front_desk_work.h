#pragma once

#include "reply.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik::dev {

// Today's use against the business's daily limits; counts start again each UTC day.
nlohmann::json usage_today(nlohmann::json &business, std::int64_t now_ms);

// A follow-up drafting run: one step and one pending approval per call that needs a follow-up and
// has none yet. The same idempotency key gives back the same run and drafts nothing more.
Reply draft_follow_ups(nlohmann::json &business, std::string_view idempotency_key, std::string_view business_name,
                       std::int64_t now_ms);

// Reads the calls waiting on the phone side: new and updated calls (a batch at a time), leaving
// calls still in progress for next time and practice and unfinished calls out.
Reply import_calls(nlohmann::json &business, std::int64_t now_ms);

} // namespace orvik::dev
