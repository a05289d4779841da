/*
 * Runs the life of a business's approvals and office drafts inside its JSON record: expiry,
 * decisions, running, and the digests that tie a decision to what was shown. Listings return
 * copies sorted newest first with a digest attached. Approving must send that digest back, and it
 * is recomputed from the stored record, so an edit made between listing and approving gives a 409.
 * Statuses only move forward: pending to approved, rejected or expired, approved to consumed, and
 * draft to approved or rejected. Approving and running are refused while the business is paused;
 * rejecting is not.
 */
#include "approval_life.h"

#include "clock.h"
#include "crypto.h"

#include <algorithm>

namespace orvik::dev {

namespace {

// Linear search on the "id" field. The pointer points into list and is null when no item matches.
nlohmann::json *find_by_id(nlohmann::json &list, std::string_view id) {
  for (auto &item : list) {
    if (item.value("id", "") == id) return &item;
  }
  return nullptr;
}

// Words for the conflict message; only "consumed" is reworded.
std::string status_words(const std::string &status) {
  if (status == "consumed") return "approved and run";
  return status;
}

// Compares created_at as strings, which orders by time for ISO texts written alike, as iso_time
// writes them. The sort is stable, so items with equal times keep their stored order.
nlohmann::json newest_first(nlohmann::json list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto &a, const auto &b) { return a.value("created_at", "") > b.value("created_at", ""); });
  return list;
}

} // namespace

bool is_paused(const nlohmann::json &business) {
  // A business with no admin object, or no paused flag, counts as running.
  return business.value("admin", nlohmann::json::object()).value("paused", false);
}

Reply paused_reply() {
  return fail(409, "This business is paused, so nothing new can start. An admin can resume it under Safety.");
}

std::string action_digest(const nlohmann::json &approval) {
  // Only action and draft are fingerprinted, so a decision, an expiry or an execution recorded on
  // the approval leaves its digest unchanged.
  const nlohmann::json seen = {{"action", approval.value("action", nlohmann::json())},
                               {"draft", approval.value("draft", nlohmann::json())}};
  return hex(sha256(bytes_of(seen.dump())));
}

std::string content_digest(const nlohmann::json &draft) {
  nlohmann::json seen = draft;
  // Fields written by deciding, the digest itself and paid are left out, so the digest covers only
  // the content and stays the same across a decision.
  for (const char *volatile_field : {"status", "decided_by", "decided_at", "content_digest", "paid"}) {
    seen.erase(volatile_field);
  }
  return hex(sha256(bytes_of(seen.dump())));
}

void settle_expiry(nlohmann::json &business, std::int64_t now_ms) {
  for (auto &approval : business["approvals"]) {
    // Only pending approvals with an expires_at are checked, and an unreadable time never expires.
    // A deadline equal to the current millisecond counts as passed.
    if (approval.value("status", "") != "pending" || !approval.contains("expires_at")) continue;
    const auto expires = parse_iso_time(approval.value("expires_at", ""));
    if (expires && *expires <= now_ms) {
      approval["status"] = "expired";
      approval["decided_by"] = "ORVIK ONE";
      // decided_at is the deadline itself, not the moment the expiry was noticed.
      approval["decided_at"] = approval["expires_at"];
      approval["decision_reason"] = "Nobody decided in time.";
    }
  }
}

nlohmann::json approvals_json(const nlohmann::json &business) {
  nlohmann::json out = newest_first(business.value("approvals", nlohmann::json::array()));
  for (auto &approval : out)
    approval["action_digest"] = action_digest(approval);
  return out;
}

nlohmann::json office_drafts_json(const nlohmann::json &business) {
  nlohmann::json out = newest_first(business.value("office_drafts", nlohmann::json::array()));
  for (auto &draft : out)
    draft["content_digest"] = content_digest(draft);
  return out;
}

Reply decide_approval(nlohmann::json &business, std::string_view id, bool approve, const nlohmann::json &body,
                      const Decider &decider) {
  // Checks run in order: existence (404), pending status (409), then, for approving only, pause,
  // digest present (400) and digest equal (409).
  nlohmann::json *approval = find_by_id(business["approvals"], id);
  if (!approval) return fail(404, "That approval couldn't be found. It may have been removed: refresh the list.");
  const std::string status = approval->value("status", "");
  if (status != "pending") {
    return fail(409, "That was already " + status_words(status) + " somewhere else, so nothing changed.");
  }
  if (approve) {
    if (is_paused(business)) return paused_reply();
    const auto digest = body.find("action_digest");
    if (digest == body.end() || !digest->is_string())
      return fail(400, "Send the action_digest the approval came with.");
    if (digest->get<std::string>() != action_digest(*approval)) {
      return fail(409, "That approval changed since you saw it. Refresh and check it again before approving.");
    }
  }
  (*approval)["status"] = approve ? "approved" : "rejected";
  (*approval)["decided_by"] = decider.name;
  (*approval)["decided_at"] = decider.time;
  // A reason is stored only with a rejection, and only when it is a string.
  if (!approve && body.contains("reason") && body["reason"].is_string()) {
    (*approval)["decision_reason"] = body["reason"];
  }
  // The reply carries a copy with a freshly computed digest, as the listings show it; the stored
  // record gets no digest field.
  nlohmann::json shown = *approval;
  shown["action_digest"] = action_digest(shown);
  return ok({{"approval", shown}});
}

Reply run_approval(nlohmann::json &business, std::string_view id, const Decider &decider) {
  nlohmann::json *approval = find_by_id(business["approvals"], id);
  if (!approval) return fail(404, "That approval couldn't be found. It may have been removed: refresh the list.");
  const std::string status = approval->value("status", "");
  // An item can run only once: it must be approved and have no execution recorded yet.
  if (status != "approved" || !approval->value("execution", nlohmann::json()).is_null()) {
    return fail(409, status == "consumed" ? "That has already been run." : "Only an approved item can be run.");
  }
  if (is_paused(business)) return paused_reply();

  const auto policy = business.value("policy", nlohmann::json::object());
  const std::string mode = policy.value("execution_mode", "disabled");
  const auto live = policy.value("live_actions", nlohmann::json::array());
  const auto action = approval->value("action", nlohmann::json());
  const std::string kind = action.is_object() ? action.value("kind", "") : "";
  // A kind runs live when live_actions lists it, whatever the execution mode; other kinds follow
  // the mode, and a missing mode counts as disabled. Example: mode "disabled" with live_actions
  // ["x"] lets kind "x" through but refuses every other kind.
  const bool live_run = !kind.empty() && std::find(live.begin(), live.end(), kind) != live.end();
  if (!live_run && mode == "disabled") {
    return fail(409, "Running approved work is switched off on this server, so nothing ran.");
  }
  // A non-live run is recorded as done under the policy's mode. Either way the approval becomes
  // consumed, so it cannot run again.
  nlohmann::json execution = {{"mode", live_run ? "live" : mode},
                              {"status", live_run ? "failed" : "done"},
                              {"error", nullptr},
                              {"executed_by", decider.name},
                              {"created_at", decider.time}};
  // This stand-in has no telephone line: a live run is recorded as one that could not start.
  if (live_run) execution["error"] = "this local service cannot place calls";
  (*approval)["execution"] = execution;
  (*approval)["status"] = "consumed";
  return ok({{"execution", execution}});
}

Reply decide_office_draft(nlohmann::json &business, std::string_view id, bool approve, const nlohmann::json &body,
                          const Decider &decider) {
  nlohmann::json *draft = find_by_id(business["office_drafts"], id);
  if (!draft) return fail(404, "That draft couldn't be found. It may have been removed: refresh the list.");
  const std::string status = draft->value("status", "");
  if (status != "draft") return fail(409, "That draft was already " + status + " somewhere else, so nothing changed.");
  if (approve) {
    if (is_paused(business)) return paused_reply();
    // A held safety verdict blocks approving but not rejecting. It is checked before the digest,
    // so a held draft gets the safety message even when its digest is stale.
    if (draft->value("safety", nlohmann::json::object()).value("verdict", "") == "hold") {
      return fail(409, "The safety check is holding this draft. Change the words, then approve it.");
    }
    const auto digest = body.find("content_digest");
    if (digest == body.end() || !digest->is_string()) return fail(400, "Send the content_digest the draft came with.");
    if (digest->get<std::string>() != content_digest(*draft)) {
      return fail(409, "That draft changed since you saw it. Refresh and check it again before approving.");
    }
  }
  (*draft)["status"] = approve ? "approved" : "rejected";
  (*draft)["decided_by"] = decider.name;
  (*draft)["decided_at"] = decider.time;
  nlohmann::json shown = *draft;
  shown["content_digest"] = content_digest(shown);
  // Unlike an approval decision, the draft itself is the reply body rather than being wrapped in a
  // field.
  return ok(shown);
}

} // namespace orvik::dev
