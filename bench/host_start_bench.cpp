// One start of the desktop host, with the console or with a trivial page, that prints when the
// page first painted and how much memory the host and its web view processes hold by then.
#include "app.h"

#include <brotli/encode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvik;

// Baseline page served in place of the console when it is not asked for.
constexpr std::string_view trivial_page = "<!doctype html><title>ORVIK ONE</title><h1>ORVIK ONE</h1>";

// Brotli-compresses the bytes so the trivial page can be served like an embedded file. The buffer
// starts at the encoder's worst-case size and shrinks to the size the encoder reports.
std::vector<std::uint8_t> compressed(std::string_view bytes) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  std::size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                        reinterpret_cast<const std::uint8_t *>(bytes.data()), &size, out.data());
  out.resize(size);
  return out;
}

// Reads VmRSS, in kB, from /proc/<pid>/status, skipping the rest of each line after its first
// word; 0 when the field is not found.
long resident_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") return status >> value, value;
    status.ignore(4096, '\n');
  }
  return 0;
}

// Resident memory of this process's descendants, by program name.
std::map<std::string, long> descendants_kb() {
  std::map<pid_t, pid_t> parent;
  std::map<pid_t, std::string> name;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    const std::string base = entry.path().filename();
    if (base.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(base);
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The name lies between the first '(' and the last ')', since a name may itself contain
    // parentheses. In "123 (web view) S 45 ..." the parent pid starts four characters past the
    // ')'.
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    name[pid] = line.substr(open + 1, close - open - 1);
    parent[pid] = std::stoi(line.substr(close + 4));
  }
  std::map<std::string, long> totals;
  for (const auto &[pid, program] : name) {
    // Walks up the parent chain until it reaches this process, pid 1 or a pid not listed. Only
    // processes descended from this one count, and processes sharing a name are summed.
    for (pid_t up = parent[pid]; up > 1; up = parent.count(up) ? parent[up] : 0) {
      if (up == getpid()) {
        totals[program] += resident_kb(pid);
        break;
      }
    }
  }
  return totals;
}

// Waits two animation frames so painting has happened, then returns the first-contentful-paint
// time as epoch milliseconds, or the current time when no such entry exists.
constexpr std::string_view first_paint = R"js(
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  return performance.timeOrigin + (paint ? paint.startTime : performance.now());)js";

} // namespace

int main(int argc, char **argv) {
  // "console" as the first argument serves the real console files; anything else serves the
  // one-page trivial site.
  const bool console = argc > 1 && std::string_view(argv[1]) == "console";
  const auto trivial_bytes = compressed(trivial_page);
  const EmbeddedFile trivial[] = {{"/index.html", trivial_bytes, trivial_page.size()}};
  const std::span<const EmbeddedFile> files = console ? console_files() : std::span<const EmbeddedFile>(trivial);

  auto shell = make_platform_shell();
  return run_app(*shell, files, [](Shell &loaded) {
    // Memory is read inside the evaluation's callback, once the paint time is known, and the
    // window closes only after output is flushed.
    loaded.evaluate(first_paint, [&loaded](CommandResult painted) {
      std::printf("painted_epoch_ms %s\n", painted.ok ? painted.text.c_str() : "0");
      std::printf("rss_kb host %ld\n", resident_kb(getpid()));
      for (const auto &[program, kb] : descendants_kb())
        std::printf("rss_kb %s %ld\n", program.c_str(), kb);
      std::fflush(stdout);
      loaded.close();
    });
  });
}
