/*
 * Checks the approval life over HTTP against a running service: pending to approved to consumed,
 * rejection, expiry, role checks, stale digests, the today queue, office drafts and the business
 * pause. The fixture starts a RunningService for each test, with a client and an admin token. Its
 * helpers read one approval from the list, post JSON or an empty body, and approve with an action
 * digest.
 */
#include "running_service.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

class Approvals : public ::testing::Test {
protected:
  RunningService running;
  httplib::Client http = running.client();
  std::string admin = running.token_for("u-aroha");

  // Returns null when the list holds no approval with that id.
  nlohmann::json approval(const std::string &id) {
    const auto all = json_of(http.Get("/v1/approvals", running.bearer(admin)));
    for (const auto &a : all.value("approvals", nlohmann::json::array())) {
      if (a["id"] == id) return a;
    }
    return nullptr;
  }

  httplib::Result post(const std::string &path, const std::string &token, const nlohmann::json &body) {
    // A null body is sent as an empty string, which exercises handlers that accept no body.
    return http.Post(path.c_str(), running.bearer(token), body.is_null() ? "" : body.dump(), "application/json");
  }

  httplib::Result approve(const std::string &id, const std::string &token, const nlohmann::json &digest) {
    return post("/v1/approvals/" + id + "/approve", token, {{"action_digest", digest}});
  }
};

TEST_F(Approvals, ApproveThenRunMovesThroughTheLifeAndASecondDecisionConflicts) {
  const auto pending = approval("apr-001");
  ASSERT_EQ(pending["status"], "pending");

  // The digest read back from the list is what approve must send; a changed one is refused, as the
  // stale-digest test shows.
  const auto approved = approve("apr-001", admin, pending["action_digest"]);
  ASSERT_EQ(approved->status, 200) << approved->body;
  EXPECT_EQ(approval("apr-001")["status"], "approved");
  EXPECT_EQ(approval("apr-001")["decided_by"], "Aroha Ngata");

  // Once an approval is decided, both a second approve and a reject answer 409.
  EXPECT_EQ(approve("apr-001", admin, pending["action_digest"])->status, 409);
  EXPECT_EQ(post("/v1/approvals/apr-001/reject", admin, nlohmann::json::object())->status, 409);

  // Executing consumes the approval, so a second execute conflicts.
  const auto run = post("/v1/approvals/apr-001/execute", admin, nullptr);
  ASSERT_EQ(run->status, 200) << run->body;
  EXPECT_EQ(json_of(run)["execution"]["mode"], "records");
  EXPECT_EQ(approval("apr-001")["status"], "consumed");
  EXPECT_EQ(post("/v1/approvals/apr-001/execute", admin, nullptr)->status, 409);
}

TEST_F(Approvals, RefusesStaleDigestsMissingDigestsAndUnknownIds) {
  // A digest that does not match gives 409 with a message, a missing one gives 400 and an unknown
  // id gives 404. None of these changes the approval.
  const auto stale = approve("apr-002", admin, "0000");
  EXPECT_EQ(stale->status, 409);
  EXPECT_FALSE(json_of(stale).value("message", "").empty());
  EXPECT_EQ(post("/v1/approvals/apr-002/approve", admin, nlohmann::json::object())->status, 400);
  EXPECT_EQ(approve("apr-nope", admin, "x")->status, 404);
  EXPECT_EQ(approval("apr-002")["status"], "pending");
}

TEST_F(Approvals, OnlyApproversAndAdminsDecide) {
  const struct {
    const char *user;
    int status;
  } cases[] = {{"u-sam", 403}, {"u-mere", 403}, {"u-ben", 200}};
  const auto digest = approval("apr-003")["action_digest"];
  for (const auto &[user, status] : cases) {
    EXPECT_EQ(approve("apr-003", running.token_for(user), digest)->status, status) << user;
  }
  EXPECT_EQ(post("/v1/approvals/apr-002/reject", running.token_for("u-sam"), nlohmann::json::object())->status, 403);
}

TEST_F(Approvals, RejectIsFinalAndRunNeedsAnApproval) {
  ASSERT_EQ(post("/v1/approvals/apr-006/reject", admin, {{"reason", "Not now."}})->status, 200);
  EXPECT_EQ(approval("apr-006")["status"], "rejected");
  EXPECT_EQ(approval("apr-006")["decision_reason"], "Not now.");
  EXPECT_EQ(approve("apr-006", admin, approval("apr-006")["action_digest"])->status, 409);
  // apr-004 has not been approved, so executing it conflicts.
  EXPECT_EQ(post("/v1/approvals/apr-004/execute", admin, nullptr)->status, 409);
}

TEST_F(Approvals, ExpireWhenTheirTimeRunsOut) {
  running.service().clock.set_ms(1797900000000); // a week later
  // The token is minted again after the clock jump, so the request is judged on the approval's
  // expiry and not on the token's.
  admin = running.token_for("u-aroha");
  EXPECT_EQ(approval("apr-001")["status"], "expired");
  EXPECT_EQ(approve("apr-001", admin, approval("apr-001")["action_digest"])->status, 409);
}

TEST_F(Approvals, TodayCountsWhatIsLeftAfterADecision) {
  const auto before = json_of(http.Get("/v1/today", running.bearer(admin)));
  ASSERT_EQ(approve("apr-001", admin, approval("apr-001")["action_digest"])->status, 200);
  const auto after = json_of(http.Get("/v1/today", running.bearer(admin)));
  // Approving one item shrinks the queue by exactly one, and that item is no longer first.
  EXPECT_EQ(after["queue_total"].get<int>(), before["queue_total"].get<int>() - 1);
  EXPECT_NE(after["queue"][0]["approval_id"], "apr-001");
}

TEST_F(Approvals, OfficeDraftsFollowTheSameLifeAndHeldDraftsWaitForNewWords) {
  const auto drafts = json_of(http.Get("/v1/office/drafts", running.bearer(admin)))["drafts"];
  nlohmann::json quote, held;
  for (const auto &d : drafts) {
    if (d["id"] == "od-001") quote = d;
    if (d["id"] == "od-007") held = d;
  }
  ASSERT_TRUE(quote.is_object() && held.is_object());
  // Office drafts use content_digest: a stale one conflicts, the right one approves once, and a
  // second approve conflicts.
  EXPECT_EQ(post("/v1/office/drafts/od-001/approve", admin, {{"content_digest", "stale"}})->status, 409);
  EXPECT_EQ(post("/v1/office/drafts/od-001/approve", admin, {{"content_digest", quote["content_digest"]}})->status,
            200);
  EXPECT_EQ(post("/v1/office/drafts/od-001/approve", admin, {{"content_digest", quote["content_digest"]}})->status,
            409);
  // The held draft refuses approval even with its current digest, but it can still be rejected.
  EXPECT_EQ(post("/v1/office/drafts/od-007/approve", admin, {{"content_digest", held["content_digest"]}})->status, 409);
  EXPECT_EQ(post("/v1/office/drafts/od-007/reject", admin, nullptr)->status, 200);
}

TEST_F(Approvals, APausedBusinessStartsNothingUntilResumed) {
  ASSERT_EQ(post("/v1/admin/pause", admin, {{"reason", "Checking the new prices."}})->status, 200);
  EXPECT_TRUE(json_of(http.Get("/v1/admin/status", running.bearer(admin)))["paused"]);
  const auto refused = approve("apr-001", admin, approval("apr-001")["action_digest"]);
  EXPECT_EQ(refused->status, 409);
  // The refusal's message must mention the pause.
  EXPECT_NE(json_of(refused).value("message", "").find("paused"), std::string::npos);
  EXPECT_EQ(post("/v1/brask/sync", admin, nullptr)->status, 409);
  // Only the admin may resume here; after resuming, the same approval goes through.
  EXPECT_EQ(post("/v1/admin/resume", running.token_for("u-ben"), nullptr)->status, 403);
  ASSERT_EQ(post("/v1/admin/resume", admin, nullptr)->status, 200);
  EXPECT_EQ(approve("apr-001", admin, approval("apr-001")["action_digest"])->status, 200);
}

} // namespace
} // namespace orvik::dev
