// Input that arrives while a scene is being left: it must not act on that scene, and nothing
// the scene opens may outlive it. The app's own reproductions run through the binary (the
// sanitizer build in `make test`), the rule itself in-process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/webview/webview.h"
#include "reliability/run.h"
#include "shell/shell_fixture.h"

namespace {

class Built : public kv::Scene {
 public:
  explicit Built(std::function<void(kv::Group&)> build) : build_(std::move(build)) {}
  kv::GroupPtr create() override {
    auto g = std::make_shared<kv::Group>();
    if (build_) build_(*g);
    return g;
  }

 private:
  std::function<void(kv::Group&)> build_;
};

struct LeavingScene : ::testing::Test {
  std::vector<std::string> heard;
  kv::Runtime rt;
  LeavingScene() {
    rt.setConsoleSink([](const std::string&) {});
    // "old": a rect that listens to touches and taps; "new": an image over it that takes none.
    rt.scenes().registerScene("old", [this] {
      return std::make_unique<Built>([this](kv::Group& g) {
        auto r = kv::newRect(&g, 160, 240, 100, 100);
        r->onTouch([this](const kv::TouchEvent& e) {
          heard.push_back(std::string("touch ") + kv::phaseName(e.phase));
          if (e.phase == kv::TouchEvent::Phase::Began) rt.setFocus(e.target, e.id);
          return true;
        });
        r->onTap([this](const kv::TapEvent&) {
          heard.push_back("tap");
          return true;
        });
      });
    });
    rt.scenes().registerScene("new", [] {
      return std::make_unique<Built>([](kv::Group& g) { kv::newRect(&g, 160, 240, 20, 20); });
    });
    rt.scenes().gotoScene("old");
    rt.step();
  }
};

TEST_F(LeavingScene, TouchesAndTapsBeforeTheRemovalPassThroughIt) {
  ASSERT_NE(rt.touchTarget(160, 240), nullptr);
  ASSERT_TRUE(rt.scenes().gotoScene("new"));
  EXPECT_EQ(rt.touchTarget(160, 240), nullptr) << "nothing of the old scene is touchable";
  rt.tap(160, 240);
  rt.touch(kv::TouchEvent::Phase::Began, 150, 230);
  rt.touch(kv::TouchEvent::Phase::Ended, 150, 230);
  EXPECT_TRUE(heard.empty());
  rt.step();
  EXPECT_FALSE(rt.scenes().changing());
}

TEST_F(LeavingScene, ATouchThatBeganBeforeTheChangeEndsNowhere) {
  rt.touch(kv::TouchEvent::Phase::Began, 160, 240);
  ASSERT_EQ(heard, (std::vector<std::string>{"touch began"}));
  ASSERT_TRUE(rt.scenes().gotoScene("new"));
  rt.touch(kv::TouchEvent::Phase::Moved, 161, 240);
  rt.touch(kv::TouchEvent::Phase::Ended, 161, 240);
  EXPECT_EQ(heard, (std::vector<std::string>{"touch began"})) << "focus does not reach it";
}

TEST_F(LeavingScene, WebViewsCloseWithTheSceneThatOpenedThem) {
  auto view = rt.webViews().create(0, 0, 320, 300);
  view->request("about:blank");
  ASSERT_EQ(rt.webViews().open().size(), 1u);
  ASSERT_TRUE(rt.scenes().gotoScene("new"));
  EXPECT_TRUE(view->removed());
  EXPECT_TRUE(rt.webViews().open().empty());
}

// The menu: a second tap in the frame of a test button's tap reached the menu being left,
// opened the document view or the how-to guide, and their close button outlived the menu.
struct MenuSecondTap : ::testing::TestWithParam<std::pair<const char*, shelltest::Options>> {};

TEST_P(MenuSecondTap, OpensNothingOverTheTest) {
  auto [second, screen] = GetParam();
  shelltest::App app(screen);
  app.toMenu();
  app.advance(1000);  // every button faded in
  kv::Button* test = app.button("image/t1.png");
  kv::Button* other = app.button(second);
  ASSERT_TRUE(test && other);
  kv::Box where = other->contentBounds();
  app.tapCentre(*test);
  app.r().tap(where.centerX(), where.centerY());
  app.advance(100);
  EXPECT_EQ(app.scene(), "teknis");
  EXPECT_TRUE(app.r().webViews().open().empty());
  EXPECT_TRUE(app.buttons("image/back2.png").empty());
  for (auto* i : app.allOf<kv::Image>()) EXPECT_NE(i->path(), "image/panduan.png");
  // Where the close button would have been: nothing of the menu answers.
  app.r().tap(where.centerX(), where.centerY());
  app.advance(100);
}

shelltest::Options screen(int w, int h) {
  shelltest::Options o;
  o.w = w;
  o.h = h;
  return o;
}

// The how button is uncovered by the test scene on these screens.
INSTANTIATE_TEST_SUITE_P(Screens, MenuSecondTap,
                         ::testing::Values(std::make_pair("image/t4.png", screen(360, 780)),
                                           std::make_pair("image/how.png", screen(480, 320)),
                                           std::make_pair("image/how.png", screen(1, 1)),
                                           std::make_pair("image/how.png", screen(2000, 500))),
                         [](const auto& p) {
                           return std::to_string(p.param.second.w) + "x" +
                                  std::to_string(p.param.second.h);
                         });

// An alert answered before the removal is input for the scene being left too: the finish
// alert of a test that is being left no longer finishes it.
TEST(LeavingTest, ItsFinishAlertFinishesNothing) {
  shelltest::App app;
  app.toMenu();
  app.advance(100);
  ASSERT_TRUE(app.r().scenes().gotoScene("sosio"));
  app.advance(100);
  kv::Button* next = app.button("image/next.png");
  ASSERT_NE(next, nullptr);
  app.tapCentre(*next);
  ASSERT_TRUE(app.r().alerts().any());
  ASSERT_TRUE(app.r().scenes().gotoScene("menuawal"));
  app.r().alerts().click(1);
  app.advance(100);
  EXPECT_FALSE(std::filesystem::exists(app.r().system().documentsDir() + "/tkdbenar1.data"));
  EXPECT_FALSE(app.r().ads().onScreen()) << "no interstitial of its finish either";
}

// What a scene armed does not act once it is gone: the splash left before its time does not
// lead to the menu later.
TEST(LeftEarly, TheSplashLeadsNowhere) {
  shelltest::App app;
  app.toMenu();
  app.advance(100);
  ASSERT_TRUE(app.r().scenes().gotoScene("splash"));
  app.advance(1000);
  ASSERT_TRUE(app.r().scenes().gotoScene("about"));
  app.advance(5000);
  EXPECT_EQ(app.scene(), "about");
}

// The reproductions as they were reported, through the binary. The menu's button is no longer
// touchable once the change began, so the script stops there as a script error.
TEST(Reproductions, RunCleanThroughTheBinary) {
  const std::string script =
      "wait 4000\ntap-image image/t1.png\ntap-image SECOND\nwait 100\ntap-image image/back2.png\n";
  struct Case {
    const char* second;
    const char* screen;
  };
  for (Case c : {Case{"image/t4.png", "360x780"}, Case{"image/how.png", "480x320"},
                 Case{"image/how.png", "1x1"}, Case{"image/how.png", "2000x500"}}) {
    std::string s = script;
    s.replace(s.find("SECOND"), 6, c.second);
    kvrel::Run r = kvrel::runApp("--screen " + std::string(c.screen), s);
    SCOPED_TRACE(std::string(c.second) + " on " + c.screen);
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("script line 3: nothing to tap"), std::string::npos) << r.err;
  }
}

}  // namespace
