/*
 * Computes a test scene's places from the screen's metrics and draws texts from such places.
 * liveLayout() picks a height class first, then derives each row from the one above it where the
 * class allows, and adds the parts that depend only on the safe top or the screen top.
 */
#include "exam/layout.h"

#include "app/form.h"
#include "app/values.h"

namespace kelvora {

std::shared_ptr<kv::Text> drawText(kv::Group* parent, const std::string& text, const TextPlace& p) {
  auto t = kv::newText(parent, text, p.x, p.y, p.font, p.size);
  t->setFill(p.color);
  if (p.anchorX != 0.5) {
    // The position is set again after the anchor so that p.x names the anchored edge, not the
    // middle.
    t->setAnchor(p.anchorX, 0.5);
    t->setPosition(p.x, p.y);
  }
  return t;
}

TestLayout liveLayout(const kv::Metrics& m) {
  TestLayout l;
  const double safeTop = m.safeScreenOriginY;
  const int cls = heightClass(m.actualContentHeight);
  switch (cls) {
    case 1:
      l.viewHeight = 200;
      l.viewY = safeTop + 70;
      l.imageTop = -14;  // the image's top 14 units are out of view at rest
      // With safeTop 0 the view spans 70 to 270, which puts the answers at 300, the strip at 350
      // and the bottom row at 396.
      l.answerRow = l.viewY + l.viewHeight + 30;
      l.stripY = l.answerRow + 50;
      l.bottomY = l.stripY + 46;
      break;
    case 2:
      l.viewHeight = 270;
      l.viewY = safeTop + 65;
      l.answerRow = l.viewY + l.viewHeight + 30;
      l.stripY = l.answerRow + 50;
      l.bottomY = l.stripY + 55;
      break;
    case 3:
      l.viewHeight = 300;
      l.viewY = safeTop + 65;
      l.answerRow = 336;  // fixed, not tied to the view's top
      l.stripY = l.answerRow + 70;
      l.bottomY = l.stripY + 75;
      break;
    default:
      l.viewHeight = 340;
      l.viewY = safeTop + 65;
      l.answerRow = 340;
      l.stripY = l.answerRow + 70;
      l.bottomY = l.stripY + 75;
      break;
  }
  const bool low = cls == 1;
  l.title = {160, safeTop + (low ? 55 : 48), "paragon.ttf", 18, app().color.hexColor("1180bf")};
  // x of the background's width, measured from content x 0.
  l.clock = {(low ? 0.8 : 0.84) * m.actualContentWidth, safeTop + (low ? 17 : 15), "NexaB.otf", 20,
             kv::Color{0, 0, 0.5, 1}};
  l.barFitWidth = m.actualContentWidth;
  // A screenOriginY of -44 gives -4.4, so the finish button grows from 55 by 52 to 59.4 by 56.4.
  const double off = originOffset(m);
  l.finish = l.home = {55 - off, 52 - off};
  l.cont = {50 - off, 47 - off};
  return l;
}

}  // namespace kelvora
