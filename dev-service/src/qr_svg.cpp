/*
 * Renders text as a QR code in SVG through libqrencode. Each dark module becomes a 1×1 square,
 * offset by a four-module quiet zone, over a white background drawn at four pixels per module.
 */
#include "qr_svg.h"

#include <qrencode.h>

#include <memory>

namespace orvik::dev {

std::optional<std::string> qr_svg(std::string_view text) {
  const std::string input(text);
  // Version 0 lets the library choose the smallest symbol at error-correction level M; the
  // unique_ptr frees the code on every return.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(input.c_str(), 0, QR_ECLEVEL_M),
                                                             &QRcode_free);
  // Null when the text cannot be encoded, such as when it is too long for one symbol.
  if (!code) return std::nullopt;

  constexpr int quiet_zone = 4;
  const int width = code->width;
  // A width of 21 modules gives 29 units, drawn 116 pixels wide.
  const int size = width + 2 * quiet_zone;
  std::string path;
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      // The lowest bit of each module says whether it is dark.
      if (code->data[y * width + x] & 1) {
        // Each square is a move to its corner, then right 1, down 1, left 1 and close.
        path += "M" + std::to_string(x + quiet_zone) + "," + std::to_string(y + quiet_zone) + "h1v1h-1z";
      }
    }
  }
  const std::string s = std::to_string(size);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + s + " " + s + "\" width=\"" +
         std::to_string(size * 4) + "\" height=\"" + std::to_string(size * 4) +
         "\" shape-rendering=\"crispEdges\"><rect width=\"" + s + "\" height=\"" + s +
         "\" fill=\"white\"/><path fill=\"black\" d=\"" + path + "\"/></svg>";
}

} // namespace orvik::dev
