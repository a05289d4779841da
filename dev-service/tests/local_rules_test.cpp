/*
 * Checks three helpers of the development service without starting it: reading the command line
 * into Options or an error sentence, deciding which console file paths count as content-hashed,
 * and listing the console's origins for cross-origin headers. Each test runs a table of inputs and
 * compares the results exactly.
 */
#include "command_line.h"
#include "console_files.h"
#include "cross_origin.h"

#include <gtest/gtest.h>

#include <array>

namespace orvik::dev {
namespace {

TEST(CommandLine, ReadsTheFlagsAndExplainsMistakes) {
  const Options defaults{8000, "demo", "dist", false};
  // All four flags are given so that each default is overridden; --test-hooks takes no value of
  // its own.
  const std::array<std::string_view, 7> all = {"--port", "4173", "--data", "d", "--web", "w", "--test-hooks"};
  const auto parsed = parse_command_line(all, defaults);
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const auto &options = std::get<Options>(parsed);
  EXPECT_EQ(options.port, 4173);
  EXPECT_EQ(options.data, "d");
  EXPECT_EQ(options.web_root, "w");
  EXPECT_TRUE(options.test_hooks);

  const struct {
    std::vector<std::string_view> arguments;
    const char *error;
  } mistakes[] = {
      {{"--port"}, "The option --port needs a value."},
      {{"--port", "80x"}, "The port must be a number from 0 to 65535."},
      {{"--port", "70000"}, "The port must be a number from 0 to 65535."},
      {{"--verbose"}, "Unknown option --verbose."},
  };
  // Each mistake must give the string alternative, with the exact sentence: "80x" is not a number,
  // and 70000 is above 65535.
  for (const auto &m : mistakes) {
    const auto result = parse_command_line(m.arguments, defaults);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << m.error;
    EXPECT_EQ(std::get<std::string>(result), m.error);
  }
}

// The cases show the rule: the file must sit directly under /assets/ and end in a dash and eight
// letters, digits or underscores before the extension. Three characters, a root path or a '!' each
// fail.
TEST(ConsoleFiles, OnlyHashedAssetsAreCachedForLong) {
  const struct {
    const char *path;
    bool hashed;
  } cases[] = {
      {"/assets/index-Bx3k_9aZ.js", true},
      {"/assets/style-a1b2c3d4.css", true},
      {"/assets/logo.svg", false},
      {"/assets/index-abc.js", false},
      {"/sw.js", false},
      {"/index-Bx3k_9aZ.js", false},
      {"/assets/a-Bx3k!9aZ.js", false},
  };
  for (const auto &[path, hashed] : cases)
    EXPECT_EQ(is_hashed_asset(path), hashed) << path;
}

TEST(CrossOrigin, KnowsTheConsolesOrigins) {
  EXPECT_EQ(console_origins(8000), (std::vector<std::string>{"orvik://localhost", "http://127.0.0.1:8000",
                                                             "http://localhost:8000", "http://127.0.0.1:5173"}));
  const auto origins = console_origins(8000);
  // An empty Origin still gives exactly one header when the last argument is true.
  EXPECT_EQ(cross_origin_headers("", origins, true).size(), 1u);
}

} // namespace
} // namespace orvik::dev
