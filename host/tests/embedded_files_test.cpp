/*
 * Tests lookup, decompression and content typing of embedded console files. A Table
 * Brotli-compresses small sample files at run time, shaped the way the build makes them. Path
 * resolution is checked for its fallbacks to the start page. Decompression is checked for exact
 * bytes and for refusing a wrong size or damaged data. Content types are checked against the final
 * extension.
 */
#include "embedded_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace orvik {
namespace {

// A small table of real Brotli entries, as the build would make it.
class Table {
public:
  void add(std::string_view path, std::string_view bytes) {
    // The buffer starts at the encoder's worst-case size plus slack. BrotliEncoderCompress writes
    // the real compressed length back into size, which then trims the buffer.
    auto &packed = storage_.emplace_back(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
    std::size_t size = packed.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                          reinterpret_cast<const std::uint8_t *>(bytes.data()), &size, packed.data());
    packed.resize(size);
    // Each entry pairs the path with the compressed bytes and the original length, which
    // decompress checks against.
    files_.push_back({path, packed, bytes.size()});
  }
  std::span<const EmbeddedFile> files() const { return files_; }

private:
  // A list keeps each compressed buffer at a fixed address as later ones are added, so the
  // EmbeddedFile entries that refer to them stay valid.
  std::list<std::vector<std::uint8_t>> storage_;
  std::vector<EmbeddedFile> files_;
};

Table console() {
  Table table;
  table.add("/index.html", "<!doctype html><title>start</title>");
  table.add("/offline.html", "<!doctype html><title>offline</title>");
  table.add("/assets/index-abc.js", "console.log(1)");
  table.add("/icons/icon-192.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  table.add("/help/index.html", "<p>help</p>");
  return table;
}

TEST(ResolveRequestPath, FallsBackToTheStartPage) {
  const Table table = console();
  const struct {
    const char *request;
    const char *served;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/offline", "/offline.html"},
      {"/offline/", "/offline.html"},
      {"/offline.html", "/offline.html"},
      {"/help", "/help/index.html"},
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/assets/index-gone.js", "/index.html"},
      {"/today/calls", "/index.html"},
      {"/../../etc/passwd", "/index.html"},
      {"//index.html", "/index.html"},
  };
  // Extensionless paths try .html, a trailing slash and a folder's index.html. Anything unmatched
  // falls back to /index.html, including a missing hashed asset, a ../ climb and a doubled slash.
  for (const auto &[request, served] : cases) {
    const EmbeddedFile *file = resolve_request_path(table.files(), request);
    ASSERT_NE(file, nullptr) << request;
    EXPECT_EQ(file->path, served) << request;
  }
}

TEST(ResolveRequestPath, NothingWithoutAStartPage) {
  Table table;
  table.add("/offline.html", "x");
  EXPECT_EQ(resolve_request_path(table.files(), "/missing"), nullptr);
  EXPECT_NE(resolve_request_path(table.files(), "/offline"), nullptr);
}

TEST(Decompress, GivesBackTheOriginalBytesAndRefusesDamage) {
  const Table table = console();
  // Index 3 is the PNG in add order. Its length-10 string keeps the embedded NUL bytes.
  const auto png = decompress(table.files()[3]);
  ASSERT_TRUE(png);
  EXPECT_EQ(*png, std::string("\x89PNG\r\n\x1a\n\0\0", 10));

  EmbeddedFile wrong_size = table.files()[0];
  // A recorded size one larger than the real output is refused.
  wrong_size.size += 1;
  EXPECT_FALSE(decompress(wrong_size));

  const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
  // Five arbitrary bytes are not a valid Brotli stream, so decompression yields nothing.
  EXPECT_FALSE(decompress({"/index.html", garbage, 10}));
}

TEST(ContentType, FollowsTheExtension) {
  const struct {
    const char *path;
    const char *type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
      {"/assets/index-abc.css", "text/css; charset=utf-8"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/icons/icon.svg", "image/svg+xml"},
      {"/icons/icon-192.png", "image/png"},
      {"/assets/font.woff2", "font/woff2"},
      {"/sw.js", "text/javascript; charset=utf-8"},
      {"/assets.d/README", "application/octet-stream"},
      {"/noextension", "application/octet-stream"},
  };
  // Only the last segment's extension counts: the dot in /assets.d/README does not give it a type.
  // Unknown or missing extensions give application/octet-stream.
  for (const auto &[path, type] : cases)
    EXPECT_EQ(content_type_for(path), type) << path;
  EXPECT_TRUE(is_html("/offline.html"));
  // is_html needs a .html extension, not just the letters html in the name.
  EXPECT_FALSE(is_html("/html"));
  EXPECT_FALSE(is_html("/manifest.webmanifest"));
}

} // namespace
} // namespace orvik
