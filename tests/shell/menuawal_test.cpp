/*
 * Drives the menu with taps and simulated time and checks what can be seen and touched: the
 * staggered fade-in, the layout on short and tall screens, and the guide and document views that
 * open over it. Much of it rests on alpha, because a button at 0 takes no touch, so a test waits
 * for the fades or sets the alpha itself before it taps. Moments are counted from the scene's
 * entry, which is why sinceEntry() is subtracted from the wanted time.
 */
#include "shell/menuawal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/config.h"
#include "shell_fixture.h"

namespace {

using shelltest::App;
using shelltest::Options;

// From top to bottom. ColumnLayout relies on this order when it compares neighbours.
const char* kColumn[] = {"image/t1.png", "image/t2.png", "image/t3.png", "image/t4.png"};

TEST(Menuawal, ButtonsFadeInOneAfterTheOther) {
  App a;
  a.toMenu();
  // Long enough for the first fade to have begun but not the second. Any alpha above 0 already
  // makes a button touchable.
  a.advance(40);
  ASSERT_NE(a.button("image/t1.png"), nullptr);
  EXPECT_GT(a.button("image/t1.png")->alpha(), 0);
  EXPECT_TRUE(a.touchable(*a.button("image/t1.png")));
  for (const char* image : {"image/t2.png", "image/t3.png", "image/t4.png", "image/how.png"}) {
    auto* b = a.button(image);
    ASSERT_NE(b, nullptr) << image;
    EXPECT_EQ(b->alpha(), 0) << image;
    EXPECT_FALSE(a.touchable(*b)) << image;
  }

  // The how button takes no touch before 900 ms.
  a.advance(860 - a.sinceEntry());
  EXPECT_EQ(a.button("image/how.png")->alpha(), 0);
  EXPECT_FALSE(a.touchable(*a.button("image/how.png")));
  a.r().tap(a.button("image/how.png")->x(), a.button("image/how.png")->y());
  EXPECT_TRUE(a.allOf<kv::ScrollView>().empty());
  a.advance(1000 - a.sinceEntry());
  EXPECT_TRUE(a.touchable(*a.button("image/how.png")));

  a.advance(300);
  for (const char* image : kColumn) EXPECT_EQ(a.button(image)->alpha(), 1) << image;
  EXPECT_EQ(a.button("image/how.png")->alpha(), 1);
}

// The column reads from the top in order, centred; the lowest class is tighter.
TEST(Menuawal, ColumnLayout) {
  double steps[2] = {0, 0};
  int i = 0;
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a({.w = w, .h = h});
    a.toMenu();
    // Far above any screen, so the first button passes the comparison too.
    double previous = -1e9;
    for (const char* image : kColumn) {
      auto* b = a.button(image);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->x(), 160);
      EXPECT_GT(b->y(), previous);
      previous = b->y();
    }
    // The distance between the first two buttons, kept for each screen: steps[0] for the short
    // one, steps[1] for the tall one.
    steps[i++] = a.button(kColumn[1])->y() - a.button(kColumn[0])->y();
    // The colouring-page button lies over the document button.
    EXPECT_EQ(a.button("image/t5.png")->y(), a.button("image/t4.png")->y());
  }
  EXPECT_LT(steps[0], steps[1]);
}

TEST(Menuawal, ColumnButtonsChangeScene) {
  App a;
  a.toMenu();
  a.advance(1300);
  a.mark();
  a.tapCentre(*a.button("image/t2.png"));
  a.advance(100);
  // The target scene may not be registered. Then the tap leaves the menu in place and prints a
  // single line.
  if (a.r().scenes().registered("manajerial")) {
    EXPECT_EQ(a.scene(), "manajerial");
  } else {
    EXPECT_EQ(a.scene(), "menuawal");
    EXPECT_EQ(a.since().size(), 1u);
  }
}

// Opened and closed several times: the guide from its top, the how button back each time.
TEST(Menuawal, HowToOverlayOpensAndCloses) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a({.w = w, .h = h});
    a.toMenu();
    a.advance(1300);
    auto* how = a.button("image/how.png");
    const auto& m = a.m();
    // Repeated because leftovers show only later: a panel that survived closing would make two in
    // the next round.
    for (int round = 0; round < 3; ++round) {
      a.tapCentre(*how);
      auto panels = a.allOf<kv::ScrollView>();
      ASSERT_EQ(panels.size(), 1u) << round;
      auto* panel = panels[0];
      // Holds in the later rounds too, although each round scrolls the guide away before closing
      // it.
      EXPECT_EQ(panel->scrollY(), 0);
      kv::Box f = panel->frameBox();
      EXPECT_NEAR(f.x, m.screenOriginX, 1e-9);
      EXPECT_NEAR(f.y, m.screenOriginY, 1e-9);
      EXPECT_NEAR(f.w, m.actualContentWidth, 1e-9);
      EXPECT_EQ(f.h, kelvora::menuLayout(m).panelHeight);
      EXPECT_EQ(panel->spec().background, (kv::Color{0.8, 0.8, 0.8, 1}));
      ASSERT_EQ(panel->content().numChildren(), 1u);
      auto* guide = dynamic_cast<kv::Image*>(panel->content().child(0).get());
      ASSERT_NE(guide, nullptr);
      EXPECT_EQ(guide->path(), "image/panduan.png");
      kv::Box g = guide->contentBounds();
      EXPECT_NEAR(g.y, f.y, 1e-9);
      EXPECT_NEAR(g.w, 320, 1e-9);
      EXPECT_NEAR(g.h, 800, 1e-9);
      EXPECT_NEAR(g.centerX(), f.centerX(), 1e-9);

      // The how button is hidden: its place belongs to the close button.
      EXPECT_EQ(how->alpha(), 0);
      auto* close = a.button("image/back2.png");
      ASSERT_NE(close, nullptr);
      EXPECT_EQ(close->y(), how->y());
      EXPECT_TRUE(a.touchable(*close));
      EXPECT_FALSE(a.touchable(*how));

      // Scroll away from the top before closing.
      a.r().touch(kv::TouchEvent::Phase::Began, 160, f.y + 300);
      // Ten moves of 20 units each, 200 in all, with a step after each so that the runtime runs
      // between them as it would under a real finger.
      for (int s = 1; s <= 10; ++s) {
        a.r().touch(kv::TouchEvent::Phase::Moved, 160, f.y + 300 - 20 * s);
        a.r().step();
      }
      a.r().touch(kv::TouchEvent::Phase::Ended, 160, f.y + 100);
      EXPECT_LT(panel->scrollY(), 0);

      a.tapCentre(*close);
      EXPECT_TRUE(a.allOf<kv::ScrollView>().empty());
      EXPECT_EQ(how->alpha(), 1);
      // The close button is only hidden, not removed, so the pointer to it is still good here. The
      // two buttons swap alpha, and so only one of them answers at a time.
      EXPECT_EQ(close->alpha(), 0);
      EXPECT_TRUE(a.touchable(*how));
    }
  }
}

// Pressed while its fade runs, the how button must stay hidden.
TEST(Menuawal, HowButtonPressedDuringItsFadeStaysHidden) {
  App a;
  a.toMenu();
  // A moment inside the fade. The two asserts below prove that, since the test would mean nothing
  // with the button at 0 or 1.
  a.advance(1050 - a.sinceEntry());
  auto* how = a.button("image/how.png");
  ASSERT_GT(how->alpha(), 0);
  ASSERT_LT(how->alpha(), 1);
  a.tapCentre(*how);
  ASSERT_EQ(a.allOf<kv::ScrollView>().size(), 1u);
  // Lets the rest of the fade's time go by. A fade still running after the press would raise the
  // alpha again and bring the button back over the close button's place.
  a.advance(500);
  EXPECT_EQ(how->alpha(), 0);
  EXPECT_FALSE(a.touchable(*how));
}

TEST(Menuawal, PanelHeightByScreenClass) {
  struct Case {
    int w, h;
    double want;
  };
  // Actual content heights 480, 500, 500.5, 501, 600, 601, 693.3, 700, 853.3.
  const Case cases[] = {{320, 480, 378.5}, {320, 500, 378.5}, {640, 1001, 378.5},
                        {320, 501, 441.5}, {320, 600, 441.5}, {320, 601, 520.5},
                        {360, 780, 520.5}, {320, 700, 550.5}, {1080, 2880, 550.5}};
  for (const auto& c : cases)
    EXPECT_EQ(kelvora::menuLayout(kv::Metrics::compute(c.w, c.h, 0, 0)).panelHeight, c.want)
        << c.w << "x" << c.h;
}

// The hidden buttons never take a touch: the document button works over its whole area.
TEST(Menuawal, HiddenButtonsTakeNoTouches) {
  App a;
  a.toMenu();
  a.advance(1300);
  auto* doc = a.button("image/t4.png");
  auto* colouring = a.button("image/t5.png");
  ASSERT_NE(colouring, nullptr);
  EXPECT_EQ(colouring->alpha(), 0);
  kv::Box b = doc->contentBounds();
  // Two opposite corners, 2 units inside, and the centre. The invisible colouring button shares
  // this place and must not catch any of them.
  for (auto [x, y] :
       {std::pair{b.x + 2, b.y + 2}, {b.right() - 2, b.bottom() - 2}, {b.centerX(), b.centerY()}}) {
    // The object hit may be a child of the button, so the loop climbs through the parents until it
    // meets the button or runs out.
    auto* t = a.r().touchTarget(x, y);
    while (t && t != doc) t = t->parent();
    EXPECT_EQ(t, doc) << x << "," << y;
  }
  // The open web view shows that the document button answered, and the unchanged scene that the
  // colouring button did not.
  a.r().tap(b.right() - 2, b.bottom() - 2);
  EXPECT_EQ(a.r().webViews().open().size(), 1u);
  EXPECT_EQ(a.scene(), "menuawal");

  // The sister-app button's place takes nothing.
  App c;
  // A second app, since the first now has a web view open over its menu.
  c.toMenu();
  c.advance(1300);
  auto* sister = c.button(kelvora::kSisterIcon);
  ASSERT_NE(sister, nullptr);
  EXPECT_EQ(sister->alpha(), 0);
  EXPECT_FALSE(c.touchable(*sister));
  c.tapCentre(*sister);
  c.advance(100);
  EXPECT_FALSE(c.r().alerts().any());
  EXPECT_TRUE(c.r().system().openedURLs().empty());
}

// Were it shown, the sister-app button would offer the store page.
TEST(Menuawal, SisterAppOffer) {
  App a;
  a.toMenu();
  auto* sister = a.button(kelvora::kSisterIcon);
  // Raising the alpha is enough to make the button take touches, so no waiting is needed here.
  sister->setAlpha(1);
  a.tapCentre(*sister);
  ASSERT_EQ(a.r().alerts().open().size(), 1u);
  const auto& alert = a.r().alerts().open().back();
  EXPECT_EQ(alert.title, "");
  EXPECT_EQ(alert.text, "Download Darvanti?");
  EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Ya", "Tidak"}));
  // Button 2 is Tidak and must open nothing. The click closes the question, so the button is
  // tapped again before button 1, Ya, is tried.
  a.r().alerts().click(2);
  EXPECT_TRUE(a.r().system().openedURLs().empty());
  a.tapCentre(*sister);
  a.r().alerts().click(1);
  EXPECT_EQ(a.r().system().openedURLs(),
            (std::vector<std::string>{kelvora::settings::sisterAppURL()}));
}

TEST(Menuawal, DocumentViewOpensAndCloses) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a({.w = w, .h = h});
    a.toMenu();
    a.advance(1300);
    const auto& m = a.m();
    // Set before the tap so that the log read below includes what opening the view prints.
    a.mark();
    a.tapCentre(*a.button("image/t4.png"));
    auto views = a.r().webViews().open();
    ASSERT_EQ(views.size(), 1u);
    kv::Box f = views[0]->frame();
    EXPECT_NEAR(f.x, m.screenOriginX, 1e-9);
    EXPECT_NEAR(f.y, m.screenOriginY, 1e-9);
    EXPECT_NEAR(f.w, m.actualContentWidth, 1e-9);
    // On the 480-unit screen the view is 0.78 * 480 = 374.4 high, which leaves 105.6 units below
    // it for the close button.
    EXPECT_NEAR(f.h, 0.78 * m.actualContentHeight, 1e-9);
    EXPECT_EQ(views[0]->currentURL(), kelvora::settings::documentURL(a.r().system().resourceDir()));

    // The first load is announced on the console.
    a.r().step();
    std::string url = views[0]->currentURL();
    auto since = a.since();
    EXPECT_NE(std::find(since.begin(), since.end(), "You are visiting: " + url), since.end());
    EXPECT_NE(std::find(since.begin(), since.end(), "The event.type is other"), since.end());

    auto* bc2 = a.button("image/back2.png");
    ASSERT_NE(bc2, nullptr);
    kv::Box b = bc2->contentBounds();
    EXPECT_NEAR(b.w, 63, 1e-9);
    EXPECT_GE(b.y, f.bottom());  // below the view
    EXPECT_LE(b.bottom(), m.screenOriginY + m.actualContentHeight);
    EXPECT_GT(b.centerX(), 160);  // on the right
    EXPECT_TRUE(a.touchable(*bc2));

    a.tapCentre(*bc2);
    EXPECT_TRUE(a.r().webViews().open().empty());
    // This close button goes away altogether, unlike the guide's, which stays in the menu at alpha
    // 0.
    EXPECT_EQ(a.button("image/back2.png"), nullptr);
    // views is a copy of the list taken while the view was open, so the entry can still be asked
    // after open() has become empty.
    EXPECT_TRUE(views[0]->removed());
    // The menu as it was.
    for (const char* image : kColumn) EXPECT_TRUE(a.touchable(*a.button(image))) << image;
    EXPECT_EQ(a.scene(), "menuawal");
  }
}

// The close button stands on the how button's corner, and the how button can be the larger:
// no touch there may open the guide under the view, and closing gives the menu back whole.
TEST(Menuawal, DocumentViewCoversTheHowButton) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a({.w = w, .h = h});
    a.toMenu();
    // Opened before the how button's fade begins.
    a.advance(800 - a.sinceEntry());
    a.tapCentre(*a.button("image/t4.png"));
    ASSERT_EQ(a.r().webViews().open().size(), 1u);
    // 800 + 700 = 1500 ms after entry, so the how button's whole fade falls into the time when the
    // document view is open.
    a.advance(700);

    auto* how = a.button("image/how.png");
    kv::Box hb = how->contentBounds();
    kv::Box cb = a.button("image/back2.png")->contentBounds();
    double webBottom = a.r().webViews().open()[0]->frame().bottom();
    // The corners and edge middles of the how button, each 1 unit inside, and a point just below
    // the web view.
    std::vector<std::pair<double, double>> points = {
        {hb.x + 1, hb.y + 1},         {hb.right() - 1, hb.y + 1},
        {hb.x + 1, hb.bottom() - 1},  {hb.right() - 1, hb.bottom() - 1},
        {hb.x + 1, hb.centerY()},     {hb.right() - 1, hb.centerY()},
        {hb.centerX(), hb.y + 1},     {hb.centerX(), hb.bottom() - 1},
        {hb.centerX(), webBottom + 1}};
    for (auto [x, y] : points) {
      // A tap on the close button would rightly close the view, so points on it are left out.
      if (x >= cb.x && x <= cb.right() && y >= cb.y && y <= cb.bottom()) continue;
      // The point below the web view can fall above the how button's area, depending on the
      // screen, and then says nothing about it.
      if (y < hb.y || y > hb.bottom()) continue;
      a.r().tap(x, y);
      EXPECT_TRUE(a.allOf<kv::ScrollView>().empty()) << w << "x" << h << " " << x << "," << y;
      ASSERT_EQ(a.r().webViews().open().size(), 1u);
    }

    a.tapCentre(*a.button("image/back2.png"));
    ASSERT_TRUE(a.r().webViews().open().empty());
    // The fade's time passed under the view, yet the button must come back fully shown and
    // working.
    EXPECT_EQ(how->alpha(), 1);
    a.tapCentre(*how);
    EXPECT_EQ(a.allOf<kv::ScrollView>().size(), 1u) << w << "x" << h;
  }
}

TEST(Menuawal, BundledDocumentAddress) {
  if (!std::string(kelvora::settings::documentURL("/x")).starts_with("file:///x"))
    GTEST_SKIP() << "this build names its own document";
  // The slash at the end of the directory is not doubled in the address.
  EXPECT_EQ(kelvora::settings::documentURL("/res/"), "file:///res/doc/index.html");
  // The parent step is resolved: b and the two dots cancel out, leaving /a/c.
  EXPECT_EQ(kelvora::settings::documentURL("/a/b/../c"), "file:///a/c/doc/index.html");
  // A relative directory is made absolute. The middle depends on where the test runs, so only the
  // start and the end are checked.
  auto rel = kelvora::settings::documentURL("build");
  EXPECT_TRUE(rel.starts_with("file:///")) << rel;
  EXPECT_TRUE(rel.ends_with("/build/doc/index.html")) << rel;
}

TEST(Menuawal, DocumentEventsPrintAndAlert) {
  App a;
  a.mark();
  // The handler is called directly with made-up events, so no web view or page is needed.
  kelvora::onDocumentEvent(a.r(), {"file:///doc/index.html", "other", std::nullopt, ""});
  kelvora::onDocumentEvent(a.r(), {"https://example.org/a", "link", std::nullopt, ""});
  // An event with an error code raises the alert and prints nothing. The four lines expected below
  // come from the first two events alone.
  kelvora::onDocumentEvent(a.r(), {"", "", 404, "Not Found"});
  EXPECT_EQ(a.since(), (std::vector<std::string>{
                           "You are visiting: file:///doc/index.html", "The event.type is other",
                           "You are visiting: https://example.org/a", "The event.type is link"}));
  ASSERT_EQ(a.r().alerts().open().size(), 1u);
  const auto& alert = a.r().alerts().open().back();
  EXPECT_EQ(alert.title, "Error!");
  EXPECT_EQ(alert.text, "Not Found");
  EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_TRUE(a.r().alerts().click(1));
  EXPECT_FALSE(a.r().alerts().any());
}

TEST(Menuawal, AsksForTheBannerOnEveryEntry) {
  App a;
  // Stops 100 ms before the menu is due, so the count taken next holds whatever was asked for
  // earlier, and the difference of one belongs to the entry.
  a.advance(2900);
  int before = a.r().ads().count("show_banner");
  a.advance(100);
  ASSERT_EQ(a.scene(), "menuawal");
  EXPECT_EQ(a.r().ads().count("show_banner"), before + 1);
}

}  // namespace
