/*
 * Serves files from the built console folder. console_file lists every regular file under the
 * root, asks resolve_request_path to choose one for the request path, reads that file whole in
 * binary and attaches response headers. The content type comes from content_type_for. Hashed
 * assets may be cached for a year, and everything else must be revalidated. Only HTML pages carry
 * the content security policy.
 */
#include "console_files.h"

#include "embedded_files.h"

#include <fstream>
#include <sstream>

namespace orvik::dev {

namespace {

// Listed afresh on each request so that a rebuilt console is served without a restart; only listed
// files can be served, so no request path can reach outside the folder.
std::vector<std::string> list_files(const std::filesystem::path &root) {
  std::vector<std::string> paths;
  std::error_code error;
  // The error_code overloads make an unreadable root or subfolder end the walk instead of
  // throwing, and the paths listed so far are still returned.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) {
      // Each entry becomes a slash-led generic path, for example root/assets/app.js becomes
      // "/assets/app.js", so it can be compared directly with request paths.
      paths.push_back("/" + std::filesystem::relative(it->path(), root, error).generic_string());
    }
  }
  return paths;
}

} // namespace

bool is_hashed_asset(std::string_view path) {
  if (!path.starts_with("/assets/")) return false;
  const auto name = path.substr(path.rfind('/') + 1);
  const auto dash = name.rfind('-');
  const auto dot = name.rfind('.');
  // The dash must come before the last dot of the final segment. For "/assets/index-a1B2c3D4.js"
  // the hash is "a1B2c3D4", which has 8 allowed characters and passes. "/assets/logo.png" has no
  // dash and fails.
  if (dash == std::string_view::npos || dot == std::string_view::npos || dot < dash) return false;
  const auto hash = name.substr(dash + 1, dot - dash - 1);
  if (hash.size() < 8) return false;
  for (const char c : hash) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

std::optional<ConsoleFile> console_file(const std::filesystem::path &root, std::string_view request_path,
                                        std::string_view content_security_policy) {
  const std::vector<std::string> available = list_files(root);
  const auto chosen = resolve_request_path(std::span<const std::string>(available), request_path);
  if (!chosen) return std::nullopt;

  // substr(1) drops the leading slash, because joining a rooted "/x" onto a std::filesystem::path
  // would replace the root instead of appending to it.
  std::ifstream in(root / chosen->substr(1), std::ios::binary);
  // A file that was removed between the listing and this open gives no answer rather than an empty
  // body.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();

  ConsoleFile file{*chosen, bytes.str(), {}};
  file.headers.emplace_back("Content-Type", std::string(content_type_for(*chosen)));
  file.headers.emplace_back("X-Content-Type-Options", "nosniff");
  file.headers.emplace_back("Cache-Control",
                            is_hashed_asset(*chosen) ? "public, max-age=31536000, immutable" : "no-cache");
  if (is_html(*chosen)) file.headers.emplace_back("Content-Security-Policy", std::string(content_security_policy));
  return file;
}

} // namespace orvik::dev
