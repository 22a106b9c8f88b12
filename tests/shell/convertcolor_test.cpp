/*
 * Checks that six hex digits, or three components from 0 to 255, become fractions cut to two
 * decimals, and that other text gives black.
 */
#include "app/convertcolor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Rgb = std::array<double, 3>;
const kelvora::convertcolor color;

TEST(ConvertColor, Samples) {
  struct Case {
    std::string text;
    Rgb want;
  };
  // In "ffdb82", db is 219 and 100 * 219 / 255 = 85.9, which is cut to 0.85. Characters after the
  // sixth are ignored.
  const Case cases[] = {
      {"ffdb82", {1, 0.85, 0.5}},    {"e98918", {0.91, 0.53, 0.09}}, {"333333", {0.2, 0.2, 0.2}},
      {"ffffff ", {1, 1, 1}},        {"ffffff", {1, 1, 1}},          {"2E9AFE", {0.18, 0.6, 0.99}},
      {"2e9afe", {0.18, 0.6, 0.99}}, {"7f7f7f", {0.49, 0.49, 0.49}}, {"000203", {0, 0, 0.01}},
      {"80ccfe", {0.5, 0.8, 0.99}},  {"ffdb82xyz", {1, 0.85, 0.5}},
  };
  for (const auto& c : cases) EXPECT_EQ(color.hex(c.text), c.want) << '"' << c.text << '"';
}

// Flooring, never rounding, for every component value: the exact floor(100n/255)/100.
TEST(ConvertColor, EveryComponentFloorsToTwoDecimals) {
  const char* digits = "0123456789abcdef";
  for (int n = 0; n < 256; ++n) {
    // Integer division does the flooring: 127 gives 12700 / 255 = 49, so 0.49, where rounding
    // would give 0.5.
    double want = (100 * n / 255) / 100.0;
    std::string pair = {digits[n / 16], digits[n % 16]};
    Rgb got = color.hex(pair + pair + pair);
    EXPECT_EQ(got, (Rgb{want, want, want})) << n;
    EXPECT_EQ(color.rgb(n, n, n), (Rgb{want, want, want})) << n;
  }
}

// Outside the six-digit form: black, and nothing past the text is read.
TEST(ConvertColor, MalformedTextGivesBlack) {
  // The last view ends after five characters although a sixth digit follows in memory. Reading
  // beyond the view would give a colour.
  const std::string_view cases[] = {"",       "fff",    "ffdb8",   "#ffdb82",
                                    "ffdbzz", "gfdb82", "ff db82", std::string_view("ffdb82", 5)};
  for (auto c : cases) EXPECT_EQ(color.hex(c), (Rgb{0, 0, 0})) << '"' << c << '"';
}

TEST(ConvertColor, HexColorCarriesAlpha) {
  EXPECT_EQ(color.hexColor("ffdb82"), (kv::Color{1, 0.85, 0.5, 1}));
  EXPECT_EQ(color.hexColor("333333", 0.5), (kv::Color{0.2, 0.2, 0.2, 0.5}));
}

}  // namespace
