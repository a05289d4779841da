/*
 * Serves the console's files packed into the program. A request path becomes up to four candidate
 * names, tried in order against the stored paths. The chosen file gets a content type from its
 * extension, and its bytes are Brotli-decompressed into a buffer of the recorded size.
 */
#include "embedded_files.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

namespace orvik {

namespace {

// The stored path must be exactly "/" followed by the candidate.
bool names(std::string_view path, std::string_view relative) {
  return path.starts_with('/') && path.substr(1) == relative;
}

// The relative paths that may answer a request, best first.
std::array<std::string, 4> candidates_for(std::string_view request_path) {
  std::string_view p = request_path;
  if (p.ends_with('/')) p.remove_suffix(1);
  if (p.starts_with('/')) p.remove_prefix(1);
  if (p.empty()) p = "index.html";
  const std::string base(p);
  // For "/docs/" this gives docs, docs.html, docs/index.html and index.html. For "/" the base
  // itself is index.html.
  return {base, base + ".html", base + "/index.html", "index.html"};
}

std::string_view extension_of(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot only counts inside the last path segment: "/app.js" gives js, while "/a.b/c" gives
  // nothing.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

} // namespace

const EmbeddedFile *resolve_request_path(std::span<const EmbeddedFile> files, std::string_view request_path) {
  // Candidates are the outer loop, so an earlier candidate wins whatever order the files are in.
  for (const std::string &candidate : candidates_for(request_path)) {
    for (const auto &file : files) {
      if (names(file.path, candidate)) return &file;
    }
  }
  return nullptr;
}

std::optional<std::string> resolve_request_path(std::span<const std::string> available_paths,
                                                std::string_view request_path) {
  for (const std::string &candidate : candidates_for(request_path)) {
    for (const auto &path : available_paths) {
      if (names(path, candidate)) return path;
    }
  }
  return std::nullopt;
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> types{{
      {"html", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"webp", "image/webp"},
      {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},
      {"woff", "font/woff"},
      {"txt", "text/plain; charset=utf-8"},
      {"map", "application/json"},
      {"wasm", "application/wasm"},
  }};
  const auto extension = extension_of(path);
  for (const auto &[known, type] : types) {
    // The match is case-sensitive, so "PNG" falls through to application/octet-stream.
    if (extension == known) return type;
  }
  return "application/octet-stream";
}

bool is_html(std::string_view path) { return extension_of(path) == "html"; }

std::optional<std::string> decompress(const EmbeddedFile &file) {
  std::string out(file.size, '\0');
  // On return, written holds the number of bytes the decoder actually produced.
  std::size_t written = out.size();
  const auto status = BrotliDecoderDecompress(file.compressed.size(), file.compressed.data(), &written,
                                              reinterpret_cast<std::uint8_t *>(out.data()));
  // A decoder failure, or output shorter than the recorded size, yields nothing.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || written != file.size) return std::nullopt;
  return out;
}

} // namespace orvik
