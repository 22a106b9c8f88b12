// Forms and measures that every scene shares: numbers as text, the clock's text, the
// screen-height classes and the fit-scale rule.
#pragma once

#include <string>

#include "platform/display/display.h"

namespace kelvora {

// The default number-to-text form: at most 14 significant digits, no trailing zeros, no point
// for a whole number (37, 185, 30.07).
std::string numberText(double v);

// The countdown's text: unpadded minutes, a colon, two-digit seconds (120:00, 9:05, 0:00).
std::string clockText(int minutes, int seconds);

// The four screen-height classes by actual content height: 1 up to 500, 2 over 500 up to 600,
// 3 over 600 under 700, 4 from 700 on.
int heightClass(double actualContentHeight);

// Fit-scale: shrinks the object (aspect kept, about its anchor) until its natural size fits
// both limits; never enlarges unless asked to.
void fitScale(kv::DisplayObject& obj, double naturalW, double naturalH, double widthLimit,
              double heightLimit, bool enlarge = false);

// The centre y of a button of that size on a row at y, lifted where the advertising banner at
// the foot of the screen would cover it (the banner takes the touches on it).
double aboveBanner(double y, double buttonSize);

}  // namespace kelvora
