/*
 * Builds the list of origins the console may call from, and the CORS headers that answer a
 * request. An allowed origin is matched exactly and echoed back, and a preflight adds the
 * permitted methods and headers.
 */
#include "cross_origin.h"

#include <algorithm>

namespace orvik::dev {

std::vector<std::string> console_origins(int port) {
  const std::string p = std::to_string(port);
  return {"orvik://localhost", "http://127.0.0.1:" + p, "http://localhost:" + p, "http://127.0.0.1:5173"};
}

std::vector<std::pair<std::string, std::string>>
cross_origin_headers(std::string_view origin, std::span<const std::string> allowed, bool preflight) {
  // Vary: Origin goes out even to refused origins, because the answer differs by origin and a
  // shared cache must not reuse it across origins.
  std::vector<std::pair<std::string, std::string>> headers{{"Vary", "Origin"}};
  // An empty Origin, as sent by same-origin or non-browser callers, gets no CORS headers.
  if (origin.empty() || std::find(allowed.begin(), allowed.end(), origin) == allowed.end()) return headers;
  headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
  headers.emplace_back("Access-Control-Expose-Headers", "X-Supabase-Api-Version");
  if (preflight) {
    headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    headers.emplace_back("Access-Control-Allow-Headers",
                         "apikey, authorization, content-type, x-client-info, x-supabase-api-version, "
                         "x-corvane-organization, idempotency-key, x-photo-label, accept");
    // Browsers may reuse this preflight answer for 600 seconds.
    headers.emplace_back("Access-Control-Max-Age", "600");
  }
  return headers;
}

} // namespace orvik::dev
