/*
 * Drives the colouring page by picking swatches, tapping points of the picture and checking which
 * region took the colour. enter() starts an app, opens the scene and fills region and swatch with
 * pointers to objects the app owns. It has to run before pick() and tapPicture(), which look their
 * targets up in those maps.
 */
#include <gtest/gtest.h>

#include <map>

#include "shell_fixture.h"

namespace {

using shelltest::App;
using shelltest::Options;
using Phase = kv::TouchEvent::Phase;

const kv::Color kWhite{1, 1, 1, 1};

class Game18 : public ::testing::Test {
 protected:
  void enter(Options o = {}) {
    // Storing the new app destroys the previous one, and the pointers collected from it die too. A
    // test that enters more than once clears both maps in between.
    a = std::make_unique<App>(o);
    a->toMenu();
    a->advance(100);
    ASSERT_TRUE(a->r().scenes().gotoScene("game18"));
    a->advance(100);
    ASSERT_EQ(a->scene(), "game18");
    for (auto* i : a->allOf<kv::Image>())
      for (int n = 1; n <= 6; ++n)
        if (i->path() == "image/18/" + std::to_string(n) + ".png") region[n] = i;
    ASSERT_EQ(region.size(), 6u);
    ASSERT_TRUE(region[1]->found()) << "the colouring page's images are missing";
    for (auto* s : a->allOf<kv::RoundedRect>()) swatch[s->name] = s;
  }
  // The content point of a pixel of the picture (every region has the picture's size).
  std::pair<double, double> at(double px, double py) {
    // The local box gives the picture's top-left corner wherever its anchor lies, so px and py
    // count from that corner. The transform then adds the scale, the turn and the position on
    // screen.
    kv::Box b = region[1]->localBox();
    double x, y;
    region[1]->contentTransform().apply(b.x + px, b.y + py, x, y);
    return {x, y};
  }
  void tapPicture(double px, double py) {
    auto [x, y] = at(px, py);
    a->r().tap(x, y);
  }
  void pick(const std::string& name) {
    // at() throws on a name that no swatch has, where operator[] would add a null pointer and
    // return it.
    kv::Box b = swatch.at(name)->contentBounds();
    a->r().touch(Phase::Began, b.centerX(), b.centerY());
    a->r().touch(Phase::Ended, b.centerX(), b.centerY());
  }
  kv::Color hex(const char* t) { return kelvora::app().color.hexColor(t); }

  std::unique_ptr<App> a;
  std::map<int, kv::Image*> region;
  std::map<std::string, kv::RoundedRect*> swatch;
};

// Picture pixels inside one region each: the wall, the sun, the roof, and the sky (no region).
constexpr double kWall[2] = {300, 550}, kSun[2] = {820, 150}, kRoof[2] = {420, 280},
                 kSky[2] = {100, 100};

TEST_F(Game18, TapsColourTheRegionUnderTheFinger) {
  enter();
  // White is the state before any tap, and later checks use it to tell that a region was left
  // alone.
  for (auto& [n, r] : region) EXPECT_EQ(r->fill(), kWhite) << n;

  // Before any swatch: pure white, so the region keeps its image's colours.
  tapPicture(kWall[0], kWall[1]);
  EXPECT_EQ(region[3]->fill(), kWhite);

  // putih is a light grey, not white.
  pick("putih");
  tapPicture(kWall[0], kWall[1]);
  EXPECT_EQ(region[3]->fill(), hex("eeeeee"));
  EXPECT_NE(region[3]->fill(), kWhite);

  // Only the tapped region changes; the last colour stays.
  pick("merah");
  tapPicture(kSun[0], kSun[1]);
  EXPECT_EQ(region[1]->fill(), hex("d21304"));
  pick("biru");
  tapPicture(kSun[0], kSun[1]);
  // The second colour replaces the first. It is not mixed with it.
  EXPECT_EQ(region[1]->fill(), hex("2b8fbd"));
  tapPicture(kRoof[0], kRoof[1]);
  // Nothing was picked since the sun was painted, so the roof shows that a colour stays chosen
  // after use.
  EXPECT_EQ(region[2]->fill(), hex("2b8fbd"));
  EXPECT_EQ(region[3]->fill(), hex("eeeeee"));
  for (int n : {4, 5, 6}) EXPECT_EQ(region[n]->fill(), kWhite) << n;

  // Outside every mask nothing changes.
  pick("hitam");
  // The sky is inside the picture's box but in no region's mask. Black was picked first so that a
  // wrong hit would show.
  tapPicture(kSky[0], kSky[1]);
  for (int n : {4, 5, 6}) EXPECT_EQ(region[n]->fill(), kWhite) << n;
  EXPECT_EQ(region[1]->fill(), hex("2b8fbd"));
}

TEST_F(Game18, SwatchPicksOnTouchBegan) {
  enter();
  // Slide off a swatch: its colour is still picked.
  kv::Box b = swatch.at("oren")->contentBounds();
  a->r().touch(Phase::Began, b.centerX(), b.centerY());
  a->r().touch(Phase::Moved, b.centerX(), b.centerY() - 200);
  a->r().touch(Phase::Ended, b.centerX(), b.centerY() - 200);
  tapPicture(kWall[0], kWall[1]);
  EXPECT_EQ(region[3]->fill(), hex("fb8513"));

  // Two swatches one after the other: the second.
  pick("pink");
  pick("ungu");
  tapPicture(kWall[0], kWall[1]);
  EXPECT_EQ(region[3]->fill(), hex("a305c5"));
}

TEST_F(Game18, LayoutAndStacking) {
  // The scale expected for each height class. A 360 by 780 screen is 320 units wide in content, so
  // its height is 780 * 320 / 360 = 693.3.
  struct Case {
    int w, h;
    double scale;
  };
  // Actual content heights 480, 568, 693.3.
  for (const Case& c : {Case{320, 480, 0.25}, Case{320, 568, 0.3}, Case{360, 780, 0.34}}) {
    Options o;
    o.w = c.w;
    o.h = c.h;
    enter(o);
    ASSERT_EQ(swatch.size(), 16u);
    const char* upper[] = {"hitam",      "abu",       "biru",  "hijau",
                           "coklatmuda", "hijaumuda", "putih", "birutua"};
    const char* lower[] = {"oren",  "pink",   "pasir", "birumuda",
                           "merah", "coklat", "ungu",  "kuning"};
    // upper[i] and lower[i] form one column: the same x, 35 units apart. Columns are 35 apart as
    // well, which leaves a gap of 5 between swatches 30 wide.
    for (int i = 0; i < 8; ++i) {
      auto *u = swatch.at(upper[i]), *l = swatch.at(lower[i]);
      EXPECT_EQ(u->width(), 30);
      EXPECT_EQ(u->cornerRadius(), 4);
      EXPECT_NEAR(l->x(), u->x(), 1e-9);
      EXPECT_NEAR(l->y() - u->y(), 35, 1e-9);
      if (i) EXPECT_NEAR(u->x() - swatch.at(upper[i - 1])->x(), 35, 1e-9);
    }
    EXPECT_EQ(swatch.at("putih")->fill(), hex("eeeeee"));
    EXPECT_TRUE(swatch.at("putih")->stroke().has_value());
    EXPECT_EQ(swatch.at("putih")->strokeWidth(), 1);
    EXPECT_FALSE(swatch.at("hitam")->stroke().has_value());

    kv::Box pic = region[1]->contentBounds();
    const auto& m = a->m();
    EXPECT_GE(pic.y, m.screenOriginY);
    EXPECT_LT(pic.bottom(), swatch.at("hitam")->contentBounds().y);
    // 160 is the middle of the 320 units of content width.
    EXPECT_NEAR(pic.centerX(), 160, 1e-6);
    auto* back = a->button("image/back2.png");
    ASSERT_NE(back, nullptr);
    EXPECT_LT(back->contentBounds().centerX(), 160);
    EXPECT_LE(back->contentBounds().bottom(), pic.y);

    // Bottom to top: swatches, back button, regions 6 to 1.
    auto all = a->all();
    // The position in the list stands for the stacking order, later meaning higher. An object that
    // is not in the list would get the position past the end and look like the topmost.
    auto pos = [&](kv::DisplayObject* o) {
      return std::find(all.begin(), all.end(), o) - all.begin();
    };
    EXPECT_LT(pos(swatch.at("kuning")), pos(back));
    EXPECT_LT(pos(back), pos(region[6]));
    for (int n = 6; n > 1; --n) EXPECT_LT(pos(region[n]), pos(region[n - 1])) << n;
    // The six images share one size and must lie exactly on each other. If one were shifted, the
    // picture would fall apart and at(), which uses region 1 only, would miss the others.
    for (auto& [n, r] : region) {
      EXPECT_EQ(r->xScale(), c.scale) << n;
      EXPECT_EQ(r->rotation(), 90) << n;
      EXPECT_EQ(r->contentBounds().x, pic.x) << n;
      EXPECT_EQ(r->contentBounds().y, pic.y) << n;
    }
    // The next round replaces the app, so these pointers must not outlive this one.
    region.clear();
    swatch.clear();
  }
}

TEST_F(Game18, BackButtonReturnsToTheMenu) {
  enter();
  a->tapCentre(*a->button("image/back2.png"));
  a->advance(100);
  EXPECT_EQ(a->scene(), "menuawal");
}

}  // namespace
