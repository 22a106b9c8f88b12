/*
 * Checks the menu scenes against one table, then the info page and the promo page. Each table
 * entry gives a scene's buttons with where they lead, and one test walks it twice: first for the
 * layout on a short and a tall screen, then pressing each control in a fresh app. A press is
 * judged by the current scene, by a request to quit, or by the lines logged since the last mark,
 * so the mark has to be set before the press. The package number is global state that outlives a
 * scene change, and it has a test of its own.
 */
#include <gtest/gtest.h>

#include "entrance/entrance_fixture.h"

namespace {

using entest::App;
using entest::Phase;

// dx is counted from the screen's middle, x 160, so 130 puts the icon at 290.
struct Icon {
  const char* image;
  double dx;
  const char* scene;  // "" : nothing happens; "quit": the app ends
};
struct Menu {
  const char* scene;
  const char* title;                                        // "" for none
  std::vector<std::pair<const char*, const char*>> column;  // image, scene, from the top
  std::vector<Icon> icons;
};

// The first icon of each menu sets the height of its icon row. Where two column buttons name the
// same scene, as with mbiologi, the package number tells the presses apart.
const Menu kMenus[] = {
    {"saintek",
     "",
     {{"image/menu/p1.png", "sbmptn1"},
      {"image/menu/p2.png", "sbmptn2"},
      {"image/menu/p3.png", "sbmptn3"},
      {"image/menu/p4.png", "sbmptn4"}},
     {{"image/back.png", 130, "quit"},
      {"image/about.png", 70, "about"},
      {"image/pig.png", 10, "pig"}}},
    {"tkpa",
     "",
     {{"image/menu/p1.png", "tkpa1"},
      {"image/menu/p2.png", "tkpa2"},
      {"image/menu/p3.png", "tkpa3"},
      {"image/menu/p4.png", "tkpa4"}},
     {{"image/back.png", 130, "menupil"}, {"image/about.png", 70, ""}}},
    {"pun",
     "",
     {{"image/menu/unpaket1.png", "un1"}, {"image/menu/unpaket2.png", "un2"}},
     {{"image/back.png", 130, "menupil"}, {"image/about.png", 70, ""}}},
    {"pbiologi",
     "",
     {{"image/menu/bpaket1.png", "mbiologi"}, {"image/menu/bpaket2.png", "mbiologi"}},
     {{"image/back.png", 130, "menuawal"}, {"image/about.png", 70, ""}}},
    {"pfisika",
     "",
     {{"image/menu/paket1.png", "mfisika"}, {"image/menu/paket2.png", "mfisika"}},
     {{"image/back.png", 130, "menuawal"}, {"image/about.png", 70, ""}}},
    {"pkimia",
     "",
     {{"image/menu/kpaket1.png", "mkimia"}, {"image/menu/kpaket2.png", "mkimia"}},
     {{"image/back.png", 130, "menuawal"}, {"image/about.png", 70, ""}}},
    {"un1",
     "PAKET 1",
     {{"image/menu/t1.png", "unfisika1"},
      {"image/menu/t2.png", "unkimia1"},
      {"image/menu/t3.png", "unbiologi1"},
      {"image/menu/t4.png", "unmtk1"}},
     {{"image/back.png", 130, "menupil"}, {"image/about.png", 70, ""}}},
    {"un2",
     "PAKET 2",
     {{"image/menu/t1.png", "unfisika2"},
      {"image/menu/t2.png", "unkimia2"},
      {"image/menu/t3.png", "unbiologi2"},
      {"image/menu/t4.png", "unmtk2"}},
     {{"image/back.png", 130, "menupil"}, {"image/about.png", 70, ""}}},
};

// The scene a release leads to, or the one line that says it is not there.
void expectLeadsTo(App& a, const std::string& scene) {
  // "quit" and the empty string are markers and not scene names, so they are sorted out before the
  // registry is asked.
  if (scene == "quit") {
    EXPECT_TRUE(a.rt->quitRequested());
  } else if (scene.empty()) {
    EXPECT_TRUE(a.since().empty());
    EXPECT_FALSE(a.rt->scenes().changing());
  } else if (a.rt->scenes().registered(scene)) {
    EXPECT_EQ(a.scene(), scene);
  } else {
    // The log must hold this line and nothing else. A target that is not registered is therefore a
    // valid table entry, but it needs a mark before the press.
    EXPECT_EQ(a.since(), (std::vector<std::string>{"Scene not found: " + scene}));
  }
}

TEST(Menus, LayoutAndDestinations) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    for (const Menu& menu : kMenus) {
      SCOPED_TRACE(std::string(menu.scene) + " " + std::to_string(h));
      App a(menu.scene, {.w = w, .h = h});
      const auto& m = a.m();
      auto bgs =
          a.shown<kv::Image>([](kv::Image& i) { return i.path() == "image/menu/bgmenu.jpg"; });
      ASSERT_EQ(bgs.size(), 1u);
      EXPECT_NEAR(bgs[0]->contentBounds().w, m.actualContentWidth, 1e-9);
      EXPECT_NEAR(bgs[0]->contentBounds().h, m.actualContentHeight, 1e-9);
      // An empty title ends at its first character, so menus without one skip these checks.
      if (*menu.title) {
        auto* t = a.text(menu.title);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->font(), "paragon.ttf");
        EXPECT_EQ(t->fontSize(), 25);
        EXPECT_EQ(t->fill(), (kv::Color{1, 1, 1, 1}));
        EXPECT_LT(t->x(), 60);
      }

      // The column from the top, menu buttons at a place of their own.
      double previous = -1e9;
      for (auto [image, scene] : menu.column) {
        auto* b = a.button(image);
        ASSERT_NE(b, nullptr) << image;
        EXPECT_EQ(b->x(), 160);
        EXPECT_GT(b->y(), previous);
        previous = b->y();
        EXPECT_EQ(b->idleImage()->width(), 190);
        EXPECT_EQ(b->idleImage()->height(), 76);
        EXPECT_EQ(b->overImage()->width(), 185);
        EXPECT_EQ(b->overImage()->height(), 73);
        EXPECT_TRUE(a.touchable(*b)) << image;
      }
      // The icons on one row, sized with the origin offset, none under the banner.
      double off = 0.1 * m.screenOriginY;
      for (const Icon& icon : menu.icons) {
        auto* b = a.button(icon.image);
        ASSERT_NE(b, nullptr) << icon.image;
        EXPECT_EQ(b->x(), 160 + icon.dx);
        EXPECT_EQ(b->y(), a.button(menu.icons[0].image)->y());
        // 38 is half of the column button's height of 76, so the icon has to begin below the
        // lowest button's bottom edge.
        EXPECT_GT(b->contentBounds().y, previous + 38) << "over the column";
        EXPECT_EQ(b->idleImage()->width(), 50 - off);
        EXPECT_EQ(b->overImage()->width(), 47 - off);
        EXPECT_TRUE(a.touchable(*b)) << icon.image;
      }
    }
  }
  // Every control, each from a fresh menu.
  for (const Menu& menu : kMenus) {
    // The column and the icons are joined into one list of image and target, so that both kinds go
    // through the same press.
    std::vector<std::pair<std::string, std::string>> controls(menu.column.begin(),
                                                              menu.column.end());
    for (const Icon& icon : menu.icons) controls.emplace_back(icon.image, icon.scene);
    for (const auto& [image, scene] : controls) {
      SCOPED_TRACE(std::string(menu.scene) + " " + image);
      // A press may leave the menu or end the app, so nothing is carried over from one control to
      // the next.
      App a(menu.scene);
      a.mark();
      a.tapButton(image);
      a.advance(100);
      expectLeadsTo(a, scene);
    }
  }
}

// The package number of the button pressed last, in whichever menu.
TEST(Menus, PackageButtonsSetPaket) {
  App a("pbiologi");
  EXPECT_EQ(kelvora::app().paket, 0);
  struct Press {
    const char* scene;
    const char* image;
    int paket;
  };
  // The expected numbers run 2, 1, 2, 1, 2, so each differs from the one before and a press that
  // set nothing would fail.
  for (const Press& p :
       {Press{"pbiologi", "image/menu/bpaket2.png", 2},
        Press{"pbiologi", "image/menu/bpaket1.png", 1},
        Press{"pfisika", "image/menu/paket2.png", 2}, Press{"pkimia", "image/menu/kpaket1.png", 1},
        Press{"pkimia", "image/menu/kpaket2.png", 2}}) {
    // The menu is entered again only if the app is not already there, so the loop works whether or
    // not the last press left it.
    if (a.scene() != p.scene) a.enter(p.scene);
    a.tapButton(p.image);
    EXPECT_EQ(kelvora::app().paket, p.paket) << p.image;
  }
  // The other menus leave it alone.
  a.enter("pun");
  a.tapButton("image/menu/unpaket1.png");
  a.advance(100);
  // The 2 comes from the last pkimia press. The button tapped here is a first package, so a menu
  // that did set the number would leave 1.
  EXPECT_EQ(kelvora::app().paket, 2);
}

TEST(Menus, AboutButtonsShowTheirPressLookAndDoNothing) {
  for (const char* scene : {"tkpa", "pun", "pbiologi", "un2"}) {
    SCOPED_TRACE(scene);
    App a(scene);
    auto* about = a.button("image/about.png");
    ASSERT_NE(about, nullptr);
    a.mark();
    // The touch is held between its two phases so that the pressed look can be seen before the
    // release takes it away.
    a.touch(Phase::Began, about->x(), about->y());
    EXPECT_TRUE(about->overImage()->visible());
    EXPECT_FALSE(about->idleImage()->visible());
    a.touch(Phase::Ended, about->x(), about->y());
    a.advance(100);
    EXPECT_FALSE(about->overImage()->visible());
    EXPECT_EQ(a.scene(), scene);
    EXPECT_TRUE(a.since().empty());
    EXPECT_FALSE(a.rt->alerts().any());
  }
}

TEST(Menus, SaintekBackQuitsOnlyOnARelease) {
  App a("saintek");
  auto* back = a.button("image/back.png");
  ASSERT_NE(back, nullptr);
  // The touch begins on the button and is lifted 120 to the left and 100 higher, off it, which
  // must not quit. This has to come before the real tap, since a quit request would spoil the
  // check.
  a.drag(back->x(), back->y(), back->x() - 120, back->y() - 100);
  a.advance(100);
  EXPECT_FALSE(a.rt->quitRequested());
  EXPECT_FALSE(a.rt->alerts().any());
  a.tap(*back);
  EXPECT_TRUE(a.rt->quitRequested());
  EXPECT_FALSE(a.rt->alerts().any());  // without asking
}

TEST(Menus, InfoPage) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    SCOPED_TRACE(h);
    App a("saintek", {.w = w, .h = h});
    a.tapButton("image/about.png");
    a.advance(100);
    ASSERT_EQ(a.scene(), "about");
    const auto& m = a.m();
    auto lists = a.lists();
    ASSERT_EQ(lists.size(), 1u);
    auto* panel = lists[0];
    EXPECT_FALSE(panel->spec().horizontal);
    EXPECT_TRUE(panel->spec().vertical);
    EXPECT_EQ(panel->spec().background, (kv::Color{1, 1, 1, 0.7}));
    kv::Box f = panel->frameBox();
    EXPECT_NEAR(f.w, m.actualContentWidth, 1e-9);
    EXPECT_NEAR(f.centerX(), 160, 1e-9);
    if (h == 780) {
      // 0.9 of the extra top margin taller, its centre 0.2 of it higher.
      double oy = m.screenOriginY;
      // With an origin of -100 the panel would be 410 + 90 = 500 high and centred at 225 - 20 =
      // 205.
      EXPECT_NEAR(f.h, 410 - 0.9 * oy, 1e-9);
      EXPECT_NEAR(f.centerY(), 225 + 0.2 * oy, 1e-9);
    }
    auto* back = a.button("image/back.png");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(a.touchable(*back));

    ASSERT_EQ(panel->content().numChildren(), 1u);
    // The cast gives null if the child is not an image, which the next check catches before its
    // path is read.
    auto* info = dynamic_cast<kv::Image*>(panel->content().child(0).get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->path(), "image/info1.png");
    kv::Box b = info->contentBounds();
    EXPECT_NEAR(b.w, 320, 1e-9);
    EXPECT_NEAR(b.h, 1368, 1e-9);
    // The image's top meets the frame's top, so the page opens unscrolled. At 1368 high it leaves
    // room for the drag below.
    EXPECT_NEAR(b.y, f.y, 1e-9);
    EXPECT_NEAR(b.centerX(), f.x + 160, 1e-9);

    // Sideways drags do not move it; upward ones scroll it.
    a.drag(f.centerX(), f.centerY(), f.centerX() - 120, f.centerY() - 100);
    EXPECT_EQ(panel->scrollX(), 0);
    EXPECT_EQ(panel->scrollY(), -100);

    a.tap(*back);
    a.advance(100);
    EXPECT_EQ(a.scene(), "saintek");
    // It opens at the top again.
    a.tapButton("image/about.png");
    a.advance(100);
    // The list is fetched again, because the panel pointer from above belongs to the page that was
    // left.
    EXPECT_EQ(a.lists()[0]->scrollY(), 0);
  }
}

TEST(Menus, Promo) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a("promo", {.w = w, .h = h});
    const auto& m = a.m();
    auto images = a.shown<kv::Image>([](kv::Image& i) { return i.path() == "image/promo.png"; });
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0]->contentBounds().h, m.actualContentHeight, 1e-9);
    auto* next = a.button("image/lanjut.png");
    ASSERT_NE(next, nullptr);
    // The same enlargement as for the icons, here on both sides: an origin of -100 makes the
    // button 95 by 60, and 93 by 57 when pressed.
    double off = 0.1 * m.screenOriginY;
    EXPECT_EQ(next->idleImage()->width(), 85 - off);
    EXPECT_EQ(next->idleImage()->height(), 50 - off);
    EXPECT_EQ(next->overImage()->width(), 83 - off);
    EXPECT_EQ(next->overImage()->height(), 47 - off);
    EXPECT_GT(next->x(), 200);  // lower right
    // The limit is a share of the content height and not of the screen's, so it is the same kind
    // of bound on the short and the tall screen.
    EXPECT_GT(next->y(), 0.75 * m.contentHeight);
    a.tap(*next);
    a.advance(100);
    EXPECT_EQ(a.scene(), "saintek");
  }
}

}  // namespace
