/*
 * Runs the whole development service on a loopback port through RunningService and drives it over
 * HTTP the way the console would. The fixture has test hooks on and holds a development token for
 * u-aroha. The tests cover the JSON error shape under /v1, which tokens and organisation headers
 * /v1/me accepts, identity sign-in with a second factor, serving console files, cross-origin
 * answers, the test hooks, and emailed PKCE links. gtest builds a fresh fixture for each test, so
 * a clock or hook change does not carry into the next test.
 */
#include "running_service.h"

#include "crypto.h"
#include "one_time_code.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

// Members are initialised in declaration order: running must be serving before http and admin are
// made from it.
class Protocol : public ::testing::Test {
protected:
  RunningService running{true};
  httplib::Client http = running.client();
  // The token is made through /v1/dev/login with the default organisation org-harbourside.
  std::string admin = running.token_for("u-aroha");
};

TEST_F(Protocol, EveryFailureUnderV1IsJsonWithASentence) {
  // One body is a single byte over a mebibyte and the other is far larger; both must be refused
  // with 413.
  const std::string big(1024 * 1024 + 1, ' ');
  const std::string huge(11 * 1024 * 1024, 'x');
  // A development login for a real user with org-kauri must give 404, and limit=0 must give 400.
  // Unknown paths answer 404 for GET and POST alike.
  const struct {
    const char *method;
    const char *path;
    std::string body;
    bool signed_in;
    int status;
  } cases[] = {
      {"POST", "/v1/dev/login", "{not json", false, 400},
      {"POST", "/v1/dev/login", "[1,2]", false, 400},
      {"POST", "/v1/admin/pause", "{\"reason\": 5}", true, 400},
      {"POST", "/v1/admin/pause", big, true, 413},
      {"POST", "/v1/admin/pause", huge, true, 413},
      {"GET", "/v1/me", "", false, 401},
      {"GET", "/v1/no-such-thing", "", true, 404},
      {"POST", "/v1/no-such-thing", "{}", true, 404},
      {"POST", "/v1/dev/login", R"({"user_id":"u-aroha","organization_id":"org-kauri"})", false, 404},
      {"GET", "/v1/workflows?limit=0", "", true, 400},
  };
  for (const auto &c : cases) {
    httplib::Headers headers;
    if (c.signed_in) headers = running.bearer(admin);
    // Only GET and POST appear in the table; any other method is sent as POST.
    const auto result = std::string(c.method) == "GET" ? http.Get(c.path, headers)
                                                       : http.Post(c.path, headers, c.body, "application/json");
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.method << " " << c.path;
    // Every failure, including 404 on an unknown path, must come back as UTF-8 JSON with a
    // non-empty message.
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8") << c.path;
    const auto body = json_of(result);
    EXPECT_TRUE(body.is_object() && !body.value("message", "").empty()) << c.path << ": " << result->body;
  }
}

// A good token works with no organisation header or with its own organisation. Naming an
// organisation the person is not in gives 403, and a damaged or unknown token gives 401.
TEST_F(Protocol, TokensMustBeGoodAndNameABusinessThePersonBelongsTo) {
  const struct {
    std::string token;
    std::string organization;
    int status;
  } cases[] = {
      {admin, "", 200},       {admin, "org-harbourside", 200}, {admin, "org-kauri", 403},
      {admin + "x", "", 401}, {"not a token", "", 401},
  };
  for (const auto &c : cases) {
    auto headers = running.bearer(c.token);
    // The header is added only when an organisation is named, so the first case checks the token's
    // own default.
    if (!c.organization.empty()) headers.emplace("X-Corvane-Organization", c.organization);
    EXPECT_EQ(http.Get("/v1/me", headers)->status, c.status) << c.organization;
  }
}

// A password session alone is refused at /v1/me. Only after a factor challenge is verified with a
// one-time code does the upgraded token count, and then only for organisations its person belongs
// to.
TEST_F(Protocol, IdentityTokensCountOnlyAtAal2AndOnlyForTheirBusinesses) {
  const httplib::Headers key = {{"apikey", running.service().settings.publishable_key}};
  const auto session =
      json_of(http.Post("/auth/v1/token?grant_type=password", key,
                        R"({"email":"mere@kauri.example.nz","password":"harbour-demo-2026"})", "application/json"));
  ASSERT_TRUE(session.contains("access_token")) << session;
  auto headers = running.bearer(session["access_token"]);
  headers.emplace("X-Corvane-Organization", "org-kauri");
  // The first-factor token gets 401 even with a real organisation of the person.
  EXPECT_EQ(http.Get("/v1/me", headers)->status, 401);

  auto signed_in = running.bearer(session["access_token"]);
  signed_in.emplace("apikey", running.service().settings.publishable_key);
  const auto challenge =
      json_of(http.Post("/auth/v1/factors/f-mere-app/challenge", signed_in, "{}", "application/json"));
  // This is the factor's secret as the demonstration data holds it. The code is computed at the
  // service's stopped clock, so it falls in the step the service expects.
  const auto secret = from_base32("KRXLA9GOBHCAF4CFTNJAR10BVNJNA0JU");
  const std::string code = one_time_code(*secret, running.service().clock.now_seconds());
  const auto upgraded =
      json_of(http.Post("/auth/v1/factors/f-mere-app/verify", signed_in,
                        nlohmann::json{{"challenge_id", challenge["id"]}, {"code", code}}.dump(), "application/json"));
  ASSERT_TRUE(upgraded.contains("access_token")) << upgraded;

  const struct {
    const char *organization;
    int status;
    const char *role;
  } cases[] = {
      {"org-kauri", 200, "admin"}, {"org-harbourside", 200, "operator"}, {"org-elsewhere", 403, ""}, {"", 403, ""}};
  for (const auto &c : cases) {
    auto aal2 = running.bearer(upgraded["access_token"]);
    // An empty organisation leaves the header out, and the expected 403 shows that an identity
    // token must name an organisation.
    if (*c.organization) aal2.emplace("X-Corvane-Organization", c.organization);
    const auto me = http.Get("/v1/me", aal2);
    EXPECT_EQ(me->status, c.status) << c.organization;
    if (c.status == 200) {
      EXPECT_EQ(json_of(me)["role"], c.role);
    }
  }
  const auto organizations = json_of(http.Get("/v1/me/organizations", running.bearer(upgraded["access_token"])));
  // The person belongs to exactly the two organisations accepted above.
  EXPECT_EQ(organizations["organizations"].size(), 2u);
}

// Identity endpoints answer 401 without an apikey. Settings carry the version header. A wrong
// password gives a body with code, error_code and msg instead of the /v1 message shape.
TEST_F(Protocol, IdentityEndpointsWantTheKeyAndAnswerInTheirOwnShape) {
  const auto without_key = http.Get("/auth/v1/settings");
  EXPECT_EQ(without_key->status, 401);
  const httplib::Headers key = {{"apikey", running.service().settings.publishable_key}};
  const auto settings = http.Get("/auth/v1/settings", key);
  EXPECT_EQ(json_of(settings)["external"]["google"], false);
  EXPECT_EQ(settings->get_header_value("X-Supabase-Api-Version"), "2024-01-01");
  const auto wrong =
      json_of(http.Post("/auth/v1/token?grant_type=password", key,
                        R"({"email":"ben@harbourside.example.nz","password":"nope"})", "application/json"));
  EXPECT_EQ(wrong, (nlohmann::json{{"code", "invalid_credentials"},
                                   {"error_code", "invalid_credentials"},
                                   {"msg", "Invalid login credentials"}}));
}

// Unknown paths, including a path that climbs out of the root, fall back to index.html. The hashed
// asset gets a year of immutable caching and everything else gets no-cache. The page carries a
// policy that sw.js does not.
TEST_F(Protocol, ServesTheConsoleWithTheHostsFallbackPolicyAndCaching) {
  const struct {
    const char *path;
    const char *title;
    const char *cache;
  } cases[] = {
      {"/", "<title>start</title>", "no-cache"},
      {"/today/calls", "<title>start</title>", "no-cache"},
      {"/offline", "<title>offline</title>", "no-cache"},
      {"/../../etc/passwd", "<title>start</title>", "no-cache"},
      {"/assets/index-Bx3k_9aZ.js", "console.log(1)", "public, max-age=31536000, immutable"},
      {"/sw.js", "self.addEventListener", "no-cache"},
  };
  for (const auto &c : cases) {
    const auto result = http.Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, 200) << c.path;
    EXPECT_NE(result->body.find(c.title), std::string::npos) << c.path;
    EXPECT_EQ(result->get_header_value("Cache-Control"), c.cache) << c.path;
  }
  const auto start = http.Get("/");
  const std::string policy = start->get_header_value("Content-Security-Policy");
  EXPECT_NE(policy.find("default-src 'self'"), std::string::npos);
  // The page policy must not allow the ipc: scheme.
  EXPECT_EQ(policy.find("ipc:"), std::string::npos);
  EXPECT_EQ(start->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(http.Get("/sw.js")->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_FALSE(http.Get("/sw.js")->has_header("Content-Security-Policy"));
}

// Only the allowed origins are echoed. A preflight still answers 204 for any origin but adds
// Access-Control-Allow-Headers only for allowed ones, and the literal origin "null" is refused.
TEST_F(Protocol, CrossOriginAnswersEchoOnlyTheConsolesOrigins) {
  const struct {
    std::string origin;
    bool allowed;
  } cases[] = {{"orvik://localhost", true},
               {"http://127.0.0.1:5173", true},
               {running.origin(), true},
               {"https://evil.example", false},
               {"null", false}};
  for (const auto &c : cases) {
    const auto result = http.Get("/v1/auth/config", {{"Origin", c.origin}});
    // For an allowed origin the exact Origin text is echoed back; otherwise the header is absent.
    EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
    httplib::Request preflight;
    preflight.method = "OPTIONS";
    preflight.path = "/auth/v1/token";
    preflight.headers = {{"Origin", c.origin}, {"Access-Control-Request-Method", "POST"}};
    const auto answer = http.send(preflight);
    EXPECT_EQ(answer->status, 204);
    EXPECT_EQ(answer->has_header("Access-Control-Allow-Headers"), c.allowed) << c.origin;
  }
  EXPECT_EQ(
      http.Get("/v1/auth/config", {{"Origin", "orvik://localhost"}})->get_header_value("Access-Control-Expose-Headers"),
      "X-Supabase-Api-Version");
}

// The next-request hook fails one request on the given path with the given status, and the request
// after it succeeds. The clock hook moves the service's clock, and an unreadable time is refused.
TEST_F(Protocol, TestHooksFailTheNextRequestOnceAndSetTheClock) {
  ASSERT_EQ(
      http.Post("/test-hooks/next-request", R"({"path":"/v1/today","fail_status":503})", "application/json")->status,
      200);
  const auto failed = http.Get("/v1/today", running.bearer(admin));
  EXPECT_EQ(failed->status, 503);
  EXPECT_FALSE(json_of(failed).value("message", "").empty());
  EXPECT_EQ(http.Get("/v1/today", running.bearer(admin))->status, 200);

  ASSERT_EQ(http.Post("/test-hooks/clock", R"({"now":"2030-01-01T00:00:00Z"})", "application/json")->status, 200);
  // The clock reports ISO time with milliseconds.
  EXPECT_EQ(running.service().clock.now_iso(), "2030-01-01T00:00:00.000Z");
  // Development tokens made at the old time have expired by then.
  EXPECT_EQ(http.Get("/v1/today", running.bearer(admin))->status, 401);
  EXPECT_EQ(http.Post("/test-hooks/clock", R"({"now":"yesterday"})", "application/json")->status, 400);
}

// The google hook changes only the flag that settings report. A non-boolean value is refused with
// 400, and reset puts the flag back to false.
TEST_F(Protocol, TheGoogleHookOnlyChangesWhatTheSettingsReport) {
  const httplib::Headers key = {{"apikey", running.service().settings.publishable_key}};
  const auto google = [&] { return json_of(http.Get("/auth/v1/settings", key))["external"]["google"]; };
  EXPECT_EQ(google(), false);
  ASSERT_EQ(http.Post("/test-hooks/google", R"({"offered":true})", "application/json")->status, 200);
  EXPECT_EQ(google(), true);
  EXPECT_EQ(http.Post("/test-hooks/google", R"({"offered":"yes"})", "application/json")->status, 400);
  ASSERT_EQ(http.Post("/test-hooks/reset", "{}", "application/json")->status, 200);
  EXPECT_EQ(google(), false);
}

// A sign-up carrying a PKCE challenge mails a link, read here through the outbox hook. Following
// the link redirects with 303 to the console origin with a code, which a single exchange attempt
// consumes.
TEST_F(Protocol, AnEmailedLinkEndsInACodeThatOnlyTheRightVerifierExchanges) {
  const httplib::Headers key = {{"apikey", running.service().settings.publishable_key}};
  // The challenge sent below is taken to be the s256 form of this verifier; the next test's
  // successful exchange relies on the same pair.
  constexpr std::string_view verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
  const auto signed_up = http.Post("/auth/v1/signup?redirect_to=" + running.origin() + "/", key,
                                   R"({"email":"link@example.nz","password":"long enough","code_challenge":)"
                                   R"("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM","code_challenge_method":"s256"})",
                                   "application/json");
  ASSERT_EQ(signed_up->status, 200) << signed_up->body;
  const std::string link = json_of(http.Get("/test-hooks/outbox"))["messages"].back()["link"];
  ASSERT_TRUE(link.starts_with(running.origin()));

  const auto followed = http.Get(link.substr(running.origin().size()));
  ASSERT_EQ(followed->status, 303);
  const std::string location = followed->get_header_value("Location");
  ASSERT_TRUE(location.starts_with(running.origin() + "/?code=")) << location;
  // The code is the text after the first '=' in the Location address.
  const std::string code = location.substr(location.find('=') + 1);

  const auto exchange = [&](std::string_view with) {
    return http.Post("/auth/v1/token?grant_type=pkce", key,
                     nlohmann::json{{"auth_code", code}, {"code_verifier", with}}.dump(), "application/json");
  };
  // A well-formed but wrong verifier is refused with 400, and the code is used up.
  EXPECT_EQ(exchange(std::string(43, 'a'))->status, 400);
  // A code is tried once: after a wrong verifier it is gone.
  EXPECT_EQ(exchange(verifier)->status, 404);
  // The link itself is good once too.
  const auto again = http.Get(link.substr(running.origin().size()));
  // The second visit to the link redirects with an access_denied error instead of a code.
  EXPECT_NE(again->get_header_value("Location").find("error=access_denied"), std::string::npos);
}

// The recovery path mails a link the same way. Exchanging its code with the right verifier gives a
// bearer session for the person who asked.
TEST_F(Protocol, PkceExchangeGivesASessionForTheRightVerifier) {
  const httplib::Headers key = {{"apikey", running.service().settings.publishable_key}};
  constexpr std::string_view verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
  ASSERT_EQ(http.Post("/auth/v1/recover", key,
                      R"({"email":"ben@harbourside.example.nz","code_challenge":)"
                      R"("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM","code_challenge_method":"s256"})",
                      "application/json")
                ->status,
            200);
  const std::string link = json_of(http.Get("/test-hooks/outbox"))["messages"].back()["link"];
  const std::string location = http.Get(link.substr(running.origin().size()))->get_header_value("Location");
  // 5 is the length of "code=".
  const std::string code = location.substr(location.find("code=") + 5);
  const auto session =
      json_of(http.Post("/auth/v1/token?grant_type=pkce", key,
                        nlohmann::json{{"auth_code", code}, {"code_verifier", verifier}}.dump(), "application/json"));
  EXPECT_EQ(session.value("token_type", ""), "bearer") << session;
  EXPECT_EQ(session["user"]["email"], "ben@harbourside.example.nz");
}

// Built without test hooks, the service answers 404 on the /test-hooks paths.
TEST(ProtocolWithoutHooks, HasNoTestHookEndpoints) {
  RunningService running(false);
  auto http = running.client();
  EXPECT_EQ(http.Get("/test-hooks/outbox")->status, 404);
  EXPECT_EQ(http.Post("/test-hooks/reset", "{}", "application/json")->status, 404);
}

} // namespace
} // namespace orvik::dev
