#pragma once

#include <optional>

namespace orvik {

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size &) const = default;
};

inline constexpr Size main_window_size{1360, 860};
inline constexpr Size main_window_minimum{380, 600};

// The monitor that holds the window, as the window shell reports it.
struct Monitor {
  Size work_area_physical; // the screen without the task bar, in physical pixels
  double scale = 1;
};

// The window's new inner size in logical pixels, or nothing when it already fits:
// at most 94 % of the work area, never below the minimum size.
std::optional<Size> fitted_size(const Monitor &monitor, Size inner_physical);

// What fitting needs from the window shell. Every question may fail (nothing).
class FittableWindow {
public:
  virtual ~FittableWindow() = default;
  virtual std::optional<Monitor> monitor() = 0;
  virtual std::optional<Size> inner_size_physical() = 0;
  virtual bool set_inner_size(Size logical) = 0;
  virtual void center_in_work_area() = 0;
};

// Keeps the window inside the screen it opened on. Failures leave it as it is.
void fit_main_window(FittableWindow *window);

} // namespace orvik
