// Colours written as six hexadecimal digits, to three components from 0 to 1.
#pragma once

#include <array>
#include <string_view>

#include "platform/display/display.h"

namespace kelvora {

struct convertcolor {
  // "ffdb82" -> {1, 0.85, 0.5}: each component n/255 floored to two decimals. Characters after
  // the sixth are ignored. A text whose first six characters are not all hexadecimal digits
  // gives black.
  std::array<double, 3> hex(std::string_view text) const;
  // Components on the scale 0..255 to 0..1, floored like hex.
  std::array<double, 3> rgb(double r, double g, double b) const;
  // The same as a colour, for fills and strokes.
  kv::Color hexColor(std::string_view text, double alpha = 1) const;
};

}  // namespace kelvora
