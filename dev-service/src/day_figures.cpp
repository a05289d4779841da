/*
 * Derives the figures the console screens show from one business JSON document: a newest-first
 * call list, counts over all calls, the Today record and the set-up checklist. A call's time comes
 * from parsing source_timestamp. A missing or unparsable time counts as 0, so that call sorts last
 * when newest first and falls outside any window. today_summary picks a 24-hour window, summarises
 * the calls inside it, ranks pending approvals by their draft's priority score and gathers
 * warnings. It reuses calls_summary for a ready-to-draft total across all calls. Nothing here
 * changes the document.
 */
#include "day_figures.h"

#include "clock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvik::dev {

namespace {

constexpr std::int64_t hour_ms = 3600 * 1000;
constexpr std::int64_t day_ms = 24 * hour_ms;

std::int64_t time_of(const nlohmann::json &call) {
  return parse_iso_time(call.value("source_timestamp", "")).value_or(0);
}

// A call is ready to draft when it needs a follow-up and has not been drafted yet.
bool ready_to_draft(const nlohmann::json &call) {
  return call.value("needs_follow_up", false) && !call.value("drafted", false);
}

std::string count_phrase(std::size_t n, std::string_view noun) {
  // Only an "s" is appended, so the result is "1 job" but "3 jobs".
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// Approvals without a draft priority score get -1, which ranks them below any score of 0 or more.
double score_of(const nlohmann::json &approval) {
  const auto draft = approval.value("draft", nlohmann::json());
  if (!draft.is_object()) return -1;
  const auto priority = draft.value("priority", nlohmann::json());
  return priority.is_object() ? priority.value("score", -1.0) : -1;
}

// For an approval with a known action kind, the campaign name, mission title or target value is
// shown, or fixed text when that field is missing. Otherwise the draft's contact_name is shown,
// and "Unknown caller" when that is not a string.
std::string who_of(const nlohmann::json &approval) {
  const auto action = approval.value("action", nlohmann::json());
  if (action.is_object()) {
    const std::string kind = action.value("kind", "");
    if (kind == "start_brask_campaign") return action.value("campaign_name", "A sales call campaign");
    if (kind == "start_zanter_mission") return action.value("mission_title", "Office work");
    if (kind == "request_redteam_scan") return action.value("target_value", "A security test");
  }
  const auto draft = approval.value("draft", nlohmann::json());
  const auto name = draft.is_object() ? draft.value("contact_name", nlohmann::json()) : nlohmann::json();
  return name.is_string() ? name.get<std::string>() : "Unknown caller";
}

} // namespace

nlohmann::json calls_list(const nlohmann::json &business, std::string_view outcome) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto &call : business.value("calls", nlohmann::json::array())) {
    // An empty outcome keeps every call.
    if (outcome.empty() || call.value("outcome", "") == outcome) out.push_back(call);
  }
  // The sort is stable, so calls with equal times, including all undated ones, keep their stored
  // order.
  std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return time_of(a) > time_of(b); });
  return out;
}

nlohmann::json calls_summary(const nlohmann::json &business) {
  const auto calls = business.value("calls", nlohmann::json::array());
  nlohmann::json by_outcome = nlohmann::json::object();
  std::size_t needs = 0;
  std::size_t ready = 0;
  for (const auto &call : calls) {
    // A call with no outcome is counted under "other".
    const std::string outcome = call.value("outcome", "other");
    // value(outcome, 0) starts each new outcome at zero before adding one.
    by_outcome[outcome] = by_outcome.value(outcome, 0) + 1;
    if (call.value("needs_follow_up", false)) ++needs;
    if (ready_to_draft(call)) ++ready;
  }
  return {{"total", calls.size()}, {"needs_follow_up", needs}, {"ready_to_draft", ready}, {"by_outcome", by_outcome}};
}

nlohmann::json today_summary(const nlohmann::json &business, std::int64_t now_ms) {
  const auto calls = business.value("calls", nlohmann::json::array());
  const auto approvals = business.value("approvals", nlohmann::json::array());
  const auto drafts = business.value("office_drafts", nlohmann::json::array());

  // The last 24 hours, or the latest day that had calls when those hours had none.
  std::int64_t end = now_ms;
  // The window is (start, end]: a call exactly 24 hours old is outside it, and a call at `now` is
  // inside.
  std::int64_t start = now_ms - day_ms;
  bool latest_day = false;
  const bool any_recent =
      std::any_of(calls.begin(), calls.end(), [&](const auto &c) { return time_of(c) > start && time_of(c) <= end; });
  if (!any_recent && !calls.empty()) {
    std::int64_t latest = 0;
    for (const auto &c : calls)
      latest = std::max(latest, time_of(c) <= now_ms ? time_of(c) : 0);
    if (latest > 0) {
      end = latest;
      start = latest - day_ms;
      latest_day = true;
    }
  }

  std::vector<nlohmann::json> in_window;
  for (const auto &c : calls) {
    if (time_of(c) > start && time_of(c) <= end) in_window.push_back(c);
  }
  // The strip runs oldest first, unlike calls_list.
  std::sort(in_window.begin(), in_window.end(), [](const auto &a, const auto &b) { return time_of(a) < time_of(b); });

  nlohmann::json strip = nlohmann::json::array();
  std::size_t needs = 0, drafted = 0, hot = 0, booked = 0;
  for (const auto &c : in_window) {
    const bool follow = c.value("needs_follow_up", false);
    const auto priority = c.value("priority", nlohmann::json());
    // A level is reported only for calls that need a follow-up and carry a priority object;
    // otherwise it is null. So only such calls can count as hot.
    const auto level = follow && priority.is_object() ? priority.value("level", nlohmann::json()) : nlohmann::json();
    strip.push_back({{"id", c.value("id", "")},
                     {"at", c.value("source_timestamp", "")},
                     {"contact", c.value("contact_name", nlohmann::json())},
                     {"outcome", c.value("outcome", "other")},
                     {"level", level}});
    // "needs" counts calls in the window still waiting for a draft. "drafted" counts the follow-up
    // calls that already have one.
    if (ready_to_draft(c)) ++needs;
    if (follow && c.value("drafted", false)) ++drafted;
    if (level == "hot") ++hot;
    if (c.value("outcome", "") == "booked") ++booked;
  }

  std::vector<nlohmann::json> pending;
  for (const auto &a : approvals) {
    if (a.value("status", "") == "pending") pending.push_back(a);
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [](const auto &a, const auto &b) { return score_of(a) > score_of(b); });
  const std::size_t drafts_waiting = static_cast<std::size_t>(
      std::count_if(drafts.begin(), drafts.end(), [](const auto &d) { return d.value("status", "") == "draft"; }));
  // Waiting adds pending approvals to office drafts still in draft status.
  const std::size_t waiting = pending.size() + drafts_waiting;
  const std::size_t approved =
      static_cast<std::size_t>(std::count_if(approvals.begin(), approvals.end(), [](const auto &a) {
        const std::string s = a.value("status", "");
        // Approved counts, over all time, approved or consumed approvals that have no action, so
        // approvals for campaigns, missions or scans are not counted.
        return (s == "approved" || s == "consumed") && a.value("action", nlohmann::json()).is_null();
      }));

  nlohmann::json queue = nlohmann::json::array();
  // At most five pending approvals go into the queue; queue_total still reports them all.
  for (std::size_t i = 0; i < pending.size() && i < 5; ++i) {
    const auto &a = pending[i];
    const auto draft = a.value("draft", nlohmann::json());
    // A missing created_at counts as now, giving zero waiting hours.
    const auto created = parse_iso_time(a.value("created_at", "")).value_or(now_ms);
    queue.push_back({{"approval_id", a.value("id", "")},
                     {"contact", who_of(a)},
                     {"priority", draft.is_object() ? draft.value("priority", nlohmann::json()) : nlohmann::json()},
                     {"waiting_hours", std::max<double>(0, static_cast<double>(now_ms - created) / hour_ms)}});
  }

  std::string finding;
  // Only the first matching case applies: an empty window, then hot leads, then booked jobs, then
  // a quiet day.
  if (in_window.empty()) {
    finding = "No calls yet. Your receptionist is ready.";
  } else if (hot > 0) {
    finding = count_phrase(hot, "hot lead") + " on the phone: call " + (hot == 1 ? "it" : "them") + " back first.";
  } else if (booked > 0) {
    finding = "Your receptionist booked " + count_phrase(booked, "job") + ".";
  } else {
    finding = "A quiet day on the phone: nothing urgent came in.";
  }

  // This total covers all stored calls, not only the window, so "Draft" can be offered even when
  // the window has nothing to draft.
  const std::size_t ready_total = calls_summary(business)["ready_to_draft"];
  nlohmann::json next;
  // Reviewing pending approvals comes first, then drafting, then a practice call when there are no
  // calls at all, and otherwise checking for new calls.
  if (!pending.empty()) {
    next = {{"target", "review"}, {"label", "Review " + count_phrase(pending.size(), "follow-up")}};
  } else if (ready_total > 0) {
    next = {{"target", "draft"}, {"label", "Draft " + count_phrase(ready_total, "follow-up")}};
  } else if (calls.empty()) {
    next = {{"target", "practice"}, {"label", "Try a practice call"}};
  } else {
    next = {{"target", "import"}, {"label", "Check for new calls"}};
  }

  nlohmann::json attention = nlohmann::json::array();
  if (business.value("admin", nlohmann::json::object()).value("paused", false)) {
    attention.push_back({{"kind", "paused"}, {"text", "Everything is paused. Resume under Safety when you're ready."}});
  }
  for (const auto &c : business.value("connections", nlohmann::json::array())) {
    // Any status other than "active" is reported as revoked. Only provider "brask" is called the
    // phone; every other provider is called the office.
    if (c.value("status", "") != "active") {
      attention.push_back({{"kind", "connection_revoked"},
                           {"text", std::string(c.value("provider", "") == "brask" ? "The phone" : "The office") +
                                        " connection is revoked, so ORVIK ONE is not using it."}});
    } else if (c.value("last_sync_status", "") == "failed") {
      attention.push_back(
          {{"kind", "import_failed"}, {"text", "The last import of calls failed. Check for new calls again."}});
    }
  }
  const auto held = std::count_if(drafts.begin(), drafts.end(), [](const auto &d) {
    // A draft counts as held only while it is still in draft status and its safety verdict is
    // "hold".
    return d.value("status", "") == "draft" &&
           d.value("safety", nlohmann::json::object()).value("verdict", "") == "hold";
  });
  if (held > 0) {
    attention.push_back({{"kind", "held"},
                         {"text", count_phrase(static_cast<std::size_t>(held), "draft") +
                                      " held by the safety check. Change the words before approving."}});
  }
  const auto old = std::count_if(pending.begin(), pending.end(), [&](const auto &a) {
    // A pending approval without created_at counts as created now, so it is never reported as old.
    return parse_iso_time(a.value("created_at", "")).value_or(now_ms) < now_ms - day_ms;
  });
  if (old > 0) {
    attention.push_back(
        {{"kind", "old_approvals"},
         {"text", count_phrase(static_cast<std::size_t>(old), "approval") + " waited more than a day."}});
  }

  // The window is reported so the screen can say whether it shows the latest day with calls rather
  // than the last 24 hours.
  return {{"window", {{"start", iso_time(start)}, {"end", iso_time(end)}, {"is_latest_day", latest_day}}},
          {"strip", strip},
          {"pipeline",
           {{{"stage", "calls"}, {"label", "Calls taken"}, {"count", in_window.size()}},
            {{"stage", "needs"}, {"label", "Need a follow-up"}, {"count", needs}},
            {{"stage", "drafted"}, {"label", "Follow-ups drafted"}, {"count", drafted}},
            {{"stage", "waiting"}, {"label", "Waiting for you"}, {"count", waiting}},
            {{"stage", "approved"}, {"label", "Approved"}, {"count", approved}}}},
          {"finding", finding},
          {"next_action", next},
          {"attention", attention},
          {"queue", queue},
          {"queue_total", pending.size()}};
}

nlohmann::json onboarding(const nlohmann::json &business) {
  const auto products = business.value("products", nlohmann::json::object());
  const auto billing = business.value("billing", nlohmann::json::object());
  const auto flags = business.value("setup", nlohmann::json::object());
  const bool phone = products.value("brask", nlohmann::json::object()).value("linked", false);
  const bool team = products.value("zanter", nlohmann::json::object()).value("linked", false);
  // The plan step counts as done when billing is active or run_by_orvik is set.
  const bool plan = billing.value("active", false) || billing.value("run_by_orvik", false);
  const struct {
    const char *id, *title, *detail, *screen;
    bool done;
  } steps[] = {
      {"receptionist", "Set up your receptionist", "ORVIK ONE sets it up for you. It takes a moment.", "brask", phone},
      {"facts", "Tell it about your business", "Your hours, area and prices, so it answers like you would.", "brask",
       flags.value("facts", false)},
      {"practice", "Try a practice call", "Ring it yourself and hear how it answers.", "practice",
       flags.value("practice", false)},
      {"team", "Meet your team", "The office team drafts quotes, invoices and posts for you to approve.", "zanter",
       team},
      {"plan", "Choose a plan", "Switch on real calls when you're ready.", "plan", plan},
  };
  nlohmann::json list = nlohmann::json::array();
  int done = 0;
  nlohmann::json next = nullptr;
  for (const auto &s : steps) {
    list.push_back({{"id", s.id}, {"title", s.title}, {"detail", s.detail}, {"screen", s.screen}, {"done", s.done}});
    if (s.done) ++done;
    // next is the first unfinished step in list order, and stays null when every step is done.
    if (!s.done && next.is_null()) next = s.id;
  }
  // total is the five steps listed above.
  return {{"done", done}, {"total", list.size()}, {"next", next}, {"steps", list}};
}

} // namespace orvik::dev
