/*
 * Checks the address rules for sign-in and payment pages case by case. Each test builds a table of
 * addresses with the expected verdict and compares it with is_allowed_sign_in_url or
 * is_allowed_payment_url. The tables pin down which parts must match exactly, that nothing is
 * decoded or case-folded, and which characters the payment check refuses anywhere in the address.
 */
#include "address_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace orvik {
namespace {

// One address and whether the check under test should accept it.
struct Case {
  std::string url;
  bool allowed;
};

constexpr std::string_view domain = "supabase.co";
// A query carrying a percent-encoded loopback redirect, appended to the hosts below so that each
// case varies only the host.
const std::string authorize = "/auth/v1/authorize?provider=google&redirect_to=http%3A%2F%2F127.0.0.1%3A47801%2F";

TEST(SignInAddress, AcceptsOnlyGoogleAuthorisationOnAProjectHost) {
  // Together the cases show the rule: https only, a host ending in a dot plus the project domain
  // with no '@', the exact authorize path followed by '?', and provider=google anywhere after it,
  // even past a '#'.
  const Case cases[] = {
      {"https://abcd.supabase.co" + authorize, true},
      {"https://.supabase.co" + authorize, true}, // nothing before the project domain
      {"https://abcd.supabase.co/auth/v1/authorize?x=1&provider=google", true},
      {"https://abcd.supabase.co/auth/v1/authorize?provider=github#provider=google", true}, // anywhere counts
      {"http://abcd.supabase.co" + authorize, false},
      {"https://supabase.co" + authorize, false}, // no dot before the domain
      {"https://abcdsupabase.co" + authorize, false},
      {"https://abcd.supabase.com" + authorize, false},
      {"https://abcd.supabase.co.evil.example" + authorize, false},
      {"https://abcd.SUPABASE.co" + authorize, false}, // case-sensitive
      {"https://user@abcd.supabase.co" + authorize, false},
      {"https://ab@cd.supabase.co" + authorize, false},
      {"https://abcd.supabase.co/auth/v1/authorize", false}, // no "?"
      {"https://abcd.supabase.co/auth/v1/token?provider=google", false},
      {"https://abcd.supabase.co/x/auth/v1/authorize?provider=google", false},
      {"https://abcd.supabase.co/auth/v1/authorize?provider=gitlab", false},
      {"https://abcd.supabase.co/auth/v1/authorize?provider=Google", false},
      {"https://abcd.supabase.co/auth/v1/authorize?provider%3Dgoogle", false}, // nothing is decoded
      {"https://abcd.supabase.co", false},
      {"https://", false},
      {"https:/", false},
      {"", false},
  };
  // The address goes into the failure message so that a failing row can be found.
  for (const auto &[url, allowed] : cases) {
    EXPECT_EQ(is_allowed_sign_in_url(url, domain), allowed) << url;
  }
}

constexpr std::string_view checkout = "checkout.stripe.com";
constexpr std::string_view billing = "billing.stripe.com";

TEST(PaymentAddress, AcceptsOnlyStripePagesWithAPath) {
  // Here the host must equal one of the two given hosts exactly, with no port or user part, and
  // the path must hold more than a lone '/'.
  const Case cases[] = {
      {"https://checkout.stripe.com/c/pay/cs_test_a1b2c3#fidkdWxOYHwnPyd1blpxYHZxWjA0", true},
      {"https://billing.stripe.com/p/session/test_YWNjdF8x", true},
      {"https://checkout.stripe.com/x", true},
      {"https://checkout.stripe.com/c/pay/cs?q=a%20b", true}, // encoded space passes: nothing is decoded
      {"https://checkout.stripe.com/c/pay/\x01", true},       // control characters are not refused
      {"https://checkout.stripe.com/", false},
      {"https://checkout.stripe.com", false},
      {"http://checkout.stripe.com/c/pay/cs", false},
      {"https://CHECKOUT.STRIPE.COM/c/pay/cs", false},
      {"https://checkout.stripe.com:443/c/pay/cs", false},
      {"https://user@checkout.stripe.com/c/pay/cs", false},
      {"https://checkout.stripe.com.evil.example/c/pay/cs", false},
      {"https://evil.checkout.stripe.com/c/pay/cs", false},
      {"https://stripe.com/c/pay/cs", false},
      {"", false},
  };
  for (const auto &[url, allowed] : cases) {
    EXPECT_EQ(is_allowed_payment_url(url, checkout, billing), allowed) << url;
  }
}

TEST(PaymentAddress, RefusesWhiteSpaceQuotesAndAngleBracketsAnywhere) {
  const std::string base = "https://billing.stripe.com/p/session/abc?x=";
  // Each entry is a space or line-break character, written as UTF-8 bytes where it is not ASCII,
  // or else a double quote or an angle bracket. Appended to the query, each one must make the
  // address refused.
  const char *refused[] = {
      " ",
      "\t",
      "\n",
      "\v",
      "\f",
      "\r",
      "\xC2\x85",     // next line
      "\xC2\xA0",     // no-break space
      "\xE1\x9A\x80", // ogham space mark
      "\xE2\x80\x80",
      "\xE2\x80\x85",
      "\xE2\x80\x8A", // en quad, four-per-em space, hair space
      "\xE2\x80\xA8",
      "\xE2\x80\xA9", // line and paragraph separators
      "\xE2\x80\xAF",
      "\xE2\x81\x9F",
      "\xE3\x80\x80", // narrow no-break, medium mathematical, ideographic
      "\"",
      "<",
      ">",
  };
  for (const char *bad : refused) {
    EXPECT_FALSE(is_allowed_payment_url(base + bad, checkout, billing)) << "character " << bad;
  }
  // A zero-width space, a single quote, an encoded double quote and a plain accented letter all
  // stay allowed, so the refusal goes by the raw characters listed above only.
  const char *kept[] = {"\xE2\x80\x8B" /* zero-width space is not white space */, "'", "%22", "\xC3\xA9"};
  for (const char *fine : kept) {
    EXPECT_TRUE(is_allowed_payment_url(base + fine, checkout, billing)) << "character " << fine;
  }
}

} // namespace
} // namespace orvik
