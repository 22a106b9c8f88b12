// The image button: pressed look, release rules, and buttons that take no touches.
#include <gtest/gtest.h>

#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/widgets.h"

namespace {

using Phase = kv::TouchEvent::Phase;

struct ButtonTest : ::testing::Test {
  kv::Runtime rt;
  int released = 0;
  std::shared_ptr<kv::Button> button;

  ButtonTest() {
    rt.setConsoleSink([](const std::string&) {});  // the test images do not exist
    button = makeButton(160, 240);
  }
  std::shared_ptr<kv::Button> makeButton(double x, double y, int* counter = nullptr) {
    kv::ButtonSpec s;
    s.defaultFile = "image/button/a.png";
    s.overFile = "image/button/a1.png";
    s.width = 50;
    s.height = 50;
    s.overWidth = 56;  // larger than the idle image: its rim must not count as inside
    s.overHeight = 56;
    s.x = x;
    s.y = y;
    int* c = counter ? counter : &released;
    s.onRelease = [c] { ++*c; };
    return kv::newButton(nullptr, s);
  }
};

TEST_F(ButtonTest, PressShowsPressedImageAndReleaseInsideRunsAction) {
  rt.touch(Phase::Began, 160, 240);
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(button->overImage()->visible());
  EXPECT_FALSE(button->idleImage()->visible());
  EXPECT_EQ(rt.focus(0), button.get());
  EXPECT_EQ(released, 0) << "the action waits for the release";

  rt.touch(Phase::Ended, 170, 250);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(button->pressed());
  EXPECT_TRUE(button->idleImage()->visible());
  EXPECT_FALSE(button->overImage()->visible());
  EXPECT_EQ(rt.focus(0), nullptr);
}

TEST_F(ButtonTest, PressedLookFollowsTheFingerAndReleaseOutsideDoesNothing) {
  rt.touch(Phase::Began, 160, 240);
  // 27 units right of the centre lies on the larger pressed image but outside the idle one.
  rt.touch(Phase::Moved, 187, 240);
  EXPECT_FALSE(button->pressed());
  rt.touch(Phase::Moved, 180, 240);
  EXPECT_TRUE(button->pressed()) << "coming back inside presses again";
  rt.touch(Phase::Moved, 187, 240);
  rt.touch(Phase::Ended, 187, 240);
  EXPECT_EQ(released, 0);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(rt.focus(0), nullptr);

  // Far away: the touch still belongs to the button, which stays idle and does nothing.
  rt.touch(Phase::Began, 160, 240);
  rt.touch(Phase::Moved, 20, 20);
  rt.touch(Phase::Ended, 20, 20);
  EXPECT_EQ(released, 0);
}

TEST_F(ButtonTest, CancelledTouchRestoresWithoutAction) {
  rt.touch(Phase::Began, 160, 240);
  rt.touch(Phase::Cancelled, 160, 240);
  EXPECT_EQ(released, 0);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(rt.focus(0), nullptr);

  // An alert that comes up under the finger cancels the press: the button is idle again
  // when the alert goes, and the release under the alert did nothing.
  rt.touch(Phase::Began, 160, 240);
  rt.alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"});
  rt.touch(Phase::Ended, 160, 240);
  rt.alerts().click(2);
  EXPECT_EQ(released, 0);
  EXPECT_FALSE(button->pressed());
  EXPECT_TRUE(button->idleImage()->visible());
}

TEST_F(ButtonTest, ReleaseActionMayRemoveTheButton) {
  kv::ButtonSpec s = button->spec();
  s.onRelease = [this] {
    ++released;
    kv::remove(button);
    button.reset();  // the last reference goes while the button's handler runs
  };
  kv::remove(button);
  button = kv::newButton(nullptr, s);
  rt.tap(160, 240);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(button, nullptr);
  EXPECT_EQ(rt.focus(0), nullptr);
}

// Two buttons on one spot, only one shown: only the shown one answers, whichever lies on top.
TEST_F(ButtonTest, OfTwoStackedButtonsOnlyTheShownOneAnswers) {
  kv::remove(button);
  struct Case {
    double bottomAlpha, topAlpha;
    int bottomWant, topWant;
  };
  for (Case c : {Case{1, 0, 1, 0}, Case{0, 1, 0, 1}, Case{0, 0, 0, 0}}) {
    int bottomHits = 0, topHits = 0;
    auto bottom = makeButton(100, 100, &bottomHits);
    auto top = makeButton(100, 100, &topHits);
    bottom->setAlpha(c.bottomAlpha);
    top->setAlpha(c.topAlpha);
    rt.tap(100, 100);
    EXPECT_EQ(bottomHits, c.bottomWant) << c.bottomAlpha << "/" << c.topAlpha;
    EXPECT_EQ(topHits, c.topWant) << c.bottomAlpha << "/" << c.topAlpha;
    EXPECT_FALSE(top->pressed());
    kv::remove(bottom);
    kv::remove(top);
  }
}

TEST_F(ButtonTest, ButtonInsideAGroupAtAlphaZeroTakesNothing) {
  auto layer = kv::newGroup();
  layer->insert(button);
  layer->setAlpha(0);
  rt.tap(160, 240);
  EXPECT_EQ(released, 0);
  layer->setAlpha(1);
  rt.tap(160, 240);
  EXPECT_EQ(released, 1);
}

}  // namespace
