/*
 * Turns numbers into display text and sizes or places objects against the screen's limits and the
 * banner.
 */
#include "app/form.h"

#include <algorithm>
#include <cstdio>

#include "platform/ads/ads.h"
#include "platform/runtime/runtime.h"

namespace kelvora {

std::string numberText(double v) {
  if (v == 0) return "0";  // -0 too
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

std::string clockText(int minutes, int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes, seconds);
  return buf;
}

int heightClass(double h) {
  if (h <= 500) return 1;
  if (h <= 600) return 2;
  if (h < 700) return 3;
  return 4;
}

void fitScale(kv::DisplayObject& obj, double naturalW, double naturalH, double widthLimit,
              double heightLimit, bool enlarge) {
  if (naturalW <= 0 || naturalH <= 0) return;  // nothing to measure (missing image)
  double s = heightLimit / naturalH;
  // The tighter limit wins: 400 x 200 within 320 x 300 gives 1.5 by height, but 600 is too wide,
  // so 320 / 400 = 0.8.
  if (naturalW * s > widthLimit) s = widthLimit / naturalW;
  if (!enlarge && s > 1) return;
  obj.setScale(s, s);
}

double aboveBanner(double y, double buttonSize) {
  const double bannerTop = kv::rt().ads().bannerBox().y;
  // Keeps the button's lower edge 4 above the banner: top 430 and size 40 give at most 406.
  return std::min(y, bannerTop - 4 - buttonSize / 2);
}

}  // namespace kelvora
