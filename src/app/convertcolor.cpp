#include "app/convertcolor.h"

#include <cmath>

namespace kelvora {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// n/255 floored to two decimals; for 0..255 this is exactly floor(100n/255)/100.
double floor2(double n) { return std::floor(n / 255 * 100) / 100; }

}  // namespace

std::array<double, 3> convertcolor::hex(std::string_view text) const {
  // Every colour the app writes is six digits. Anything else (too short, a leading '#', other
  // characters among the first six) is read as black, and only the characters that exist are
  // looked at.
  if (text.size() < 6) return {0, 0, 0};
  int n[3];
  for (int i = 0; i < 3; ++i) {
    int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return {0, 0, 0};
    n[i] = hi * 16 + lo;
  }
  return {floor2(n[0]), floor2(n[1]), floor2(n[2])};
}

std::array<double, 3> convertcolor::rgb(double r, double g, double b) const {
  return {floor2(r), floor2(g), floor2(b)};
}

kv::Color convertcolor::hexColor(std::string_view text, double alpha) const {
  auto c = hex(text);
  return kv::Color{c[0], c[1], c[2], alpha};
}

}  // namespace kelvora
