// The real host under a virtual display: the real window, the embedded console and the web view.
// The app runs once; each check looks into the page after the start page has loaded.
#include "app.h"
#include "build_settings.h"
#include "content_security_policy.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

namespace orvik {
namespace {

using nlohmann::json;

// Each entry is a script body run in the page, and its returned value comes back as JSON text
// under the entry's name. std::map orders its keys, so the checks run alphabetically rather than
// as written: "bridge" runs before "start page", and "storage" runs last.
const std::map<std::string, std::string> page_checks{
    {"address", "return location.href;"},
    {"start page", R"js(
      await new Promise((resolve) => requestAnimationFrame(resolve));
      return { title: document.title, drawn: document.getElementById('root')?.textContent ?? null };)js"},
    {"secure and dark",
     "return { secure: isSecureContext, dark: matchMedia('(prefers-color-scheme: dark)').matches };"},
    {"headers", R"js(
      const start = await fetch('/');
      const offline = await fetch('/offline');
      const script = await fetch([...document.scripts].find((s) => s.src).src);
      return {
        policy: start.headers.get('content-security-policy'),
        type: start.headers.get('content-type'),
        offline: (await offline.text()).includes("You're offline"),
        offlinePolicy: offline.headers.get('content-security-policy') !== null,
        scriptType: script.headers.get('content-type'),
        scriptPolicy: script.headers.get('content-security-policy'),
      };)js"},
    {"policy enforced", R"js(
      window.inlineRan = false;
      const inline = document.createElement('script');
      inline.textContent = 'window.inlineRan = true;';
      document.body.append(inline);
      await new Promise((resolve) => setTimeout(resolve, 100));
      let evalRan = false;
      try { evalRan = eval('true'); } catch {}
      return { inlineRan: window.inlineRan, evalRan };)js"},
    {"storage", R"js(
      localStorage.setItem('orvik.check', 'kept');
      sessionStorage.setItem('orvik.check', 'kept for the window');
      return { local: localStorage.getItem('orvik.check'), session: sessionStorage.getItem('orvik.check') };)js"},
    {"bridge", R"js(
      const outcome = async (call) => {
        try { return { value: await call() }; } catch (error) { return { error: error.message ?? String(error) }; }
      };
      return {
        refused: await outcome(() => orvikHost.invoke('open_payment', { url: 'https://checkout.stripe.com.evil.example/c' })),
        noUrl: await outcome(() => orvikHost.invoke('open_payment', {})),
        numberUrl: await outcome(() => orvikHost.invoke('google_sign_in', { url: 5 })),
        unknown: await outcome(() => orvikHost.invoke('format_disk', {})),
        signInRefused: await outcome(() => orvikHost.invoke('google_sign_in', { url: 'https://127.0.0.1:8000/auth/v1/authorize?provider=google' })),
        cancel: await outcome(() => orvikHost.invoke('cancel_google_sign_in')),
        raw: await outcome(() => window.webkit.messageHandlers.orvik.postMessage({ command: 'cancel_google_sign_in' })),
        notJson: await outcome(() => window.webkit.messageHandlers.orvik.postMessage('{command')),
        cyclic: await outcome(() => { const a = {}; a.a = a; return orvikHost.invoke('open_payment', a); }),
      };)js"},
};

// Holds one run's record: run_app's exit status, each check's result by name, and the window's
// position and size, read after the last check.
struct Observed {
  int status = -1;
  std::map<std::string, CommandResult> results;
  int x = 0, y = 0, width = 0, height = 0;
};

// Runs the checks one at a time. Each evaluate callback stores its result and only then starts the
// next, so scripts never overlap. Past the last entry it measures the window and closes the shell.
void run_checks(Shell &shell, Observed &observed, std::map<std::string, std::string>::const_iterator next) {
  if (next == page_checks.end()) {
    // The first top-level window in GTK's list is taken as the app's window. It is measured before
    // close() is called, so it still exists.
    GtkWindow *window = GTK_WINDOW(gtk_window_list_toplevels()->data);
    gtk_window_get_position(window, &observed.x, &observed.y);
    gtk_window_get_size(window, &observed.width, &observed.height);
    shell.close();
    return;
  }
  // next is captured by value, so each callback keeps its own position. shell and observed are
  // captured by reference and must outlive the chain, which the static fixture field does.
  shell.evaluate(next->second, [&shell, &observed, next](CommandResult result) {
    observed.results[next->first] = result;
    run_checks(shell, observed, std::next(next));
  });
}

// The app runs once for the whole suite in SetUpTestSuite, and every test only reads the shared
// Observed.
class Desktop : public testing::Test {
protected:
  static inline Observed observed;
  static inline std::filesystem::path data_home;

  static void SetUpTestSuite() {
    data_home = std::filesystem::temp_directory_path() / ("orvik-desktop-test-" + std::to_string(getpid()));
    // Clearing the folder first means the storage check sees only what this run made.
    // XDG_DATA_HOME is set before the shell is created, so the web view's data lands under it.
    std::filesystem::remove_all(data_home);
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    auto shell = make_platform_shell();
    observed.status =
        run_app(*shell, console_files(), [](Shell &loaded) { run_checks(loaded, observed, page_checks.begin()); });
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(data_home); }

  // Fetches a check's result by name, where at() fails on an unknown name. It flags a failed
  // script, then parses the text as JSON.
  static json page(const std::string &check) {
    const auto &result = observed.results.at(check);
    EXPECT_TRUE(result.ok) << check << ": " << result.text;
    return json::parse(result.text);
  }
};

TEST_F(Desktop, LoadsTheEmbeddedStartPageAtThePrivateOrigin) {
  EXPECT_EQ(observed.status, 0);
  // The trailing slash shows the start page loaded at the root of the private origin.
  EXPECT_EQ(page("address"), "orvik://localhost/");
  EXPECT_EQ(page("start page")["title"], "ORVIK ONE");
  EXPECT_NE(page("start page")["drawn"].get<std::string>().find("ORVIK ONE"), std::string::npos);
  EXPECT_EQ(page("secure and dark")["secure"], true);
  EXPECT_EQ(page("secure and dark")["dark"], true);
}

TEST_F(Desktop, SendsThePolicyWithPagesOnlyAndEnforcesIt) {
  const json headers = page("headers");
  // The start page must carry exactly the policy built from the build settings.
  EXPECT_EQ(headers["policy"], content_security_policy({.service_base = settings::service_base,
                                                        .identity_project_domain = settings::identity_project_domain,
                                                        .font_stylesheet_host = settings::font_stylesheet_host,
                                                        .font_file_host = settings::font_file_host}));
  EXPECT_EQ(headers["type"], "text/html; charset=utf-8");
  EXPECT_EQ(headers["offline"], true);
  EXPECT_EQ(headers["offlinePolicy"], true);
  // Scripts get the JavaScript type but no policy header, which only pages carry.
  EXPECT_EQ(headers["scriptType"], "text/javascript; charset=utf-8");
  EXPECT_TRUE(headers["scriptPolicy"].is_null());

  const json enforced = page("policy enforced");
  // Both stay false because the policy's script-src allows only 'self', with neither
  // 'unsafe-inline' nor 'unsafe-eval'.
  EXPECT_EQ(enforced["inlineRan"], false);
  EXPECT_EQ(enforced["evalRan"], false);
}

TEST_F(Desktop, KeepsStorageInFoldersNamedAfterTheApp) {
  const json storage = page("storage");
  EXPECT_EQ(storage["local"], "kept");
  EXPECT_EQ(storage["session"], "kept for the window");
  // Besides the values read back, a folder named after the app's id must appear inside the
  // temporary data home.
  EXPECT_TRUE(std::filesystem::is_directory(data_home / "com.orvik.corvane")) << data_home;
}

TEST_F(Desktop, BridgeAnswersWithTheHostsSentences) {
  const json bridge = page("bridge");
  // A payment address whose host merely begins with an allowed name is still refused.
  EXPECT_EQ(bridge["refused"], json({{"error", "That payment address is not allowed."}}));
  EXPECT_EQ(bridge["noUrl"], json({{"error", "The desktop command needs an address as text in \"url\"."}}));
  EXPECT_EQ(bridge["numberUrl"], json({{"error", "The desktop command needs an address as text in \"url\"."}}));
  EXPECT_EQ(bridge["unknown"], json({{"error", "The desktop app has no command by that name."}}));
  EXPECT_EQ(bridge["signInRefused"], json({{"error", "That sign-in address is not allowed."}}));
  // Cancelling when no sign-in is running resolves to null, not an error.
  EXPECT_EQ(bridge["cancel"], json({{"value", nullptr}}));
  // A raw object posted straight to the message handler, text that is not JSON, and a cyclic
  // object all get the same refusal.
  EXPECT_EQ(bridge["raw"], json({{"error", "The desktop app could not read that command."}}));
  EXPECT_EQ(bridge["notJson"], json({{"error", "The desktop app could not read that command."}}));
  EXPECT_EQ(bridge["cyclic"], json({{"error", "The desktop app could not read that command."}}));
}

TEST_F(Desktop, FitsTheWindowToTheScreenAndCentresIt) {
  // Xvfb's screen is 1280 x 720: 94 % of it is 1203.2 x 676.8.
  EXPECT_EQ(observed.width, 1203);
  // The sizes drop the fraction rather than rounding, so 676.8 becomes 676.
  EXPECT_EQ(observed.height, 676);
  // Centring uses integer halves: (1280 - 1203) / 2 is 38, and (720 - 676) / 2 is 22.
  EXPECT_EQ(observed.x, (1280 - 1203) / 2);
  EXPECT_EQ(observed.y, (720 - 676) / 2);
}

} // namespace
} // namespace orvik
