#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik::dev {

// One answer from the built console's folder.
struct ConsoleFile {
  std::string path; // the served file, absolute within the folder ("/index.html")
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Vite names built assets "<name>-<hash>.<ext>" under /assets/; only those never change.
bool is_hashed_asset(std::string_view path);

// The file answering a browser's request, with the host's fallback rules: the exact file, ".html",
// "/index.html", then the start page. Nothing when the folder has no start page.
std::optional<ConsoleFile> console_file(const std::filesystem::path &root, std::string_view request_path,
                                        std::string_view content_security_policy);

} // namespace orvik::dev
