/*
 * Tests the fitting of the main window to its monitor's work area. fitted_size turns the window's
 * physical inner size and the monitor into a logical target size, or none when no change is
 * needed. fit_main_window drives a FittableWindow through that: it queries the monitor and size,
 * resizes, and centres only after a resize succeeds.
 */
#include "window_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

// The expected sizes are 0.94 of the work area, in logical units, with a floor of 380 by 600. For
// 1920 by 1040 at scale 1.5, the logical area is 1280 by 693.33, giving 1203.2 by 651.7333. A
// scale of 0 gives no target.
TEST(FittedSize, KeepsTheWindowInsideTheWorkArea) {
  const struct {
    const char *name;
    Monitor monitor;
    Size inner_physical;
    std::optional<Size> target;
  } cases[] = {
      {"large screen: untouched", {{2560, 1400}, 1}, {1360, 860}, std::nullopt},
      {"1280 x 720", {{1280, 720}, 1}, {1360, 860}, Size{1203.2, 676.8}},
      {"scale 1.5", {{1920, 1040}, 1.5}, {1360 * 1.5, 860 * 1.5}, Size{1203.2, 651.7333}},
      {"minimum height wins", {{600, 500}, 1}, {1360, 860}, Size{564, 600}},
      {"minimum both ways", {{100, 100}, 1}, {1360, 860}, Size{380, 600}},
      {"no usable scale", {{1280, 720}, 0}, {1360, 860}, std::nullopt},
  };
  for (const auto &c : cases) {
    const auto target = fitted_size(c.monitor, c.inner_physical);
    ASSERT_EQ(target.has_value(), c.target.has_value()) << c.name;
    if (!target) continue;
    EXPECT_NEAR(target->width, c.target->width, 0.001) << c.name;
    EXPECT_NEAR(target->height, c.target->height, 0.001) << c.name;
  }
}

class FakeWindow : public FittableWindow {
public:
  std::optional<Monitor> screen;
  std::optional<Size> inner;
  bool resize_works = true;
  std::vector<Size> resized;
  int centred = 0;
  int questions = 0;

  // The comma operator counts the query and then returns the stored value, so questions totals
  // both kinds of query.
  std::optional<Monitor> monitor() override { return ++questions, screen; }
  std::optional<Size> inner_size_physical() override { return ++questions, inner; }
  bool set_inner_size(Size logical) override {
    resized.push_back(logical);
    return resize_works;
  }
  void center_in_work_area() override { ++centred; }
};

TEST(FitMainWindow, ResizesThenCentresOnlyWhenNeeded) {
  FakeWindow small;
  small.screen = Monitor{{1280, 720}, 1};
  small.inner = Size{1360, 860};
  fit_main_window(&small);
  ASSERT_EQ(small.resized.size(), 1u);
  EXPECT_NEAR(small.resized[0].width, 1203.2, 0.001);
  EXPECT_EQ(small.centred, 1);
  EXPECT_EQ(small.questions, 2);

  FakeWindow large;
  large.screen = Monitor{{2560, 1400}, 1};
  large.inner = Size{1360, 860};
  fit_main_window(&large);
  EXPECT_TRUE(large.resized.empty());
  EXPECT_EQ(large.centred, 0);
}

TEST(FitMainWindow, FailuresLeaveTheWindowAlone) {
  FakeWindow no_monitor;
  no_monitor.inner = Size{1360, 860};
  fit_main_window(&no_monitor);
  EXPECT_TRUE(no_monitor.resized.empty());

  FakeWindow no_size;
  no_size.screen = Monitor{{1280, 720}, 1};
  fit_main_window(&no_size);
  EXPECT_TRUE(no_size.resized.empty());

  FakeWindow refuses;
  refuses.screen = Monitor{{1280, 720}, 1};
  refuses.inner = Size{1360, 860};
  refuses.resize_works = false;
  fit_main_window(&refuses);
  // A refused resize is still recorded as one attempt, but it blocks the centring step.
  EXPECT_EQ(refuses.resized.size(), 1u);
  EXPECT_EQ(refuses.centred, 0);

  // A null window must be tolerated without effect.
  fit_main_window(nullptr);
}

} // namespace
} // namespace orvik
