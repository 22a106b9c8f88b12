/*
 * Gives the base test scene its places, colours, image sizes, result overlay and ad behaviour for
 * three layout families. fixedSpec() and fixedExits() prepare the row of values that the
 * constructor takes together with the family, and most overrides then branch on that family.
 * layout() only computes places; drawFrame() reads them back from lay_, so the layout has to be
 * stored before anything is drawn. Family C alone uses the second ad SDK.
 */
#include "entrance/fixed.h"

#include <algorithm>

#include "app/form.h"
#include "app/values.h"
#include "platform/ads/ads.h"

namespace kelvora {

namespace {

const kv::Color kWhite{1, 1, 1, 1};
const kv::Color kClock{0, 0, 0.3, 1};

// The second ad SDK: a show, and a load of the next one a second later. Nothing of the scene
// is reached, since these calls still come after it has gone.
void secondAdAction() {
  kv::rt().secondAds().show("interstitial");
  kv::rt().delay(1000, [] { kv::rt().secondAds().load("interstitial"); });
}

}  // namespace

FixedTest::FixedTest(TestSpec spec, LayoutFamily family, std::map<int, double> tallerHeights)
    : TestScene(std::move(spec)), family_(family), taller_(std::move(tallerHeights)) {}

TestExits fixedExits(LayoutFamily family, int package) {
  if (family == LayoutFamily::C) return {"saintek", "saintek", "saintek"};
  return {"menupil", "paket" + std::to_string(package), "menupil"};
}

TestSpec fixedSpec(const char* scene, const char* title, const char* folder, LayoutFamily family,
                   int package) {
  TestSpec s;
  s.scene = scene;
  s.title = title;
  s.key = scene;
  s.minutes = 150;
  s.questionFolder = folder;
  s.exits = fixedExits(family, package);
  const std::string n = std::to_string(package);
  // The names depend on the package number alone, so specs for the same package share these files
  // whatever their scene. packageEstimate() reads the first two as the TKD counts; a test whose
  // results belong elsewhere needs other names set after this call.
  s.files = {"tkdbenar" + n + ".data", "tkdsalah" + n + ".data", "tkdkosong" + n + ".data"};
  return s;
}

TestLayout FixedTest::layout(const kv::Metrics& m) const {
  TestLayout l;
  // The screen origin is negative where the visible area begins above the content, so subtracting
  // a share of top moves things down or makes them taller. With top = -40, family B's clock starts
  // at y 469 and its view height at 286.
  const double top = m.screenOriginY, safeTop = m.safeScreenOriginY;
  const double off = originOffset(m);
  const bool a = family_ == LayoutFamily::A, c = family_ == LayoutFamily::C;
  if (a) {
    l.title = {160, safeTop + 56, "paragon.ttf", 23, kWhite};
    l.clock = {0.84 * m.actualContentWidth, safeTop + 16, "NexaB.otf", 20, kClock};
  } else if (c) {
    l.title = {5, 50 + 0.9 * top, "paragon.ttf", 23, kWhite, 0};
    l.clock = {275, 48 + 0.9 * top, "impact.ttf", 18, kClock};
  } else {
    l.title = {160, 46 + 0.8 * top, "paragon.ttf", 23, kWhite};
    l.clock = {100, 429 - top, "NexaB.otf", 20, kClock};
  }
  l.viewY = 188 + 0.2 * top;
  l.viewAnchorY = 0.5;
  l.viewHeight = (a ? 200 : 250) - 0.9 * top;
  l.viewScrollsX = false;
  l.answerRow = a ? safeTop + 410 : 340 - 0.4 * top;
  l.stripY = a ? safeTop + 470 : 393 - 0.6 * top;
  const ButtonSize big{55 - off, 52 - off}, small{50 - off, 47 - off};
  if (a) {
    l.bottomY = safeTop + 555;
  } else {
    // The row rises clear of the banner strip, which would take its touches; where the strip
    // is in the way, the strip and the answer row rise with it. Family B's clock beside the
    // row rises too.
    const double row = 448 - 0.9 * top;
    l.bottomY = aboveBanner(row, big.idle);
    const double stripBottom = l.stripY + (40 - 0.2 * top) / 2;
    // Keeps 2 units between the strip and the row's buttons. With top = 0 the strip ends at 393 +
    // 20 = 413; if the buttons begin at 395, the rise is 20, putting the strip at 373 and the
    // answer row at 320. Where there is room the difference is negative and nothing moves.
    const double rise = std::max(0.0, stripBottom + 2 - (l.bottomY - big.idle / 2));
    l.stripY -= rise;
    l.answerRow -= rise;
    if (!c) l.clock.y -= row - l.bottomY;
  }
  // Question 1's answer buttons lie beneath the view: it ends above them.
  const double viewTop = l.viewY - l.viewHeight / 2;
  // Must follow the rise, as it depends on the final answer row. For family B with top = 0 the
  // view spans 63 to 313, and an answer row at 340 leaves it alone; a row raised to 320 cuts it to
  // 295, so the height becomes 232 and the centre 179. The top edge stays put.
  const double viewBottom = std::min(l.viewY + l.viewHeight / 2, l.answerRow - 25);
  l.viewY = (viewTop + viewBottom) / 2;
  l.viewHeight = viewBottom - viewTop;
  l.finish = l.home = c ? small : big;
  l.cont = family_ == LayoutFamily::B ? big : small;
  return l;
}

void FixedTest::drawFrame() {
  kv::Group* g = group_.get();
  const double W = m_.actualContentWidth;
  if (family_ == LayoutFamily::A) {
    // The background goes in first, or it would cover what is drawn later. Hung from the safe top,
    // its extra 30 units extend past the bottom of the safe area.
    auto bg = kv::newImageRect(g, "image/bgsoal.jpg", W, m_.safeActualContentHeight + 30);
    bg->setAnchor(0.5, 0);
    bg->setPosition(160, m_.safeScreenOriginY);
  } else {
    auto bg = kv::newImageRect(g, "image/bgsoal.jpg", W, m_.actualContentHeight);
    bg->setPosition(160, 240);
  }
  if (family_ != LayoutFamily::C) drawHeaderLine();
  drawTitle();
  if (family_ == LayoutFamily::B) {
    auto frame = kv::newImageRect(g, "image/waktu.png", 130, 40);
    frame->setPosition(80, lay_.clock.y - 1);  // the clock's frame, 1 above its text
  }
  drawClock();
}

StripStyle FixedTest::stripStyle() const {
  StripStyle s;
  const kv::Color blue{0.1, 0.7, 0.9, 0.8};
  if (family_ == LayoutFamily::A) {
    s.colors = liveStripColors();
  } else {
    const kv::Color shown{0.5, 0.7, 0.7, 1};
    s.colors.idle = blue;
    s.colors.shown = s.colors.entry = shown;
    s.colors.outline = {0.1, 0.3, 0.9, 1};
    s.colors.entryOutline = {0, 0, 0.8, 1};
  }
  s.colors.background = {0.2, 0.7, 0.7, 0.4};
  s.colors.correct = blue;
  s.colors.wrong = {0.5, 0.5, 0.5, 1};
  s.touch = StripStyle::CellTouch::AtTouchDown;
  s.resultMarks = false;
  s.clampToEnd = true;
  return s;
}

QuestionImages FixedTest::questionImages() const {
  QuestionImages q;
  q.folder = spec_.questionFolder;
  q.ext = ".png";
  q.entryX = q.laterX = 160;
  q.fixedWidth = 330;
  q.fixedHeight = 465;
  q.tallerHeights = taller_;
  return q;
}

OverlaySpec FixedTest::overlay() const {
  // Fields not set below keep the values of the live template's overlay.
  OverlaySpec s = liveOverlay(m_, numberText(benar_), 0, 0, 0);
  const double top = m_.screenOriginY;
  s.score.y = 170;
  s.labels.y = 310;
  s.values.y = 340;
  s.columns = {{{"Benar", numberText(benar_), 160 - 105, 160 - 100},
                {"Kosong", numberText(kosong_), 160 + 10, 160 + 10},
                {"Salah", numberText(salah_), 160 + 110, 160 + 110}}};
  // The two buttons and their captions rise clear of the banner strip where it would cover them.
  const double labelY = 453 - 0.9 * top, lift = labelY - aboveBanner(labelY, 16);
  // Buttons and captions share one lift, so they stay 35 units apart: with top = 0 and captions
  // raised from 453 to 430, the buttons go from 418 to 395.
  s.key.y = s.lanjut.y = 418 - 0.9 * top - lift;
  s.key.caption = "Kunci";
  s.key.label.x = 160 - 68;
  s.key.label.anchorX = 0;
  s.key.label.y = s.lanjut.label.y = labelY - lift;
  return s;
}

void FixedTest::armAdSchedule() {
  if (family_ != LayoutFamily::C) return;
  // This first load prepares the show at 320 seconds; after that each show loads its successor.
  // The callbacks must not capture this scene, since they can fire once it is gone.
  ads_.arm(
      1000, [] { kv::rt().secondAds().load("interstitial"); }, AdSchedule::Owner::App);
  for (double d : {320000.0, 690000.0, 1010000.0})
    ads_.arm(d, secondAdAction, AdSchedule::Owner::App);
}

void FixedTest::adAction() {
  if (family_ == LayoutFamily::C) secondAdAction();
}

}  // namespace kelvora
