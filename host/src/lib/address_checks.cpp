/*
 * Decides whether the host may open an outside address. A sign-in address must be https on a host
 * under the project domain, with no '@' in the host part, on the authorize path, and naming the
 * google provider. A payment address must be https on exactly the checkout or billing host, with
 * more than a bare "/" as its path, and with no Unicode space, double quote or angle bracket
 * anywhere.
 */
#include "address_checks.h"

#include "unicode_text.h"

namespace orvik {

namespace {

constexpr std::string_view https = "https://";

// The text after "https://" up to the first "/", and everything from that "/" on.
struct Split {
  std::string_view authority;
  std::string_view rest;
};

Split split_after_scheme(std::string_view url) {
  const std::string_view after = url.substr(https.size());
  const auto slash = after.find('/');
  if (slash == std::string_view::npos) return {after, {}};
  return {after.substr(0, slash), after.substr(slash)};
}

// split_after_scheme relies on this check, since it cuts off eight characters without looking.
bool starts_https(std::string_view url) { return url.size() >= 8 && url.starts_with(https); }

} // namespace

bool is_allowed_sign_in_url(std::string_view url, std::string_view project_domain) {
  if (!starts_https(url)) return false;
  const auto [authority, rest] = split_after_scheme(url);
  const std::string suffix = "." + std::string(project_domain);
  // The leading dot means that, for project domain "example.co", the host "abc.example.co" passes
  // but "example.co" and "evilexample.co" fail. A '@' would put a user part before the real host.
  if (!authority.ends_with(suffix) || authority.find('@') != std::string_view::npos) return false;
  if (!rest.starts_with("/auth/v1/authorize?")) return false;
  // provider=google may appear anywhere in the address, including the host part.
  return url.find("provider=google") != std::string_view::npos;
}

bool is_allowed_payment_url(std::string_view url, std::string_view checkout_host, std::string_view billing_host) {
  if (!starts_https(url)) return false;
  const auto [host, rest] = split_after_scheme(url);
  if (host != checkout_host && host != billing_host) return false;
  // An empty path or a bare "/" is refused; at least "/x" is needed.
  if (rest.size() < 2) return false;
  // The whole address is decoded, so a space or quote in the host or the query also refuses it.
  for (char32_t c : decode_utf8(url)) {
    if (is_unicode_space(c) || c == U'"' || c == U'<' || c == U'>') return false;
  }
  return true;
}

} // namespace orvik
