#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvik {

// One file of the console, stored Brotli-compressed inside the program.
struct EmbeddedFile {
  std::string_view path; // absolute, with a leading "/"
  std::span<const unsigned char> compressed;
  std::size_t size = 0; // bytes once decompressed
};

// The console's built files, generated from web/dist at build time.
std::span<const EmbeddedFile> console_files();

// The file that answers a request path: the exact file, then ".html", then "/index.html",
// then the start page itself. Nothing only when even the start page is missing.
const EmbeddedFile *resolve_request_path(std::span<const EmbeddedFile> files, std::string_view request_path);

// The same rules over a list of available paths (absolute, with a leading "/"), for a server that reads
// the console's files from disk: the chosen path, or nothing.
std::optional<std::string> resolve_request_path(std::span<const std::string> available_paths,
                                                std::string_view request_path);

std::string_view content_type_for(std::string_view path);

bool is_html(std::string_view path);

// The file's bytes, or nothing when the stored data is damaged.
std::optional<std::string> decompress(const EmbeddedFile &file);

} // namespace orvik
