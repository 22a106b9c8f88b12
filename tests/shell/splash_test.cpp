/*
 * Starts the app at several window sizes to check that the splash picture fills the visible area,
 * then checks that the splash ignores touches and hands over to the menu. The fixture's clock is
 * virtual, so each moment is chosen exactly.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace {

using shelltest::App;
using shelltest::Options;

kv::Image* splashImage(App& a) {
  for (auto* i : a.allOf<kv::Image>())
    if (i->path() == "image/splash.jpg") return i;
  return nullptr;
}

TEST(Splash, CoversTheWholeScreen) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}, {1080, 1920}, {768, 1024}}) {
    App a({.w = w, .h = h});
    ASSERT_EQ(a.scene(), "splash");
    auto* image = splashImage(a);
    ASSERT_NE(image, nullptr);
    kv::Box b = image->contentBounds();
    const auto& m = a.m();
    // Compared with the runtime's metrics because w and h are pixel sizes, while the bounds are in
    // content units.
    EXPECT_NEAR(b.x, m.screenOriginX, 1e-9) << w << "x" << h;
    EXPECT_NEAR(b.y, m.screenOriginY, 1e-9) << w << "x" << h;
    EXPECT_NEAR(b.w, m.actualContentWidth, 1e-9) << w << "x" << h;
    EXPECT_NEAR(b.h, m.actualContentHeight, 1e-9) << w << "x" << h;
  }
}

// Touches do nothing; the menu comes at 3000 ms in any case.
TEST(Splash, GivesWayToTheMenuAfterThreeSeconds) {
  App a;
  a.advance(500);
  a.r().tap(160, 240);
  a.r().touch(kv::TouchEvent::Phase::Began, 40, 100);
  a.advance(100);
  a.r().touch(kv::TouchEvent::Phase::Moved, 200, 400);
  a.r().touch(kv::TouchEvent::Phase::Ended, 200, 400);
  EXPECT_EQ(a.scene(), "splash");
  EXPECT_EQ(a.r().touchTarget(160, 240), nullptr);
  a.advance(2390);  // 2990 ms
  EXPECT_EQ(a.scene(), "splash");
  // 500 + 100 + 2390 + 10 = 3000, so this step lands exactly on the change.
  a.advance(10);
  EXPECT_EQ(a.scene(), "menuawal");
  a.advance(100);
  EXPECT_EQ(splashImage(a), nullptr);
}

}  // namespace
