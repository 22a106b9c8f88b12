// Touch and key dispatch: hit order, pass-through, focus, taps, alerts, ads and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/display/display.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"

namespace {

using Phase = kv::TouchEvent::Phase;

// The tests put objects on the stage of their own runtime, feed it touches or keys by hand, and
// compare the log of deliveries with the exact list they expect. The order in the log is the order
// of dispatch, so a missing, extra or misplaced delivery fails alike.
struct InputTest : ::testing::Test {
  kv::Runtime rt;
  std::vector<std::string> got;  // "name:phase" per delivery

  InputTest() {
    rt.setConsoleSink([](const std::string&) {});
  }

  // A listener that logs and answers `handles`.
  void listen(const kv::ObjectPtr& o, const std::string& name, bool handles = true) {
    // The answer decides how far the touch goes: true ends the dispatch, false passes it to the
    // next listener beneath.
    o->onTouch([this, name, handles](const kv::TouchEvent& e) {
      got.push_back(name + ":" + kv::phaseName(e.phase));
      return handles;
    });
  }
  // Taps have a listener of their own, so one object can log both the phases of a touch and the
  // tap that follows.
  void listenTap(const kv::ObjectPtr& o, const std::string& name, bool handles = true) {
    o->onTap([this, name, handles](const kv::TapEvent&) {
      got.push_back(name + ":tap");
      return handles;
    });
  }
};

TEST_F(InputTest, TopmostListenerFirstAndUnhandledTouchesReachWhatLiesBeneath) {
  auto bottom = kv::newRect(nullptr, 160, 240, 100, 100);
  auto group = kv::newGroup();
  auto middle = kv::newRect(group.get(), 160, 240, 100, 100);
  auto top = kv::newRect(nullptr, 160, 240, 100, 100);  // no listener: lets touches through
  listen(bottom, "bottom");
  listen(middle, "middle", false);
  listen(group, "group", false);
  rt.touch(Phase::Began, 160, 240);
  // Dispatch goes from the child to its group and only then to what lies beneath that group. The
  // bottom rectangle handles the touch.
  EXPECT_EQ(got, (std::vector<std::string>{"middle:began", "group:began", "bottom:began"}));
  // The target is the topmost object that has a listener, even one that answers false.
  EXPECT_EQ(rt.touchTarget(160, 240), middle.get());

  got.clear();
  // A second onTouch() replaces the first: had both stayed, the log below would hold two entries
  // for middle.
  listen(middle, "middle");
  rt.touch(Phase::Moved, 161, 240);
  EXPECT_EQ(got, (std::vector<std::string>{"middle:moved"})) << "a handled touch goes no further";

  got.clear();
  // The last argument is the touch id. The touch on the default id is still down, so this one is a
  // second finger.
  rt.touch(Phase::Began, 300, 20, 1);  // nothing there
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(rt.touchTarget(300, 20), nullptr);
}

TEST_F(InputTest, HiddenOrTransparentObjectsTakeNoTouchesWithTheirWholeSubtree) {
  auto bottom = kv::newRect(nullptr, 160, 240, 100, 100);
  listen(bottom, "bottom");
  auto layer = kv::newGroup();
  auto inner = kv::newGroup(layer.get());
  auto button = kv::newRect(inner.get(), 160, 240, 50, 50);
  listen(button, "button");
  listen(layer, "layer");

  struct Case {
    const char* what;
    std::function<void()> set;
    std::string want;
  };
  // In the hidden cases the group's own listener stays silent too: a group is hit only through a
  // child that can be hit, and its only button is out of reach.
  const Case cases[] = {
      {"shown", [] {}, "button:began"},
      {"group at alpha 0", [&] { layer->setAlpha(0); }, "bottom:began"},
      {"object at alpha 0", [&] { button->setAlpha(0); }, "bottom:began"},
      {"hidden group", [&] { inner->setVisible(false); }, "bottom:began"},
      {"nearly transparent still counts", [&] { button->setAlpha(0.01); }, "button:began"},
  };
  for (const auto& c : cases) {
    // The cases change the same objects, so each one starts from a fully shown tree.
    layer->setAlpha(1);
    inner->setVisible(true);
    button->setAlpha(1);
    c.set();
    got.clear();
    rt.touch(Phase::Began, 160, 240, 7);
    // Ends the touch so that the next case can begin a new one on the same id.
    rt.touch(Phase::Cancelled, 160, 240, 7);
    // front() on an empty vector is undefined, so an empty log has to stop the test here.
    ASSERT_FALSE(got.empty()) << c.what;
    // Only the first entry is compared, as the cancel may add another behind it.
    EXPECT_EQ(got.front(), c.want) << c.what;
  }
}

TEST_F(InputTest, FocusTakesTheRestOfTheTouchAndEndsWithIt) {
  auto a = kv::newRect(nullptr, 50, 50, 40, 40);
  auto b = kv::newRect(nullptr, 200, 200, 40, 40);
  listen(b, "b");
  a->onTouch([&](const kv::TouchEvent& e) {
    got.push_back(std::string("a:") + kv::phaseName(e.phase) + "@" + std::to_string(int(e.xStart)));
    // Focus is held per touch id, so it binds this finger to a and leaves the others alone.
    if (e.phase == Phase::Began) rt.setFocus(a.get(), e.id);
    return true;
  });
  rt.touch(Phase::Began, 50, 50, 3);
  rt.touch(Phase::Moved, 200, 200, 3);  // over b, but a holds the focus
  rt.touch(Phase::Began, 200, 200, 4);  // another finger is not focused
  rt.touch(Phase::Ended, 200, 200, 3);
  // xStart stays at 50 after the move to 200: it tells where the touch began, not where it is now.
  EXPECT_EQ(got, (std::vector<std::string>{"a:began@50", "a:moved@50", "b:began", "a:ended@50"}));
  EXPECT_EQ(rt.focus(3), nullptr) << "the end of the touch releases its focus";

  // A focused object that left the stage no longer takes the touch.
  got.clear();
  rt.touch(Phase::Began, 50, 50, 5);
  kv::remove(a);
  // Without a valid focus the touch is sent by its position again, and that is where b lies.
  rt.touch(Phase::Moved, 200, 200, 5);
  EXPECT_EQ(got, (std::vector<std::string>{"a:began@50", "b:moved"}));
  rt.setFocus(nullptr, 5);
  EXPECT_EQ(rt.focus(5), nullptr);
}

TEST_F(InputTest, ATouchThatBeginsAgainOnItsIdEndsTheEarlierOneFirst) {
  auto a = kv::newRect(nullptr, 50, 50, 40, 40);
  auto b = kv::newRect(nullptr, 200, 200, 40, 40);
  listen(b, "b");
  a->onTouch([&](const kv::TouchEvent& e) {
    got.push_back(std::string("a:") + kv::phaseName(e.phase));
    if (e.phase == Phase::Began) rt.setFocus(a.get(), e.id);
    return true;
  });
  rt.touch(Phase::Began, 50, 50);
  // The same default id begins again while a still holds its focus. The runtime has to send a the
  // cancel and release it first; otherwise both later phases would go to a.
  rt.touch(Phase::Began, 200, 200);  // the release of the first touch never came
  rt.touch(Phase::Ended, 200, 200);
  EXPECT_EQ(got, (std::vector<std::string>{"a:began", "a:cancelled", "b:began", "b:ended"}))
      << "a stale focus must not swallow the new touch";
}

// The touch's own end changes the scene: the next scene's object on that spot was not there
// when the finger came down, so the tap is not its.
TEST_F(InputTest, ATapReachesOnlyWhatWasThereWhenTheTouchBegan) {
  // A scene whose content comes from a function, so that each test scene is just a lambda that
  // fills the group.
  struct Built : kv::Scene {
    std::function<void(kv::Group&)> build;
    kv::GroupPtr create() override {
      auto g = kv::newGroup();
      build(*g);
      return g;
    }
  };
  auto under = kv::newRect(nullptr, 160, 240, 100, 100);
  // The scenes' groups must lie above this rectangle, so that it gets a tap only when nothing in
  // them takes it.
  under->toBack();
  listenTap(under, "under");
  rt.scenes().registerScene("a", [this] {
    auto s = std::make_unique<Built>();
    s->build = [this](kv::Group& g) {
      auto r = kv::newRect(&g, 160, 240, 100, 100);
      r->onTouch([this](const kv::TouchEvent& e) {
        // The scene changes while the release is still being dispatched, so b's rectangle may be
        // on that spot before the tap looks for its target.
        if (e.phase == Phase::Ended) rt.scenes().gotoScene("b");
        return true;
      });
    };
    return s;
  });
  rt.scenes().registerScene("b", [this] {
    auto s = std::make_unique<Built>();
    s->build = [this](kv::Group& g) { listenTap(kv::newRect(&g, 160, 240, 100, 100), "b"); };
    return s;
  });
  rt.scenes().gotoScene("a");
  rt.advance(100);
  rt.tap(160, 240);
  EXPECT_EQ(rt.scenes().currentName(), "b");
  // The rectangle of scene a has no tap listener and that of b came after the touch began, so the
  // tap falls through to the rectangle beneath.
  EXPECT_EQ(got, (std::vector<std::string>{"under:tap"}));
  got.clear();
  rt.advance(100);
  rt.tap(160, 240);
  EXPECT_EQ(got, (std::vector<std::string>{"b:tap"})) << "the next touch taps it";
}

TEST_F(InputTest, ATouchThatEndsNearItsStartIsAlsoATap) {
  auto r = kv::newRect(nullptr, 160, 240, 200, 200);
  listenTap(r, "r");
  struct Case {
    double dx, dy;
    bool tap;
  };
  // The limit is 10 units on each axis, inclusive: 10, -10 is 14.1 units from the start and still
  // a tap, while 10.5 on one axis is not.
  const Case cases[] = {
      {0, 0, true}, {10, -10, true}, {-10, 10, true}, {10.5, 0, false}, {0, -11, false}};
  for (const auto& c : cases) {
    got.clear();
    rt.touch(Phase::Began, 160, 240);
    rt.touch(Phase::Moved, 160 + 40, 240);  // wandering off and back does not matter
    rt.touch(Phase::Ended, 160 + c.dx, 240 + c.dy);
    EXPECT_EQ(got.size(), c.tap ? 1u : 0u) << c.dx << "," << c.dy;
  }
  got.clear();
  rt.touch(Phase::Began, 160, 240);
  rt.touch(Phase::Cancelled, 160, 240);
  EXPECT_TRUE(got.empty()) << "a cancelled touch is no tap";

  // Tap listeners are found like touch listeners: topmost first, unhandled ones pass on.
  auto over = kv::newRect(nullptr, 160, 240, 20, 20);
  // This one logs the tap but declines it, so r beneath has to get it as well.
  listenTap(over, "over", false);
  got.clear();
  rt.tap(160, 240);
  EXPECT_EQ(got, (std::vector<std::string>{"over:tap", "r:tap"}));
}

TEST_F(InputTest, AnOpenAlertKeepsTouchesFromTheStage) {
  // The rectangle fills the whole content area, so only the alert can be what keeps the tap from
  // it.
  auto r = kv::newRect(nullptr, 160, 240, 320, 480);
  listen(r, "r");
  listenTap(r, "r");
  rt.alerts().show("Peringatan", "?", {"Ya", "Tidak"});
  rt.tap(160, 240);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(rt.touchTarget(160, 240), nullptr);
  // Buttons are numbered from 1, so this presses "Tidak" and closes the alert.
  rt.alerts().click(2);
  rt.tap(160, 240);
  // The tap is delivered after the end of the touch, not in place of it.
  EXPECT_EQ(got, (std::vector<std::string>{"r:began", "r:ended", "r:tap"}));
}

// As a phone cancels the touches of the views a dialog comes up over.
TEST_F(InputTest, AnAlertOrAFullScreenAdThatComesUpDuringATouchCancelsIt) {
  auto r = kv::newRect(nullptr, 160, 240, 320, 480);
  r->onTouch([&](const kv::TouchEvent& e) {
    got.push_back(std::string("r:") + kv::phaseName(e.phase));
    // Taking the focus is the harder case: a focus that outlived the cancel would go on drawing
    // moves to r.
    if (e.phase == Phase::Began) rt.setFocus(r.get(), e.id);
    return true;
  });
  listenTap(r, "r");
  rt.ads().init("key", {});
  rt.advance(600);
  struct Case {
    const char* what;
    std::function<void()> open, close;
  };
  const Case cases[] = {
      {"alert", [&] { rt.alerts().show("Peringatan", "?", {"Ya"}); },
       [&] { rt.alerts().click(1); }},
      {"interstitial", [&] { rt.ads().show("interstitial"); }, [&] { rt.ads().close(); }},
  };
  for (const auto& c : cases) {
    got.clear();
    rt.touch(Phase::Began, 160, 240);
    // The dialog or ad comes up with the finger still down, and the rest of the touch is played
    // out beneath it.
    c.open();
    rt.touch(Phase::Moved, 165, 240);
    rt.touch(Phase::Moved, 160, 240);
    rt.touch(Phase::Ended, 160, 240);
    c.close();
    // One cancel and nothing more: neither the moves, nor the end, nor a tap, although the finger
    // lifts exactly where it began.
    EXPECT_EQ(got, (std::vector<std::string>{"r:began", "r:cancelled"})) << c.what;
    EXPECT_EQ(rt.focus(0), nullptr) << c.what;
    got.clear();
    // The same touch id has to work as usual once the dialog or ad is gone.
    rt.tap(160, 240);
    EXPECT_EQ(got, (std::vector<std::string>{"r:began", "r:ended", "r:tap"})) << c.what;
  }
}

// As the window has always done with clicks: a button is pressed by a touch that begins and
// ends on it, on the alert that was on top when it began.
TEST_F(InputTest, AnAlertButtonIsPressedByATouchThatBeginsAndEndsOnIt) {
  auto r = kv::newRect(nullptr, 160, 240, 320, 480);
  listen(r, "r");
  std::vector<int> pressed;
  // The newest alert is the last in open(), so the layout returned is that of the one just shown.
  auto show = [&] {
    rt.alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"},
                     [&](const kv::AlertEvent& e) {
                       // The listener also hears of cancels, such as the one cancelTop() causes
                       // below, and those are no press.
                       if (e.action == kv::AlertEvent::Action::Clicked) pressed.push_back(e.index);
                     });
    return kv::layoutAlert(rt.alerts().open().back(), rt.metrics());
  };
  kv::AlertLayout L = show();
  // These refer into L, which stays valid for the second alert too: it has the same text and
  // buttons and so the same layout.
  const kv::Box &ya = L.buttons[0], &tidak = L.buttons[1];
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
  };
  const Case none[] = {
      {"off the buttons", L.card.centerX(), L.titleTop + 2, L.card.centerX(), L.titleTop + 2},
      {"from the card onto a button", L.card.centerX(), L.titleTop + 2, ya.centerX(), ya.centerY()},
      {"from one button to the other", ya.centerX(), ya.centerY(), tidak.centerX(),
       tidak.centerY()},
      {"outside the card", 2, 2, 2, 2},
  };
  for (const Case& c : none) {
    rt.touch(Phase::Began, c.x1, c.y1);
    rt.touch(Phase::Moved, c.x2, c.y2);
    rt.touch(Phase::Ended, c.x2, c.y2);
    EXPECT_TRUE(pressed.empty()) << c.what;
  }
  // A touch that began on this alert does not press the one that took its place.
  rt.touch(Phase::Began, tidak.centerX(), tidak.centerY());
  // The first alert goes and an identical one takes its place with the finger still down. The
  // release lies on the same button by position but belongs to a touch from the earlier alert.
  rt.alerts().cancelTop();
  show();
  rt.touch(Phase::Ended, tidak.centerX(), tidak.centerY());
  EXPECT_TRUE(pressed.empty());

  // The finger may slide as long as it stays on the button; here it moves 40 across and 5 down.
  rt.touch(Phase::Began, tidak.centerX() - 20, tidak.centerY());
  rt.touch(Phase::Ended, tidak.centerX() + 20, tidak.centerY() + 5);
  EXPECT_EQ(pressed, std::vector<int>{2});
  EXPECT_FALSE(rt.alerts().any());
  EXPECT_TRUE(got.empty()) << "nothing reached the stage";
}

TEST_F(InputTest, TheBannerTakesTouchesInsideItAndAStageTouchStaysWithTheStage) {
  // Far larger than the screen, so r lies beneath the banner wherever that is placed.
  auto r = kv::newRect(nullptr, 160, 240, 2000, 2000);
  listen(r, "r");
  rt.ads().init("key", {});
  rt.advance(600);
  rt.ads().show("banner");
  // The box below has no meaning unless the banner is up, so the test stops here if it is not.
  ASSERT_TRUE(rt.ads().bannerShown());
  auto box = rt.ads().bannerBox();
  double bx = box.x + box.w / 2, by = box.y + box.h / 2;

  rt.tap(bx, by);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(rt.touchTarget(bx, by), nullptr);

  rt.touch(Phase::Began, 160, 240);
  // Where a touch goes is settled when it begins. Nobody took the focus here, so it is the start
  // on the stage alone that keeps the banner from taking the rest.
  rt.touch(Phase::Moved, bx, by);
  rt.touch(Phase::Ended, bx, by);  // a drag that ends over the banner still ends
  EXPECT_EQ(got, (std::vector<std::string>{"r:began", "r:moved", "r:ended"}));
}

struct KeyTest : InputTest {
  std::vector<std::string> keys;
  // Listeners are asked in the order they were added, and the first to answer true ends the round.
  void addListener(const std::string& name, bool handles) {
    rt.addKeyListener([this, name, handles](const kv::KeyEvent& e) {
      keys.push_back(name + (e.phase == kv::KeyEvent::Phase::Down ? ":down" : ":up"));
      return handles;
    });
  }
};

TEST_F(KeyTest, ListenersInOrderUntilOneHandlesAndAnUnhandledBackUpQuits) {
  addListener("first", false);
  addListener("second", true);
  addListener("third", true);
  rt.key("back", kv::KeyEvent::Phase::Down);
  rt.key("back", kv::KeyEvent::Phase::Up);
  // "third" never appears: "second" handles both phases, and that also keeps the release from
  // quitting the app.
  EXPECT_EQ(keys, (std::vector<std::string>{"first:down", "second:down", "first:up", "second:up"}));
  EXPECT_FALSE(rt.quitRequested());
}

TEST_F(KeyTest, UnhandledBackKey) {
  addListener("only", false);
  rt.key("back", kv::KeyEvent::Phase::Down);
  EXPECT_FALSE(rt.quitRequested()) << "the press alone does nothing";
  rt.key("back", kv::KeyEvent::Phase::Up);
  // Quitting is only a request that the runtime records, so the test can go on and read it.
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(KeyTest, BackKeyWithAnAlertOpenCancelsTheTopmostAlertOnly) {
  // This listener would handle the back key, so its empty log shows that the alert came before it.
  addListener("app", true);
  std::vector<std::string> events;
  auto record = [&](const std::string& who) {
    // who is a parameter that ends with this call and is therefore copied, while the event log
    // outlives the listeners and is shared by reference.
    return [&events, who](const kv::AlertEvent& e) {
      events.push_back(who +
                       (e.action == kv::AlertEvent::Action::Cancelled ? ":cancel" : ":click"));
    };
  };
  rt.alerts().show("", "lower", {"OK"}, record("lower"));
  rt.alerts().show("", "upper", {"OK"}, record("upper"));
  rt.key("back", kv::KeyEvent::Phase::Down);
  EXPECT_EQ(rt.alerts().open().size(), 2u) << "the press is swallowed";
  rt.key("back", kv::KeyEvent::Phase::Up);
  // The size has to be checked first, as back() on an empty list is undefined.
  ASSERT_EQ(rt.alerts().open().size(), 1u);
  EXPECT_EQ(rt.alerts().open().back().text, "lower");
  EXPECT_EQ(events, (std::vector<std::string>{"upper:cancel"}));
  EXPECT_TRUE(keys.empty()) << "the app's handler never saw the key";
  EXPECT_FALSE(rt.quitRequested());
}

TEST(Console, PrintGoesToTheSinkOneLineEach) {
  kv::Runtime rt;
  std::vector<std::string> lines;
  rt.setConsoleSink([&](const std::string& l) { lines.push_back(l); });
  kv::print("120:00");
  // An empty text is still a line of its own and must not be dropped.
  kv::print("");
  // print() takes no runtime, so it reaches this sink through the current one.
  EXPECT_EQ(lines, (std::vector<std::string>{"120:00", ""}));
}

TEST(RuntimeLife, TheNewestLiveRuntimeIsCurrent) {
  kv::Runtime outer;
  {
    kv::Runtime inner;
    // Making a runtime puts it in front of the one before, and its end gives the place back. The
    // free functions follow that, so what they act on depends on which runtimes are alive.
    EXPECT_EQ(&kv::rt(), &inner);
  }
  EXPECT_EQ(&kv::rt(), &outer);
  auto g = kv::newGroup();
  EXPECT_EQ(g->parent(), outer.stagePtr().get()) << "a null parent means the current stage";
}

}  // namespace
