/*
 * Exercises the front-desk endpoints over HTTP: drafting follow-ups under an idempotency key,
 * importing calls, filtering calls, admin-only connection changes and billing pages. The fixture
 * runs a service for each test with an operator token. It adds a helper that posts a draft request
 * with an optional key, and a count of pending approvals used to see how many drafts were made.
 */
#include "running_service.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

class FrontDesk : public ::testing::Test {
protected:
  RunningService running;
  httplib::Client http = running.client();
  std::string operator_token = running.token_for("u-mere");

  httplib::Result draft(const std::string &key, const std::string &token) {
    httplib::Headers headers = running.bearer(token);
    // An empty key sends no Idempotency-Key header at all.
    if (!key.empty()) headers.emplace("Idempotency-Key", key);
    return http.Post("/v1/workflows/follow-up-drafts", headers, "{}", "application/json");
  }

  std::size_t pending_approvals() {
    std::size_t n = 0;
    const auto all = json_of(http.Get("/v1/approvals", running.bearer(operator_token)));
    for (const auto &a : all.value("approvals", nlohmann::json::array())) {
      if (a["status"] == "pending") ++n;
    }
    return n;
  }
};

TEST_F(FrontDesk, TheSameIdempotencyKeyGivesTheSameRunAndDraftsOnce) {
  const std::size_t before = pending_approvals();
  const auto first = draft("key-1", operator_token);
  ASSERT_EQ(first->status, 200) << first->body;
  const auto run = json_of(first);
  EXPECT_EQ(run["state"], "awaiting_review");
  const std::size_t drafted = run["steps"].size();
  EXPECT_GT(drafted, 0u);
  // Each drafted step adds one pending approval.
  EXPECT_EQ(pending_approvals(), before + drafted);

  // Repeating key-1 returns the identical run and adds no approvals.
  EXPECT_EQ(json_of(draft("key-1", operator_token)), run);
  EXPECT_EQ(pending_approvals(), before + drafted);

  const auto other = json_of(draft("key-2", operator_token));
  EXPECT_NE(other["id"], run["id"]);
  // A new key starts a new run, which finds nothing left to draft and is listed first among the
  // recent workflows.
  EXPECT_EQ(other["state"], "completed_no_candidates");
  EXPECT_EQ(json_of(http.Get("/v1/workflows?limit=5", running.bearer(operator_token)))["workflows"][0]["id"],
            other["id"]);
}

TEST_F(FrontDesk, DraftingNeedsAKeyAndTheRightToOperate) {
  EXPECT_EQ(draft("", operator_token)->status, 400);
  EXPECT_EQ(draft("key-3", running.token_for("u-sam"))->status, 403);
}

TEST_F(FrontDesk, ImportChangesTheCallsAndReportsWhatItLeftOut) {
  const auto before = json_of(http.Get("/v1/brask/calls", running.bearer(operator_token)));
  // The sync is sent with an empty body.
  const auto report = http.Post("/v1/brask/sync", running.bearer(operator_token), "", "application/json");
  ASSERT_EQ(report->status, 200) << report->body;
  EXPECT_EQ(json_of(report), (nlohmann::json{{"imported", 2},
                                             {"updated", 1},
                                             {"in_progress", 1},
                                             {"skipped_practice", 1},
                                             {"abandoned", 1},
                                             {"more_to_fetch", false}}));
  const auto after = json_of(http.Get("/v1/brask/calls", running.bearer(operator_token)));
  // Only the imported count adds to the call total; updated, skipped and abandoned calls leave it
  // unchanged.
  EXPECT_EQ(after["summary"]["total"].get<int>(), before["summary"]["total"].get<int>() + 2);
  // The call still in progress arrives with the next import.
  const auto next = json_of(http.Post("/v1/brask/sync", running.bearer(operator_token), "", "application/json"));
  // The second import brings in exactly the one call that was in progress and finds none still in
  // progress.
  EXPECT_EQ(next["imported"], 1);
  EXPECT_EQ(next["in_progress"], 0);
}

TEST_F(FrontDesk, CallsFilterByOutcome) {
  const auto booked = json_of(http.Get("/v1/brask/calls?outcome=booked", running.bearer(operator_token)))["calls"];
  ASSERT_FALSE(booked.empty());
  // Every call returned under outcome=booked is booked, and the unfiltered list is strictly
  // longer.
  for (const auto &call : booked)
    EXPECT_EQ(call["outcome"], "booked");
  const auto all = json_of(http.Get("/v1/brask/calls", running.bearer(operator_token)))["calls"];
  EXPECT_GT(all.size(), booked.size());
}

TEST_F(FrontDesk, SettingsChangesAreForAdmins) {
  const auto admin = running.token_for("u-aroha");
  // Revoking is refused to the operator and allowed to the admin. After a revoke, the connection
  // test reports not ok and syncing conflicts, while an unknown connection name gives 404.
  EXPECT_EQ(http.Post("/v1/connections/brask/revoke", running.bearer(operator_token), "", "application/json")->status,
            403);
  EXPECT_EQ(http.Post("/v1/connections/brask/revoke", running.bearer(admin), "", "application/json")->status, 200);
  EXPECT_EQ(json_of(http.Post("/v1/connections/brask/test", running.bearer(admin), "", "application/json"))["ok"],
            false);
  EXPECT_EQ(http.Post("/v1/brask/sync", running.bearer(admin), "", "application/json")->status, 409);
  EXPECT_EQ(http.Post("/v1/connections/phone/test", running.bearer(admin), "", "application/json")->status, 404);
}

TEST_F(FrontDesk, CheckoutNamesStripesPageOnlyWhenAPlanCanBeChosen) {
  const auto admin = running.token_for("u-aroha");
  // With the token's default organization, checkout opens for a known plan but there is no billing
  // portal. org-kauri has a portal but gets a conflict on checkout.
  const auto page =
      json_of(http.Post("/v1/billing/checkout", running.bearer(admin), R"({"plan":"growth"})", "application/json"));
  EXPECT_TRUE(page.value("url", "").starts_with("https://checkout.stripe.com/")) << page;
  // An unknown plan name gives 400, not a conflict.
  EXPECT_EQ(http.Post("/v1/billing/checkout", running.bearer(admin), R"({"plan":"gold"})", "application/json")->status,
            400);
  EXPECT_EQ(http.Post("/v1/billing/portal", running.bearer(admin), "", "application/json")->status, 409);
  const auto kauri = running.token_for("u-mere", "org-kauri");
  EXPECT_TRUE(json_of(http.Post("/v1/billing/portal", running.bearer(kauri), "", "application/json"))
                  .value("url", "")
                  .starts_with("https://billing.stripe.com/"));
  EXPECT_EQ(http.Post("/v1/billing/checkout", running.bearer(kauri), R"({"plan":"team"})", "application/json")->status,
            409);
}

} // namespace
} // namespace orvik::dev
