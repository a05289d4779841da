/*
 * Keeps a business's JSON record for the front desk: daily usage counters, follow-up drafting runs
 * and the import of calls waiting on the phone side. Both entry points refuse while the business
 * is paused, and each charges a daily counter reached through usage_today, which first rolls the
 * counters over when the date changes. Drafting is replayable: the idempotency key maps to the run
 * id, and a repeated key returns the stored run. Importing moves entries from "phone_side" into
 * "calls", or merges them into existing calls, and keeps the rest queued for later.
 */
#include "front_desk_work.h"

#include "approval_life.h"
#include "clock.h"
#include "crypto.h"

namespace orvik::dev {

namespace {

// At most this many new or updated calls are taken per import. For example, six waiting new calls
// import four, set more_to_fetch, and leave two queued.
constexpr std::size_t import_batch = 4;

// Calls usage_today first so the counter belongs to today's date. Returns a reference into the
// business JSON so the caller can raise the count in place.
nlohmann::json &counter(nlohmann::json &business, std::int64_t now_ms, const std::string &name) {
  usage_today(business, now_ms);
  return business["admin"]["usage"][name];
}

// Returns the text before the first space, or the whole string when there is no space, because
// find gives npos and substr then takes everything. "Ana Lee" gives "Ana". A missing or non-string
// name gives "there", so the greeting reads "Kia ora there".
std::string first_name(const nlohmann::json &name) {
  if (!name.is_string()) return "there";
  const std::string full = name;
  return full.substr(0, full.find(' '));
}

// Builds one pending approval for a call. Any channel other than "sms" is treated as email. The
// approval expires seven days after creation: 7 * 24 * 3600 * 1000 = 604,800,000 ms.
nlohmann::json follow_up_approval(const nlohmann::json &call, std::string_view business_name, std::int64_t now_ms) {
  const std::string need = call.value("need", "");
  const bool sms = call.value("channel", "sms") == "sms";
  // A need of "boiler repair" gives the subject "Following up: boiler repair"; an empty need gives
  // the generic subject.
  const std::string subject = need.empty() ? "Following up on your call" : "Following up: " + need;
  const std::string content =
      "Kia ora " + first_name(call.value("contact_name", nlohmann::json())) + ", thanks for calling " +
      std::string(business_name) + (need.empty() ? "" : " about " + need) + ". " +
      (sms ? "Reply here" : "Reply to this email") + " with a time that suits and we'll sort it out.";
  return {{"id", "apr-" + random_uuid().substr(0, 8)},
          {"status", "pending"},
          {"action", nullptr},
          {"call_id", call.value("id", "")},
          {"draft",
           {{"contact_name", call.value("contact_name", nlohmann::json())},
            {"subject", subject},
            {"content", content},
            {"priority", call.value("priority", nlohmann::json())},
            {"channel", sms ? "sms" : "email"},
            {"need", need},
            {"call_summary", call.value("summary", "")},
            {"source_refs",
             {{"outcome", call.value("outcome", "")},
              {"source_timestamp", call.value("source_timestamp", "")},
              {"external_id", call.value("external_id", "")}}},
            {"generated_by", "office team"},
            {"confidence", 0.8}}},
          {"requested_by", "Follow-up writer"},
          {"decided_by", nullptr},
          {"decided_at", nullptr},
          {"decision_reason", nullptr},
          {"execution", nullptr},
          {"created_at", iso_time(now_ms)},
          {"expires_at", iso_time(now_ms + 7LL * 24 * 3600 * 1000)}};
}

} // namespace

// The first ten characters of the ISO time are the date. When the stored date differs, both
// counters restart at zero. Returns used/limit pairs, where a missing limit reads as 0 and so
// allows nothing.
nlohmann::json usage_today(nlohmann::json &business, std::int64_t now_ms) {
  auto &admin = business["admin"];
  const std::string today = iso_time(now_ms).substr(0, 10);
  if (admin.value("usage_date", "") != today) {
    admin["usage_date"] = today;
    admin["usage"] = {{"zanter_drafts", 0}, {"brask_imports", 0}};
  }
  const auto limits = admin.value("limits", nlohmann::json::object());
  return {{"zanter_drafts", {{"used", admin["usage"]["zanter_drafts"]}, {"limit", limits.value("zanter_drafts", 0)}}},
          {"brask_imports", {{"used", admin["usage"]["brask_imports"]}, {"limit", limits.value("brask_imports", 0)}}}};
}

// Steps run in this order: key check, replay, pause, quota, drafting. A replayed key therefore
// returns its run even while paused. The quota is all or nothing. With 18 used, a limit of 20 and
// 3 candidates, 21 > 20 gives 429 and nothing is drafted. With no candidates, the limit is not
// checked and a "completed_no_candidates" run is still recorded.
Reply draft_follow_ups(nlohmann::json &business, std::string_view idempotency_key, std::string_view business_name,
                       std::int64_t now_ms) {
  if (idempotency_key.empty() || idempotency_key.size() > 200) {
    return fail(400, "Send an Idempotency-Key header of up to 200 characters.");
  }
  auto &runs = business["workflows"];
  // On the non-const record, operator[] adds a null entry when no key map exists yet, and contains
  // on null is false.
  const auto &keys = business["idempotency_keys"];
  // If the key is known but its run is no longer in "workflows", the loop finds nothing and a
  // fresh run is drafted. The key is then remapped to the new run.
  if (keys.contains(std::string(idempotency_key))) {
    const std::string run_id = keys[std::string(idempotency_key)];
    for (const auto &run : runs) {
      if (run.value("id", "") == run_id) return ok(run);
    }
  }
  if (is_paused(business)) return paused_reply();

  // Candidate ids are gathered first so the quota can be checked against the full count before any
  // call is marked drafted.
  nlohmann::json candidates = nlohmann::json::array();
  for (auto &call : business["calls"]) {
    if (call.value("needs_follow_up", false) && !call.value("drafted", false)) candidates.push_back(call["id"]);
  }
  auto &used = counter(business, now_ms, "zanter_drafts");
  const int limit = business["admin"].value("limits", nlohmann::json::object()).value("zanter_drafts", 0);
  if (!candidates.empty() && used.get<int>() + static_cast<int>(candidates.size()) > limit) {
    return fail(429, "Today's limit of " + std::to_string(limit) + " drafts is used up. It starts again tomorrow.");
  }

  nlohmann::json steps = nlohmann::json::array();
  for (auto &call : business["calls"]) {
    if (std::find(candidates.begin(), candidates.end(), call["id"]) == candidates.end()) continue;
    // Marking the call drafted keeps it out of the candidates of every later run.
    call["drafted"] = true;
    business["approvals"].push_back(follow_up_approval(call, business_name, now_ms));
    steps.push_back(
        {{"id", "step-" + random_uuid().substr(0, 8)},
         {"state", "done"},
         {"call", {{"brask_call_id", call["id"]}, {"contact_name", call.value("contact_name", nlohmann::json())}}},
         {"last_error", nullptr},
         {"attempts", 1},
         {"max_attempts", 3},
         {"next_attempt_at", nullptr}});
  }
  // Charges one draft per step created, only after every approval has been added.
  used = used.get<int>() + static_cast<int>(steps.size());
  nlohmann::json run = {
      {"id", "run-" + random_uuid().substr(0, 8)},
      {"state", steps.empty() ? "completed_no_candidates" : "awaiting_review"},
      {"steps", steps},
      {"step_counts", {{"done", steps.size()}, {"submitted", 0}, {"pending", 0}, {"retryable", 0}, {"failed", 0}}},
      {"created_at", iso_time(now_ms)}};
  // The newest run goes to the front of "workflows".
  runs.insert(runs.begin(), run);
  business["idempotency_keys"][std::string(idempotency_key)] = run["id"];
  return ok(run);
}

// If several connections have provider "brask", the last one wins. Checks run in order: connected,
// active, paused, quota. One import costs one unit whatever it takes, and the unit is charged
// before reading, so an import that finds nothing still counts.
Reply import_calls(nlohmann::json &business, std::int64_t now_ms) {
  nlohmann::json *phone = nullptr;
  for (auto &c : business["connections"]) {
    if (c.value("provider", "") == "brask") phone = &c;
  }
  if (!phone) return fail(409, "No phone is connected yet. Set up your receptionist first.");
  if (phone->value("status", "") != "active") {
    return fail(409, "The phone connection is revoked. Reactivate it under Safety, then check for new calls.");
  }
  if (is_paused(business)) return paused_reply();
  auto &used = counter(business, now_ms, "brask_imports");
  const int limit = business["admin"].value("limits", nlohmann::json::object()).value("brask_imports", 0);
  if (used.get<int>() >= limit) {
    return fail(429, "Today's limit of " + std::to_string(limit) + " imports is used up. It starts again tomorrow.");
  }
  used = used.get<int>() + 1;

  int imported = 0, updated = 0, in_progress = 0, practice = 0, abandoned = 0;
  bool more = false;
  nlohmann::json waiting = nlohmann::json::array();
  // In-progress, practice and abandoned entries are classified before the batch check, so they are
  // handled even after the batch is full. Practice and abandoned entries are only counted; they
  // are not kept in waiting, so they leave the queue.
  for (auto &entry : business["phone_side"]) {
    const std::string kind = entry.value("kind", "");
    if (kind == "in_progress") {
      ++in_progress;
      // The rewritten entry stays queued. The next import treats it as new, subject to that
      // import's batch.
      entry["kind"] = "new"; // finished by the next import
      waiting.push_back(entry);
    } else if (kind == "practice") {
      ++practice;
    } else if (kind == "abandoned") {
      ++abandoned;
    } else if (static_cast<std::size_t>(imported + updated) >= import_batch) {
      more = true;
      waiting.push_back(entry);
    } else if (kind == "update") {
      for (auto &call : business["calls"]) {
        // Merges the entry's fields into each stored call with the same id. If no call matches,
        // nothing changes, but the entry still counts as updated and leaves the queue.
        if (call.value("id", "") == entry["call"].value("id", "")) call.update(entry["call"]);
      }
      ++updated;
    } else {
      business["calls"].push_back(entry["call"]);
      ++imported;
    }
  }
  // The queue is replaced by only the kept entries: in-progress ones and those past the batch.
  business["phone_side"] = waiting;
  (*phone)["last_synced_at"] = iso_time(now_ms);
  (*phone)["last_sync_status"] = "ok";
  (*phone)["last_sync_error"] = nullptr;
  return ok({{"imported", imported},
             {"updated", updated},
             {"in_progress", in_progress},
             {"skipped_practice", practice},
             {"abandoned", abandoned},
             {"more_to_fetch", more}});
}

} // namespace orvik::dev
