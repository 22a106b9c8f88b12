// Screenshots of small display trees, probed pixel by pixel.
#include <algorithm>
#include <cmath>

#include "platform/ads/ads.h"
#include "platform/native/native.h"
#include "platform/render/renderer.h"
#include "platform/widgets/widgets.h"
#include "render_fixture.h"

using namespace kv;
using kvtest::Rgb;
using kvtest::writeImage;

namespace {

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 6) {
  // Channels are compared one by one, and a difference equal to tol still passes: a red of 249
  // matches 255 at the default 6, and 248 does not.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  // The values go into the failure text because EXPECT_TRUE alone would not show the pixel. The
  // result also converts to bool, which the magenta and grey counters further down rely on.
  return ::testing::AssertionFailure()
         << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << ","
         << want.g << "," << want.b << ")";
}

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};

class Screenshot : public kvtest::RenderTest {};

TEST_F(Screenshot, RectFillAndStrokeCentredOnTheEdge) {
  auto r = newRect(stage(), 160, 240, 100, 60);  // x 110..210, y 210..270
  r->setFill(1, 0, 0);
  // The stroke straddles the edge, 2 units out and 2 in. The probes at 109 and 111 hit both
  // halves, 113 is just past the inner one, and 208 is the first row of the top stroke.
  r->setStroke({0, 0, 1, 1}, 4);  // 108..112 on the left edge
  auto s = shoot();
  EXPECT_TRUE(near(s->at(160, 240), kRed));
  EXPECT_TRUE(near(s->at(113, 240), kRed));
  EXPECT_TRUE(near(s->at(109, 240), kBlue));
  EXPECT_TRUE(near(s->at(111, 240), kBlue));
  EXPECT_TRUE(near(s->at(160, 208), kBlue));
  EXPECT_TRUE(near(s->at(106, 240), kBlack));
  // The bottom edge is at 270 and its stroke ends at 272, so 274 must be background again.
  EXPECT_TRUE(near(s->at(160, 274), kBlack));
}

TEST_F(Screenshot, GradientRunsTopToBottom) {
  auto r = newRect(stage(), 160, 240, 100, 200);  // y 140..340
  r->setFillGradient({1, 0, 0, 1}, {0, 0, 1, 1});
  auto rr = newRoundedRect(stage(), 60, 240, 60, 200, 10);
  rr->setFillGradient({0, 1, 0, 1}, {1, 1, 1, 1});
  auto s = shoot();
  // The probe rows sit just inside the ends, so a little of the other colour is mixed in. At y 141
  // the gradient has run about 1.5 of 200 units, which is roughly 2 of 255, well within the
  // tolerance of 8.
  EXPECT_TRUE(near(s->at(160, 141), kRed, 8));
  EXPECT_TRUE(near(s->at(160, 338), kBlue, 8));
  Rgb mid = s->at(160, 240);
  EXPECT_NEAR(mid.r, 128, 12);
  EXPECT_NEAR(mid.b, 128, 12);
  // Five units in, about 7 of 255 has already blended towards white, hence the wider tolerance.
  EXPECT_TRUE(near(s->at(60, 145), {0, 255, 0}, 12));
  EXPECT_TRUE(near(s->at(60, 335), kWhite, 12));
  // The corner's arc is centred on (40, 150) with radius 10. This pixel lies about 12 away from
  // that centre, outside the arc but still inside the plain rectangle.
  EXPECT_TRUE(near(s->at(31, 141), kBlack));  // the rounded corner is cut
}

TEST_F(Screenshot, ImagesTintedAndFaded) {
  // The tint multiplies the white image channel by channel, and its alpha multiplies with the
  // object's own. In the last case 0.5 * 0.5 leaves a quarter of 255 over black, about 64.
  struct Case {
    Color tint;
    double alpha;
    Rgb want;
  } cases[] = {
      {{1, 1, 1, 1}, 1, kWhite},           {{0, 1, 0, 1}, 1, {0, 255, 0}},
      {{1, 0.5, 0, 1}, 1, {255, 128, 0}},  {{1, 1, 1, 1}, 0.5, {128, 128, 128}},
      {{1, 1, 1, 0.5}, 0.5, {64, 64, 64}},
  };
  int i = 0;
  for (const Case& c : cases) {
    // The counter moves on inside the argument, placing the images at x 30, 70, 110, 150 and 190.
    // It ends as the number of cases, which bounds the checking loop below.
    auto img = newImage(stage(), "white.png", 30 + 40 * i++, 100);
    img->setFill(c.tint);
    img->setAlpha(c.alpha);
  }
  auto s = shoot();
  for (int k = 0; k < i; ++k) EXPECT_TRUE(near(s->at(30 + 40 * k, 100), cases[k].want)) << k;
}

TEST_F(Screenshot, RotatedImageTurnsAboutItsAnchor) {
  auto bar = newImage(stage(), "bar.png", 160, 240);  // 60 x 20
  bar->setRotation(90);                               // now x 150..170, y 210..270
  auto corner = newImage(stage(), "bar.png", 60, 400);
  corner->setAnchor(0, 0);
  corner->setRotation(90);  // turns about its top-left: x 40..60, y 400..460
  auto s = shoot();
  // Both probes lie near the ends of the upright bar. Unturned, it would cover y 230..250 and miss
  // them.
  EXPECT_TRUE(near(s->at(160, 215), kWhite));
  EXPECT_TRUE(near(s->at(160, 265), kWhite));
  // These two points are inside the unturned bar, x 130..190, so they are black only if the
  // rotation took effect.
  EXPECT_TRUE(near(s->at(185, 240), kBlack));
  EXPECT_TRUE(near(s->at(135, 240), kBlack));
  EXPECT_TRUE(near(s->at(50, 450), kWhite));
  // Without the turn the second bar would cover x 60..120, y 400..420, and this point would be
  // white. A turn about the bar's centre would also light it.
  EXPECT_TRUE(near(s->at(80, 410), kBlack));
}

TEST_F(Screenshot, MirroredAndHalfTurnedImagesShowTheirOtherSide) {
  // Left half red, right half blue.
  ASSERT_TRUE(writeImage(root_ + "/halves.png", 40, 20, {0, 0, 255, 255},
                         {{{0, 0, 20, 20}, {255, 0, 0, 255}}}));

  // The field left is the colour expected on the left of the screen. A mirror or a half turn swaps
  // the sides, and the two together put red back on the left.
  struct Case {
    double xScale, rotation;
    Rgb left;
  } cases[] = {{1, 0, kRed}, {-1, 0, kBlue}, {1, 180, kBlue}, {-1, 180, kRed}, {2, 0, kRed}};
  int y = 40;
  for (const Case& c : cases) {
    auto im = newImage(stage(), "halves.png", 160, y);
    im->setScale(c.xScale, 1);
    im->setRotation(c.rotation);
    y += 40;
  }
  auto s = shoot();
  // The second loop has to restart at the same row and step by the same 40 to meet the images
  // placed by the first.
  y = 40;
  for (const Case& c : cases) {
    // Half the drawn width, 20 at scale 1 and 40 at scale 2. A mirrored scale is negative, and
    // without fabs the probes would land on the right side.
    double half = 20 * std::fabs(c.xScale);
    // The middle of the left half: x 150 at scale 1, x 140 at scale 2.
    EXPECT_TRUE(near(s->at(int(160 - half / 2), y), c.left)) << c.xScale << " " << c.rotation;
    EXPECT_TRUE(near(s->at(int(160 - half - 3), y), kBlack));
    y += 40;
  }
}

TEST_F(Screenshot, ScrollViewsClipTheirContentAndNestedClipsIntersect) {
  ScrollViewSpec spec;
  spec.x = 160;
  spec.y = 240;
  spec.width = 100;
  spec.height = 100;  // frame x 110..210, y 190..290
  auto outer = newScrollView(stage(), spec);
  // In content coordinates this spans -100..200 both ways, which is x 10..310, y 90..390 on
  // screen. It overruns the frame on every side, so the black probes outside the frame test the
  // clip and not the rectangle's size.
  auto big = newRect(nullptr, 50, 50, 300, 300);
  big->setFill(1, 0, 0);
  outer->insert(big);

  ScrollViewSpec innerSpec;  // in the outer content: frame x 160..260, y 210..250 on screen
  innerSpec.x = 50;
  innerSpec.y = 20;
  innerSpec.width = 100;
  innerSpec.height = 40;
  // With a zero anchor, x and y name the frame's top-left corner instead of its centre. Added to
  // the outer frame's corner (110, 190), they give (160, 210).
  innerSpec.anchorX = 0;
  innerSpec.anchorY = 0;
  auto inner = newScrollView(nullptr, innerSpec);
  auto blue = newRect(nullptr, 0, 0, 400, 400);
  blue->setFill(0, 0, 1);
  inner->insert(blue);
  // Inserted after the red rectangle, so the inner view draws on top of it.
  outer->insert(inner);

  auto s = shoot();
  EXPECT_TRUE(near(s->at(130, 240), kRed));
  EXPECT_TRUE(near(s->at(180, 230), kBlue));   // inside both
  // The blue content reaches this point and the inner frame allows it, but the outer frame ends at
  // x 210. Replacing the outer clip with the inner one, instead of intersecting them, would show
  // blue here.
  EXPECT_TRUE(near(s->at(230, 230), kBlack));  // inside the inner frame, outside the outer
  EXPECT_TRUE(near(s->at(100, 240), kBlack));
  EXPECT_TRUE(near(s->at(160, 300), kBlack));
  EXPECT_TRUE(near(s->at(160, 185), kBlack));
}

TEST_F(Screenshot, HiddenAndTransparentObjectsAreNotDrawn) {
  // A rectangle is white unless filled, as the letterbox test shows, so one drawn by mistake would
  // stand out against the black.
  auto onStage = newRect(stage(), 40, 40, 20, 20);
  onStage->setAlpha(0);
  auto hidden = newRect(stage(), 80, 40, 20, 20);
  hidden->setVisible(false);
  auto faded = newGroup(stage());
  faded->setAlpha(0);
  // The child keeps its own full alpha; it must vanish through its group alone.
  newRect(faded.get(), 120, 40, 20, 20);
  auto half = newGroup(stage());
  half->setAlpha(0.5);
  newImage(half.get(), "white.png", 160, 40)->setAlpha(0.5);
  auto s = shoot();
  EXPECT_TRUE(near(s->at(40, 40), kBlack));
  EXPECT_TRUE(near(s->at(80, 40), kBlack));
  EXPECT_TRUE(near(s->at(120, 40), kBlack));
  EXPECT_TRUE(near(s->at(160, 40), {64, 64, 64}));  // alpha multiplies down the tree
}

TEST_F(Screenshot, LetterboxMarginsAreScreenToo) {
  // The width sets the scale, 360 / 320 = 1.125, so the screen is about 693.3 units high. The
  // 213.3 beyond the content's 480 split into two margins, which puts screenOriginY near -106.7.
  makeRuntime(360, 780);
  const Metrics& m = rt().metrics();
  ASSERT_LT(m.screenOriginY, 0);
  // An object placed in the top margin draws there; the rest of the margin is black.
  auto r = newRect(stage(), 160, m.screenOriginY + 10, 40, 10);
  (void)r;
  {
    auto s = shoot();
    ASSERT_EQ(s->width(), 360);
    ASSERT_EQ(s->height(), 780);
    // The rectangle spans about y -101.7..-91.7 in content units, or pixel rows 6 to 17 counted
    // from the top, and it is centred on pixel column 180.
    EXPECT_TRUE(near(s->at(180, 10), kWhite));
    EXPECT_TRUE(near(s->at(20, 10), kBlack));
  }
  // A full-screen image covers the margins too.
  auto bg = newImageRect(stage(), "red.png", m.actualContentWidth, m.actualContentHeight);
  // Positions refer to the image's centre, so half the size is added to the screen's origin, which
  // is not (0, 0) here.
  bg->setPosition(m.screenOriginX + m.actualContentWidth / 2,
                  m.screenOriginY + m.actualContentHeight / 2);
  auto s = shoot();
  for (auto [x, y] : {std::pair{1, 1}, {358, 1}, {1, 778}, {358, 778}, {180, 390}})
    EXPECT_TRUE(near(s->at(x, y), kRed)) << x << "," << y;
}

TEST_F(Screenshot, TextPutsItsInkInsideItsBounds) {
  auto t = newText(stage(), "Halo Dunia", 160, 240, kSystemFontBold, 30);
  Box b = t->contentBounds();
  ASSERT_GT(b.w, 50);
  auto s = shoot();
  // The box is widened by a pixel or so on each side to leave room for rounding and soft glyph
  // edges.
  int inside = s->inkIn(int(b.x) - 1, int(b.y) - 1, int(std::ceil(b.right())) + 1,
                        int(std::ceil(b.bottom())) + 1);
  int all = s->inkIn(0, 0, 320, 480);
  // Without this lower limit a blank picture would pass the next check with 0 equal to 0.
  EXPECT_GT(inside, 300);
  EXPECT_EQ(all, inside);
}

TEST_F(Screenshot, TextAtTwiceTheScaleIsRasterisedAtThePixelSize) {
  makeRuntime(640, 960);  // scale 2
  auto t = newText(stage(), "Halo", 160, 240, kSystemFontBold, 20);
  Box b = t->contentBounds();
  auto s = shoot();
  // Bounds are in content units and the picture in pixels, so they are doubled. The margin of 2
  // pixels is one content unit.
  int inside =
      s->inkIn(int(b.x * 2) - 2, int(b.y * 2) - 2, int(b.right() * 2) + 2, int(b.bottom() * 2) + 2);
  EXPECT_EQ(s->inkIn(0, 0, 640, 960), inside);
  // The ink spans most of the measured width, in pixels.
  int left = 640, right = 0;
  // The starting values are crossed over: a picture without ink leaves right - left at -640, which
  // fails the check below.
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 640; ++x)
      if (s->at(x, y).r > 40) left = std::min(left, x), right = std::max(right, x);
  // Text laid out at the doubled size but drawn at the single one would span only about half of
  // b.w * 2 and fall short of 0.8.
  EXPECT_GT(right - left, b.w * 2 * 0.8);
}

TEST_F(Screenshot, Windows1252QuotesDrawAsCurlyQuotes) {
  // The text is removed after its shot, so the three pictures differ in nothing but the string.
  auto drawn = [&](const std::string& text) {
    auto t = newText(stage(), text, 160, 240, kSystemFontBold, 40);
    auto s = shoot();
    t->removeSelf();
    return s;
  };
  // A hex escape swallows as many hex digits as follow it. U is not one, so \x93 ends where it
  // should; a text starting with A to F would need a split literal. Bytes 0x93 and 0x94 are not
  // valid UTF-8 on their own.
  auto cp1252 = drawn("\x93UI\x94");
  auto utf8 = drawn("\xE2\x80\x9CUI\xE2\x80\x9D");
  auto replacement = drawn("\xEF\xBF\xBDUI\xEF\xBF\xBD");
  EXPECT_GT(cp1252->inkIn(0, 0, 320, 480), 200);
  EXPECT_TRUE(cp1252->samePixels(*utf8));
  // Rules out that the quotes were drawn as U+FFFD replacement marks.
  EXPECT_FALSE(cp1252->samePixels(*replacement));
}

TEST_F(Screenshot, MissingImageDrawsAPlaceholderAndSaysSoOnce) {
  auto a = newImageRect(stage(), "image/none.png", 60, 40);  // x 130..190, y 220..260
  a->setPosition(160, 240);
  newImageRect(stage(), "image/none.png", 10, 10)->setPosition(20, 20);
  // Two images share the missing name and two pictures are taken, so a message per object or per
  // frame would raise the count above 1.
  shoot();
  auto s = shoot();
  int magenta = 0, grey = 0;
  // The area is 2 units inside the placeholder's edges, 56 by 36 or 2016 pixels. Checks in two
  // colours should share it about evenly, far above the 300 asked of each.
  for (int y = 222; y < 258; ++y)
    for (int x = 132; x < 188; ++x) {
      Rgb c = s->at(x, y);
      if (near(c, {255, 0, 255})) ++magenta;
      if (near(c, {191, 191, 191})) ++grey;
    }
  EXPECT_GT(magenta, 300);
  EXPECT_GT(grey, 300);
  EXPECT_TRUE(near(s->at(125, 240), kBlack));
  EXPECT_TRUE(near(s->at(160, 265), kBlack));
  EXPECT_EQ(std::count(console_.begin(), console_.end(), "Image not found: image/none.png"), 1);
  EXPECT_EQ(console_.size(), 1u);
}

// Turned, every check is drawn as geometry: 10-unit checks over 10,000 units would be a
// million of them each frame. A placeholder that large draws fewer, larger checks.
TEST_F(Screenshot, MissingImageFarLargerThanTheScreenDrawsLargerChecks) {
  auto a = newImageRect(stage(), "image/none.png", 1e4, 1e4);
  a->setPosition(160, 240);
  a->setRotation(30);
  auto s = shoot();
  int magenta = 0, grey = 0;
  // Every fourth pixel both ways gives 120 * 80 = 9600 samples. Blended pixels on check edges may
  // count for neither colour.
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 320; x += 4) {
      Rgb c = s->at(x, y);
      if (near(c, {255, 0, 255})) ++magenta;
      if (near(c, {191, 191, 191})) ++grey;
    }
  EXPECT_GT(magenta, 1000);
  EXPECT_GT(grey, 1000);
  // Counts the switches between magenta and anything else along the middle row. Checks of 10 units
  // turned by 30 degrees would give around 40 over 320 pixels.
  int changes = 0;
  bool was = near(s->at(0, 240), {255, 0, 255});
  for (int x = 1; x < 320; ++x) {
    bool m = near(s->at(x, 240), {255, 0, 255});
    changes += m != was;
    was = m;
  }
  EXPECT_LT(changes, 12) << "checks across the screen's width";
}

TEST_F(Screenshot, MissingFontFallsBackToTheBoldSystemFont) {
  // The two sizes differ but the font name is the same, and two pictures are taken, yet one
  // message is expected.
  newText(stage(), "Halo", 160, 240, "nope.ttf", 24);
  newText(stage(), "Lagi", 160, 300, "nope.ttf", 30);
  shoot();
  auto s = shoot();
  EXPECT_GT(s->inkIn(0, 200, 320, 280), 100);
  // An ASSERT, since the next line reads console_[0].
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_NE(console_[0].find("nope.ttf"), std::string::npos);
}

TEST_F(Screenshot, AlertIsADialogWithItsButtonsInARow) {
  // A white backdrop makes the dimming measurable; over the black background it would not show.
  auto bg = newRect(stage(), 160, 240, 320, 480);
  (void)bg;
  rt().alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"});
  const Alert& a = rt().alerts().open().back();
  AlertLayout L = layoutAlert(a, rt().metrics());
  ASSERT_EQ(L.buttons.size(), 2u);
  EXPECT_LT(L.buttons[0].x, L.buttons[1].x);
  EXPECT_DOUBLE_EQ(L.buttons[0].y, L.buttons[1].y);
  EXPECT_GE(L.card.x, 0);
  EXPECT_LE(L.card.right(), 320);

  auto s = shoot();
  Rgb veil = s->at(3, 3);  // the white stage, dimmed
  // The two limits exclude both an undimmed stage at 255 and an opaque black cover at 0.
  EXPECT_LT(veil.r, 180);
  EXPECT_GT(veil.r, 80);
  EXPECT_TRUE(near(s->at(int(L.card.x) + 4, int(L.card.centerY())), kWhite));
  // Dark title ink in the title line, blue ink in each button.
  auto darkIn = [&](const Box& b) {
    int n = 0;
    for (int y = int(b.y); y < int(b.bottom()); ++y)
      for (int x = int(b.x); x < int(b.right()); ++x)
        if (s->at(x, y).r < 100) ++n;
    return n;
  };
  EXPECT_GT(darkIn({L.card.x, L.titleTop, L.card.w, L.titleLineHeight}), 30);
  EXPECT_GT(darkIn({L.card.x, L.messageTop, L.card.w, L.messageLineHeight}), 30);
  for (const Box& b : L.buttons) EXPECT_GT(darkIn(b), 20);
}

TEST_F(Screenshot, AlertMessageWrapsToTheCard) {
  std::string longText =
      "Soal yang belum dijawab masih ada. Apakah anda yakin ingin menyelesaikan tes ini sekarang "
      "juga tanpa memeriksa kembali jawaban anda?";
  rt().alerts().show("Peringatan", longText, {"Ya", "Tidak"});
  AlertLayout L = layoutAlert(rt().alerts().open().back(), rt().metrics());
  ASSERT_GT(L.messageLines.size(), 2u);
  std::string joined;
  for (const std::string& l : L.messageLines) {
    // Lines are measured again with the font file and size 14, so the wrap is checked against real
    // widths. They must stay 32 units narrower than the card.
    EXPECT_LE(measureText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14, l).width,
              L.card.w - 32);
    // Joining with single spaces restores the text only if the breaks fell on spaces and no word
    // was split, dropped or repeated.
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, longText);  // nothing lost
  EXPECT_GT(L.card.h, 4 * L.messageLineHeight);
}

TEST_F(Screenshot, BannerAndTestAdsDrawAboveTheStage) {
  newRect(stage(), 160, 240, 320, 480);
  rt().ads().init("", {});
  // Ad requests made before the 500 ms start-up has passed are counted but show nothing, so the
  // clock has to move first.
  rt().advance(600);
  rt().ads().show("banner");
  ASSERT_TRUE(rt().ads().bannerShown());
  Ads::Rect b = rt().ads().bannerBox();
  {
    auto s = shoot();
    Rgb strip = s->at(int(b.x) + 4, int(b.y + b.h / 2));
    EXPECT_LT(strip.r, 80);
    // The banner must cover its own strip and leave the rest of the stage white.
    EXPECT_TRUE(near(s->at(160, 100), kWhite));
  }
  rt().ads().show("interstitial");
  rt().advance(600);
  if (rt().ads().onScreen()) {
    auto s = shoot();
    EXPECT_LT(s->at(160, 100).r, 80);  // the stage is covered
    Ads::Rect c = rt().ads().closeButtonBox();
    EXPECT_GT(s->at(int(c.x + c.w / 2) - 6, int(c.y + c.h / 2)).r, 150);  // the close button
  }
}

// The renderer draws only when something changed, and rasterises a text only when its
// look changed.
TEST_F(Screenshot, UnchangedFramesAreNotRedrawnAndTextsRenderOnlyOnChange) {
  // One renderer is kept for the whole test, because both the skipped frames and the text counts
  // depend on what it remembers from the frame before.
  render::Offscreen off(320, 480);
  ASSERT_TRUE(off.ok());
  render::Renderer& r = off.renderer();
  auto t = newText(stage(), "Halo", 160, 240, kSystemFontBold, 20);
  auto box = newRect(stage(), 50, 50, 10, 10);

  EXPECT_TRUE(r.frame(rt()));
  EXPECT_FALSE(r.frame(rt()));
  EXPECT_EQ(r.stats().textRenders, 1u);

  box->setX(60);
  t->setX(150);
  EXPECT_TRUE(r.frame(rt()));
  EXPECT_FALSE(r.frame(rt()));
  EXPECT_EQ(r.stats().textRenders, 1u);  // moved, not re-rendered

  // Text, colour and font each cost one new rendering, taking the count from 1 to 4, whereas the
  // moves above cost none.
  t->setText("Dunia");
  EXPECT_TRUE(r.frame(rt()));
  EXPECT_EQ(r.stats().textRenders, 2u);
  t->setFill(1, 0, 0);
  EXPECT_TRUE(r.frame(rt()));
  EXPECT_EQ(r.stats().textRenders, 3u);
  t->setFont(kSystemFontBold, 24);
  EXPECT_TRUE(r.frame(rt()));
  EXPECT_EQ(r.stats().textRenders, 4u);
  // The first frame, the move and the three changes make 5. Calls that returned false are not
  // counted.
  EXPECT_EQ(r.stats().frames, 5u);

  // An alert opening is a change of its own.
  rt().alerts().show("Peringatan", "Keluar?", {"Ya"});
  // Clears the runtime's own flag after the alert opens, so the next frame can draw only if the
  // renderer notices the alert by itself.
  rt().clearDirty();
  EXPECT_TRUE(r.frame(rt()));
  EXPECT_FALSE(r.frame(rt()));
}

}  // namespace
