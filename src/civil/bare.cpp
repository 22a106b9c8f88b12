/*
 * Derives the bare test from SkdScene by overriding its hooks. The constructor passes the base an
 * altered copy of the skd1() values and keeps the BareSpec, which create(), layout() and
 * stripStyle() consult later. Layout, strip style and overlay start from the base result and
 * replace chosen fields, so the rest follows SkdScene.
 */
#include "civil/bare.h"

#include <string>

#include "civil/tryouts.h"
#include "platform/native/native.h"

namespace kelvora {

namespace {

PackageSpec packageSpec(const BareSpec& b) {
  PackageSpec p = skd1();
  p.scene = b.scene;
  p.title = b.title;
  p.entryAds = false;
  return p;
}

}  // namespace

// The base is constructed before bare_, so its values must come from the parameter.
BareScene::BareScene(const BareSpec& spec) : SkdScene(packageSpec(spec)), bare_(spec) {}

kv::GroupPtr BareScene::create() {
  kv::GroupPtr g = SkdScene::create();
  if (bare_.pixelAlert) {
    const kv::Metrics& m = kv::rt().metrics();
    kv::rt().alerts().show(
        "Peringatan", std::to_string(m.pixelWidth) + " x " + std::to_string(m.pixelHeight), {});
  }
  return g;
}

TestLayout BareScene::layout(const kv::Metrics& m) const {
  TestLayout l = SkdScene::layout(m);
  const double safeTop = m.safeScreenOriginY;
  const bool tall = m.actualContentHeight > 600;
  l.backgroundAlpha = 1;
  l.bars = false;
  // Neither class moves the title or the clock.
  l.title.y = safeTop + 56;
  l.clock.x = 0.84 * m.actualContentWidth;
  l.clock.y = safeTop + 16;
  l.clock.color = kv::Color{0, 0, 0.3, 1};
  // The view is centred on its y; the answer row and the strip do not follow it.
  l.viewAnchorY = 0.5;
  l.viewHeight = tall ? 300 : 270;
  l.viewY = safeTop + (tall ? 228 : 205);
  l.answerRow = safeTop + (tall ? 410 : 372);
  l.stripY = safeTop + (tall ? 470 : 430);
  // At 568 tall the row follows the safe top; at 700 it stands at 480 or 0.69 * 700 = 483,
  // whatever the safe top is.
  if (!tall)
    l.bottomY = safeTop + 503;
  else
    l.bottomY = bare_.bottomOnContentEdge ? 480 : 0.69 * m.actualContentHeight;
  return l;
}

StripStyle BareScene::stripStyle() const {
  StripStyle s = SkdScene::stripStyle();
  if (bare_.stripBackground) s.colors.background = *bare_.stripBackground;
  return s;
}

OverlaySpec BareScene::overlay() const {
  OverlaySpec s = SkdScene::overlay();
  s.key.caption = "Kunci";
  s.key.label.x = 160 - 68;  // its left edge
  s.key.label.anchorX = 0;
  return s;
}

// Names TestScene directly, passing over SkdScene's text.
std::string BareScene::finishAlertText() const { return TestScene::finishAlertText(); }

}  // namespace kelvora
