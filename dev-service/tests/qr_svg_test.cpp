/*
 * Checks that qr_svg draws a standalone SVG for an otpauth address, gives different drawings for
 * different text, and returns nothing when the text cannot fit one code.
 */
#include "qr_svg.h"

#include <gtest/gtest.h>

namespace orvik::dev {
namespace {

TEST(QrSvg, DrawsSvgThatSurvivesAnUnencodedDataAddress) {
  const auto svg = qr_svg("otpauth://totp/ORVIK%20ONE:sam@example.nz?secret=JBFHX9CSUMMI2IFV&issuer=ORVIK%20ONE");
  ASSERT_TRUE(svg);
  EXPECT_TRUE(svg->starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_TRUE(svg->ends_with("</svg>"));
  EXPECT_NE(svg->find("h1v1h-1z"), std::string::npos);
  // Without '#' or '%', the SVG text can be put into a data address unencoded.
  EXPECT_EQ(svg->find('#'), std::string::npos);
  EXPECT_EQ(svg->find('%'), std::string::npos);
}

TEST(QrSvg, DifferentTextsGiveDifferentPictures) { EXPECT_NE(qr_svg("one"), qr_svg("two")); }

TEST(QrSvg, RefusesTextTooLongForOneCode) { EXPECT_FALSE(qr_svg(std::string(8000, 'x'))); }

} // namespace
} // namespace orvik::dev
