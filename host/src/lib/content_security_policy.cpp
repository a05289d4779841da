/*
 * Builds the console's Content-Security-Policy. By default only its own origin is allowed.
 * Connections may also go to the bridge, the development service, the configured service and any
 * subdomain of the identity project domain. Styles and fonts may also load from their two hosts,
 * while workers, frames and objects are blocked.
 */
#include "content_security_policy.h"

namespace orvik {

std::string content_security_policy(const PolicySources &sources) {
  std::string connect = "'self'";
  if (sources.with_bridge) connect += " ipc: http://ipc.localhost";
  connect += " " + std::string(development_service);
  // The built-in service address is often the development one; name each source once.
  if (sources.service_base != development_service) connect += " " + std::string(sources.service_base);
  connect += " https://*." + std::string(sources.identity_project_domain);

  const std::string font_css = "https://" + std::string(sources.font_stylesheet_host);
  const std::string font_files = "https://" + std::string(sources.font_file_host);

  return "default-src 'self'; connect-src " + connect +
         "; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline' " + font_css +
         "; font-src 'self' data: " + font_files +
         "; script-src 'self'; worker-src 'none'; frame-src 'none'; object-src 'none'; base-uri 'self'";
}

} // namespace orvik
