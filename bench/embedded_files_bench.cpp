// The cost of serving every embedded console file once: look each up and decompress it.
#include "embedded_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Times 200 passes over every embedded file and reports the median. The exit status is 1 unless
// every pass decompressed exactly the declared uncompressed total.
int main() {
  using clock = std::chrono::steady_clock;
  const auto files = orvik::console_files();
  std::size_t packed = 0, plain = 0;
  // Totals of the stored compressed bytes and the declared uncompressed sizes; the second is what
  // each pass should serve.
  for (const auto &file : files)
    packed += file.compressed.size(), plain += file.size;

  std::vector<double> passes;
  std::size_t served = 0;
  for (int pass = 0; pass < 200; ++pass) {
    const auto start = clock::now();
    for (const auto &file : files) {
      const auto *found = orvik::resolve_request_path(files, file.path);
      if (const auto bytes = orvik::decompress(*found)) served += bytes->size();
    }
    passes.push_back(std::chrono::duration<double, std::micro>(clock::now() - start).count());
  }
  std::sort(passes.begin(), passes.end());
  // With 200 sorted passes, index 100 is the upper of the two middle times.
  const double median_us = passes[passes.size() / 2];
  std::printf("embedded files: %zu, %zu bytes compressed, %zu bytes served\n", files.size(), packed, plain);
  std::printf("serving every file once: median %.1f us (%.0f MB/s decompressed)\n", median_us,
              static_cast<double>(plain) / median_us);
  return served == plain * passes.size() ? 0 : 1;
}
