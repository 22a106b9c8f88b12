// Where a test scene puts things: every place, size and font that depends on the screen, as
// data. Each generation fills one from the screen's metrics.
#pragma once

#include <memory>
#include <string>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace kelvora {

struct TextPlace {
  double x = 160, y = 0;
  std::string font;
  double size = 0;
  kv::Color color{0, 0, 0, 1};
  double anchorX = 0.5;  // 0: x is the left edge
};

struct ButtonSize {
  double idle = 0, pressed = 0;
};

struct TestLayout {
  TextPlace title;
  TextPlace clock;

  // The frame: the background's opacity and the top and bottom bars with their fit width.
  double backgroundAlpha = 0.1;
  bool bars = true;
  double barFitWidth = 320;

  // The question view: a scroll view centred on x 160.
  double viewY = 0;  // its top edge (viewAnchorY 0) or centre (0.5)
  double viewAnchorY = 0;
  double viewHeight = 0;  // `scheight`
  bool viewScrollsX = true, viewScrollsY = true;
  double imageTop = 0;  // question image top edge inside the view

  double answerRow = 0;           // centre y of the answer buttons
  double stripY = 0;              // question strip centre y
  double bottomY = 0;             // bottom row centre y
  ButtonSize finish, home, cont;  // finish and home buttons, continue button
};

// A text at its place, in its font and colour.
std::shared_ptr<kv::Text> drawText(kv::Group* parent, const std::string& text, const TextPlace& p);

// The live template's layout, by the four screen-height classes.
TestLayout liveLayout(const kv::Metrics& m);

// Origin offset: a tenth of the screen top, taken off small buttons so that they grow on tall
// screens.
inline double originOffset(const kv::Metrics& m) { return 0.1 * m.screenOriginY; }

}  // namespace kelvora
