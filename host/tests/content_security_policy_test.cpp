/*
 * Checks the policy text that content_security_policy builds from a settings struct. The first
 * test pins the whole string, with its fixed directive order. The second covers a development
 * service base equal to the built-in loopback address, which appears only once, and with_bridge
 * set to false, which drops every ipc entry.
 */
#include "content_security_policy.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

TEST(ContentSecurityPolicy, NamesEveryDirectiveInOrder) {
  EXPECT_EQ(content_security_policy({.service_base = "https://api.orvik.example",
                                     .identity_project_domain = "supabase.co",
                                     .font_stylesheet_host = "fonts.googleapis.com",
                                     .font_file_host = "fonts.gstatic.com"}),
            "default-src 'self'; "
            "connect-src 'self' ipc: http://ipc.localhost http://127.0.0.1:8000 https://api.orvik.example "
            "https://*.supabase.co; "
            "img-src 'self' data: blob:; "
            "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; "
            "font-src 'self' data: https://fonts.gstatic.com; "
            "script-src 'self'; worker-src 'none'; frame-src 'none'; object-src 'none'; base-uri 'self'");
}

TEST(ContentSecurityPolicy, NamesTheDevelopmentServiceOnceAndLeavesOutTheBridgeOnRequest) {
  const std::string policy = content_security_policy({.service_base = "http://127.0.0.1:8000",
                                                      .identity_project_domain = "supabase.co",
                                                      .font_stylesheet_host = "fonts.googleapis.com",
                                                      .font_file_host = "fonts.gstatic.com",
                                                      .with_bridge = false});
  // When service_base equals the built-in loopback entry, the expected connect-src lists it once,
  // right after 'self'.
  EXPECT_NE(policy.find("connect-src 'self' http://127.0.0.1:8000 https://*.supabase.co;"), std::string::npos)
      << policy;
  EXPECT_EQ(policy.find("ipc"), std::string::npos);
}

} // namespace
} // namespace orvik
