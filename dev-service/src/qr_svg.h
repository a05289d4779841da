#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik::dev {

// A QR code of the text as SVG markup, or nothing when the text does not fit in one. The markup holds
// no "#" or "%": clients put it after "data:image/svg+xml;utf-8," without encoding it.
std::optional<std::string> qr_svg(std::string_view text);

} // namespace orvik::dev
