/*
 * Resizes the main window so it fits the monitor it is on. Sizes are converted from physical to
 * logical pixels by the monitor scale, capped at 94 % of the work area and kept at least the
 * minimum size. The window is resized and centred only when that result differs from its current
 * size.
 */
#include "window_fit.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

double fit_dimension(double current, double limit, double minimum) {
  // A NaN limit, coming from a NaN work area, leaves the current size uncapped.
  const double capped = std::isnan(limit) ? current : std::min(current, limit);
  return std::max(capped, minimum);
}

} // namespace

std::optional<Size> fitted_size(const Monitor &monitor, Size inner_physical) {
  const double s = monitor.scale;
  // A monitor that reports no usable scale gives no limit to fit to.
  if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
  // A 1920x1080 work area at scale 1.5 is 1280x720 logical, so the limit is 1203.2x676.8, and a
  // 1360x860 window shrinks to exactly that.
  const Size limit{monitor.work_area_physical.width / s * 0.94, monitor.work_area_physical.height / s * 0.94};
  const Size current{inner_physical.width / s, inner_physical.height / s};
  const Size target{fit_dimension(current.width, limit.width, main_window_minimum.width),
                    fit_dimension(current.height, limit.height, main_window_minimum.height)};
  if (target == current) return std::nullopt;
  return target;
}

void fit_main_window(FittableWindow *window) {
  if (window == nullptr) return;
  const auto monitor = window->monitor();
  if (!monitor) return;
  const auto inner = window->inner_size_physical();
  if (!inner) return;
  const auto target = fitted_size(*monitor, *inner);
  if (!target) return;
  // The window is centred only after the resize succeeds.
  if (window->set_inner_size(*target)) window->center_in_work_area();
}

} // namespace orvik
