/*
 * Checks the hub scene: its three touch panels, the logo that slides in and the exit button. The
 * tests drive a simulated app with raw touches and advance its time by hand, so positions can be
 * read in the middle of the slide. Panels are found through the layout the scene code itself
 * provides, and a touch is judged by the panel's gradient and by the scene that is current
 * afterwards. Pointers to shown objects belong to the scene, so positions needed for a touch are
 * worked out before it can change the scene.
 */
#include "entrance/menupil.h"

#include <gtest/gtest.h>

#include "entrance/entrance_fixture.h"

namespace {

using entest::App;
using entest::Phase;

struct Hub {
  kv::RoundedRect *left = nullptr, *right = nullptr, *wide = nullptr;
};
// Matches panels by their exact y from the layout. The two small ones share a y and are split by
// the middle of the screen, x 160; one that is not found stays null.
Hub panels(App& a) {
  Hub h;
  auto l = kelvora::hubLayout(a.m());
  for (auto* p : a.shown<kv::RoundedRect>()) {
    if (p->y() == l.wideY) h.wide = p;
    if (p->y() == l.panelY) (p->x() < 160 ? h.left : h.right) = p;
  }
  return h;
}

bool pressedLook(const kv::DisplayObject& p) {
  return p.gradientTop() == kelvora::app().color.hexColor("2E9AFE") &&
         p.gradientBottom() == kelvora::app().color.hexColor("58D3F7");
}
bool idleLook(const kv::DisplayObject& p) {
  return p.gradientTop() == kelvora::app().color.hexColor("1692F2") &&
         p.gradientBottom() == kelvora::app().color.hexColor("2ECCFA");
}

TEST(Menupil, PanelsAndTheirTexts) {
  App a;
  Hub h = panels(a);
  ASSERT_TRUE(h.left && h.right && h.wide);
  for (auto* p : {h.left, h.right}) {
    EXPECT_EQ(p->height(), 192);
    EXPECT_EQ(p->y(), 210);
    EXPECT_GT(p->width(), 140);
    EXPECT_LE(p->width(), 160);
    EXPECT_EQ(p->cornerRadius(), 20);
    EXPECT_TRUE(idleLook(*p));
  }
  EXPECT_LT(h.left->contentBounds().right(), h.right->contentBounds().x);
  EXPECT_GT(h.wide->width(), 300);
  EXPECT_GT(h.wide->contentBounds().y, h.left->contentBounds().bottom());
  EXPECT_TRUE(idleLook(*h.wide));

  // Dark grey riffic texts that give their touches to the panel beneath.
  struct Want {
    const char* text;
    double size;
    kv::RoundedRect* panel;
  };
  auto* t1 = a.text("1");
  auto* t2 = a.text("2");
  // Both digits must exist before the loops, because t1 is used again below to place the PAKET
  // texts.
  ASSERT_TRUE(t1 && t2);
  for (const Want& w : {Want{"1", 63, h.left}, Want{"2", 63, h.right},
                        Want{"PASSING GRADE", 22, h.wide}, Want{"   UNIVERSITAS", 22, h.wide}}) {
    auto* t = a.text(w.text);
    ASSERT_NE(t, nullptr) << w.text;
    EXPECT_EQ(t->font(), "riffic.ttf");
    EXPECT_EQ(t->fontSize(), w.size) << w.text;
    EXPECT_EQ(t->fill(), (kv::Color{0.3, 0.3, 0.3, 1}));
    // The touch is aimed at the centre of the text, and the panel under it must be the one that
    // receives it.
    EXPECT_EQ(a.rt->touchTarget(App::cx(*t), App::cy(*t)), w.panel) << w.text;
  }
  // The same word stands on both panels, so the texts are collected and counted instead of looked
  // up one by one.
  auto pakets = a.shown<kv::Text>([](kv::Text& t) { return t.text() == "PAKET"; });
  ASSERT_EQ(pakets.size(), 2u);
  for (auto* t : pakets) {
    EXPECT_EQ(t->fontSize(), 33);
    EXPECT_LT(t->y(), t1->y());  // over the digit
  }
}

// On 320 by 480 the logo's centre slides from -78 to 21.84 in 600 ms, slow first.
TEST(Menupil, LogoSlidesInWithExponentialEaseIn) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a("menuawal", {.w = w, .h = h});
    // The scene is entered from another one and the logo read before any time passes, which
    // catches the slide at its start.
    ASSERT_TRUE(a.rt->scenes().gotoScene("menupil"));
    auto logos = a.shown<kv::Image>([](kv::Image& i) { return i.path() == "image/tsplash.png"; });
    ASSERT_EQ(logos.size(), 1u);
    auto* logo = logos[0];
    EXPECT_EQ(logo->width(), 290);
    EXPECT_EQ(logo->height(), 100);
    EXPECT_NEAR(logo->contentBounds().w, 270, 1e-9);  // fitted to 270 by 100
    EXPECT_EQ(logo->x(), 160);
    double start = logo->y();
    EXPECT_NEAR(start, -78, 1e-9);
    a.advance(300);
    // Exponential ease-in has covered about 3 % of the way at half time.
    EXPECT_LT(logo->y() - start, 0.06 * 99.84);
    a.advance(300);
    EXPECT_NEAR(logo->y(), 21.84, 1e-9);
    // Time past the end must not move the logo any further.
    a.advance(500);
    EXPECT_NEAR(logo->y(), 21.84, 1e-9);
  }
}

TEST(Menupil, LeavingDuringTheSlideEndsIt) {
  App a;
  // Going to pig first makes the next line a fresh entry, so the slide starts anew and is left 200
  // ms into its 600.
  a.enter("pig");
  a.enter("menupil");
  a.advance(200);
  a.enter("pig");
  EXPECT_EQ(a.rt->runningTransitions(), 0u);
  // This runs past the moment the slide would have ended, so anything left of it would show up
  // here.
  a.advance(1000);
  EXPECT_EQ(a.scene(), "pig");
}

// Each phase belongs to the panel under the finger at that moment.
TEST(Menupil, PanelTouches) {
  enum Where { Left, Right, Wide, Outside, LeftDigit };
  struct Case {
    const char* name;
    Where begin, end;
    Phase last;
    const char* scene;  // after the touch
  };
  // The panel under the last point decides, wherever the touch began. A cancelled touch counts
  // like a lifted one: over the wide panel it still leads to pig.
  const Case cases[] = {
      {"tap", Left, Left, Phase::Ended, "paket1"},
      {"tap on the digit", LeftDigit, LeftDigit, Phase::Ended, "paket1"},
      {"lifted over the other panel", Left, Right, Phase::Ended, "paket2"},
      {"lifted over the wide panel", Right, Wide, Phase::Ended, "pig"},
      {"lifted outside", Left, Outside, Phase::Ended, "menupil"},
      {"cancelled over a panel", Left, Wide, Phase::Cancelled, "pig"},
      {"cancelled outside", Wide, Outside, Phase::Cancelled, "menupil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App a;
    Hub h = panels(a);
    auto at = [&](Where w) -> std::pair<double, double> {
      switch (w) {
        case Left:
          // Half of a panel's height is 96, so 60 off the centre is still inside it and away from
          // the digit.
          return {App::cx(*h.left), App::cy(*h.left) + 60};
        case Right:
          return {App::cx(*h.right), App::cy(*h.right) - 60};
        case Wide:
          return {App::cx(*h.wide) - 100, App::cy(*h.wide)};
        case LeftDigit:
          return {App::cx(*a.text("1")), App::cy(*a.text("1"))};
        case Outside:
          return {160, 40};
      }
      return {};
    };
    auto [x0, y0] = at(c.begin);
    auto [x1, y1] = at(c.end);
    // Left and LeftDigit both begin on the left panel, which is the default here.
    kv::RoundedRect* began = c.begin == Right ? h.right : c.begin == Wide ? h.wide : h.left;
    a.touch(Phase::Began, x0, y0);
    EXPECT_TRUE(pressedLook(*began));
    a.touch(Phase::Moved, (x0 + x1) / 2, (y0 + y1) / 2);
    a.touch(Phase::Moved, x1, y1);
    EXPECT_EQ(a.scene(), "menupil");  // moving changes nothing
    a.touch(c.last, x1, y1);
    EXPECT_EQ(a.scene(), c.scene);
    if (c.begin != c.end && c.begin != LeftDigit) {
      // The panel it began on was never lifted over: it keeps its pressed look.
      EXPECT_TRUE(pressedLook(*began));
    }
  }
}

TEST(Menupil, ExitButtonAsksFirst) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a("menupil", {.w = w, .h = h});
    auto* exit = a.button("image/exit2.png");
    ASSERT_NE(exit, nullptr);
    // The origin is zero or negative, so subtracting the offset enlarges the button: an origin of
    // -100 gives -10, and widths of 65 and 62.
    double off = 0.1 * a.m().screenOriginY;
    EXPECT_EQ(exit->idleImage()->width(), 55 - off);
    EXPECT_EQ(exit->overImage()->width(), 52 - off);
    EXPECT_EQ(exit->x(), 280);
    EXPECT_TRUE(a.touchable(*exit)) << "under the banner";

    // Declining comes first because accepting asks the app to quit. The second round also shows
    // that the alert can be opened again.
    for (int round = 0; round < 2; ++round) {
      a.tap(*exit);
      ASSERT_EQ(a.rt->alerts().open().size(), 1u);
      const auto& alert = a.rt->alerts().open().back();
      EXPECT_EQ(alert.title, "Peringatan");
      EXPECT_EQ(alert.text, "Keluar dari aplikasi?");
      EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Ya", "Tidak"}));
      if (round == 0) {
        a.rt->alerts().click(2);
        a.advance(100);
        EXPECT_FALSE(a.rt->alerts().any());
        EXPECT_FALSE(a.rt->quitRequested());
        EXPECT_EQ(a.scene(), "menupil");
      } else {
        a.rt->alerts().click(1);
        EXPECT_TRUE(a.rt->quitRequested());
      }
    }
  }
}

}  // namespace
