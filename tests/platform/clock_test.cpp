// The frame clock: delayed calls, transitions, easing and the screen metrics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace {

// Each test drives its own runtime by hand: step() runs one frame, and advance(ms) moves the clock
// on and runs the frames that fall in between. Frame n stands at n * 100 / 3 ms, so 100 ms is
// frame 3 and one second is 30 frames. Nothing here waits for real time, which is why exact frame
// numbers can be expected.
struct ClockTest : ::testing::Test {
  kv::Runtime rt;
  std::vector<std::string> log;

  // Logs "name@frame" when the call fires.
  std::function<void()> mark(const std::string& name) {
    // The name is captured by value because the call fires after mark() has returned. The frame
    // number is read at firing time, not at arming time.
    return [this, name] { log.push_back(name + "@" + std::to_string(rt.frameCount())); };
  }
};

TEST_F(ClockTest, DelayedCallsFireOnTheFirstFrameAtOrAfterTheirDueTimeTiesInArmingOrder) {
  rt.step();  // frame 0 has run; arming now is a between-frames moment
  // The clock still stands at 0 after frame 0, so this is due at 100 ms, which is exactly frame 3.
  rt.delay(100, mark("a"));
  rt.delay(50, mark("b"));   // due half-way to frame 2: fires on frame 2
  rt.delay(100, mark("c"));  // same due time as a, armed later
  rt.delay(0, mark("z"));    // the very next frame
  // Frames 1 to 5 run, two more than needed, so a call that fired twice or late would show in the
  // log.
  for (int i = 0; i < 5; ++i) rt.step();
  // frameCount() inside a call is the index of the frame that runs it.
  EXPECT_EQ(log, (std::vector<std::string>{"z@1", "b@2", "a@3", "c@3"}));
}

TEST_F(ClockTest, ADelayTooLongForTheClockNeverComesDue) {
  int fired = 0;
  // The delays go up to the largest finite double. All three calls share one counter, so a single
  // one firing is enough to fail.
  for (double ms : {1e17, 1e300, std::numeric_limits<double>::max()})
    rt.delay(ms, [&] { ++fired; });
  rt.advance(1000);
  EXPECT_EQ(fired, 0) << "a delay past the tick range must not wrap round to now";
}

TEST_F(ClockTest, HundredMillisecondsIsExactlyThreeFrames) {
  int fired = 0;
  rt.delay(100, [&] { ++fired; });
  // Armed before frame 0, the call needs four steps, for the frames at 0, 33.3, 66.7 and 100 ms.
  rt.step();
  rt.step();
  rt.step();
  EXPECT_EQ(fired, 0) << "frames 0, 1, 2 are before the due time";
  rt.step();
  EXPECT_EQ(fired, 1);
  // The frame period must not be rounded to whole milliseconds: three frames of 33 ms make 99, and
  // the call would slip to the frame after.
  EXPECT_DOUBLE_EQ(rt.nowMs(), 100);
}

TEST_F(ClockTest, ACallArmedInsideAFrameNeverRunsOnThatFrame) {
  // Even a zero delay waits for the next frame. Without that rule a call that arms itself again
  // with 0 would keep one frame running for ever.
  rt.delay(0, [this] {
    log.push_back("outer@" + std::to_string(rt.frameCount()));
    rt.delay(0, mark("inner"));
  });
  rt.advance(200);
  EXPECT_EQ(log, (std::vector<std::string>{"outer@0", "inner@1"}));
}

TEST_F(ClockTest, AdvanceRunsTheFramesUpToTheTargetAndStopsTheClockThere) {
  rt.advance(50);
  EXPECT_EQ(rt.frameCount(), 2);  // frames at 0 and 33.3 ms
  // The clock stops at the target and not at the last frame run, so later delays count from 50 ms
  // and not from 33.3.
  EXPECT_DOUBLE_EQ(rt.nowMs(), 50);
  int fired = 0;
  rt.delay(0, [&] { ++fired; });  // due now, between frames: the frame at 66.7 ms runs it
  // This brings the clock to 60 ms, short of the frame at 66.7; the next 10 ms pass it.
  rt.advance(10);
  EXPECT_EQ(fired, 0);
  rt.advance(10);
  EXPECT_EQ(fired, 1);
}

TEST_F(ClockTest, RepeatingCallsKeepTheirRhythmWithoutDrift) {
  // 250 ms is 7.5 frames: due at 7.5, 15, 22.5, 30 frames, each fired on the frame after.
  std::vector<int64_t> frames;
  // The last argument is how many times the call fires. 2000 ms is 60 frames, so a fifth firing,
  // due at frame 37.5, would be seen.
  rt.delay(
      250, [&] { frames.push_back(rt.frameCount()); }, 4);
  rt.advance(2000);
  // Each due time is counted from the one before it, not from the frame that ran it. Counting from
  // the frame run would give 8, 16, 24, 32.
  EXPECT_EQ(frames, (std::vector<int64_t>{8, 15, 23, 30}));
}

TEST_F(ClockTest, CancelAcceptsNoHandleAndFinishedOnes) {
  // A default handle names no call, so code may cancel a timer it never armed.
  kv::TimerHandle none;
  rt.cancel(none);
  EXPECT_FALSE(rt.pending(none));

  int fired = 0;
  auto once = rt.delay(100, [&] { ++fired; });
  EXPECT_TRUE(rt.pending(once));
  rt.advance(200);
  EXPECT_FALSE(rt.pending(once));
  rt.cancel(once);  // already done
  EXPECT_EQ(fired, 1);

  auto cancelled = rt.delay(100, [&] { ++fired; });
  rt.cancel(cancelled);
  rt.cancel(cancelled);
  rt.advance(200);
  EXPECT_EQ(fired, 1);
}

TEST_F(ClockTest, RepeatingCallCancelledFromInsideItselfNeverFiresAgain) {
  int fired = 0;
  // The lambda holds the handle by reference, so it has to be declared first. It is filled in by
  // the time the call runs, because delay() does not run a call at once.
  kv::TimerHandle h;
  h = rt.delay(
      100,
      [&] {
        // With a count of 0 the call repeats without end, and 2000 ms would give about 20 firings.
        // Cancelling from inside has to stop the next round too.
        if (++fired == 2) rt.cancel(h);
      },
      0);
  rt.advance(2000);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(rt.pending(h));
}

TEST_F(ClockTest, CancelOfAnotherCallDueOnTheSameFrame) {
  kv::TimerHandle second;
  int fired = 0;
  // Ties run in arming order, so this one runs first and the other must be dropped although it is
  // already due on the same frame.
  rt.delay(100, [&] { rt.cancel(second); });
  second = rt.delay(100, [&] { ++fired; });
  rt.advance(200);
  EXPECT_EQ(fired, 0);
}

// --- transitions

TEST_F(ClockTest, TransitionRunsLinearlyAndCompletesAfterItsFinalValue) {
  auto r = kv::newRect(nullptr, 0, 0, 10, 10);
  // x never takes the value -1 here, so it shows whether onComplete ran at all.
  double xAtComplete = -1;
  kv::TransitionOptions o;
  o.time = 100;  // three frames
  // Reading x inside the callback proves that the final value is set before onComplete is called.
  o.onComplete = [&] { xAtComplete = r->x(); };
  // Two properties in one call make one transition, hence the count of 1 below.
  rt.to(r, {{kv::Prop::X, 90}, {kv::Prop::Alpha, 0}}, o);
  EXPECT_EQ(rt.runningTransitions(), 1u);
  rt.step();  // frame 0: p = 0
  rt.step();  // frame 1: p = 1/3
  EXPECT_NEAR(r->x(), 30, 1e-9);
  EXPECT_NEAR(r->alpha(), 2.0 / 3, 1e-9);
  rt.step();
  rt.step();  // frame 3: done
  EXPECT_DOUBLE_EQ(r->x(), 90);
  EXPECT_DOUBLE_EQ(r->alpha(), 0);
  EXPECT_DOUBLE_EQ(xAtComplete, 90);
  EXPECT_EQ(rt.runningTransitions(), 0u);
}

TEST_F(ClockTest, DelayedTransitionReadsItsStartValueWhenItStarts) {
  auto r = kv::newRect(nullptr, 0, 0, 10, 10);
  r->setAlpha(0);
  kv::TransitionOptions o;
  o.time = 100;
  o.delay = 100;
  rt.to(r, {{kv::Prop::Alpha, 1}}, o);
  // The frames at 0 and 33.3 ms run, both before the start at 100 ms.
  rt.advance(50);
  EXPECT_DOUBLE_EQ(r->alpha(), 0) << "nothing moves during the delay";
  r->setAlpha(0.4);  // changed before the start: the fade starts from here
  rt.advance(50);    // the start frame
  EXPECT_DOUBLE_EQ(r->alpha(), 0.4);
  // One frame after the start a third of the way is done: 0.4 + (1 - 0.4) / 3 = 0.6.
  rt.advance(100 / 3.0);
  EXPECT_NEAR(r->alpha(), 0.6, 1e-9);
  rt.advance(100);
  EXPECT_DOUBLE_EQ(r->alpha(), 1);
}

TEST_F(ClockTest, TwoTransitionsOnOnePropertyApplyInCreationOrder) {
  auto r = kv::newRect(nullptr, 0, 0, 10, 10);
  kv::TransitionOptions slow, fast;
  slow.time = 1000;
  fast.time = 500;
  rt.to(r, {{kv::Prop::X, 100}}, slow);
  rt.to(r, {{kv::Prop::X, -100}}, fast);
  // At 300 ms the slow one stands at 30 and the fast one at -100 * 300 / 500 = -60. Both write x
  // on each frame, so the one written last is what shows.
  rt.advance(300);
  EXPECT_NEAR(r->x(), -60, 1e-9) << "the later one wins while both run";
  // At 800 ms the fast one is over and the slow one is at 80% of its way from 0 to 100. Its start
  // value was read once and is not taken again from where the fast one left x.
  rt.advance(500);
  EXPECT_NEAR(r->x(), 80, 1e-9) << "then the earlier one goes on from its own start";
  rt.advance(500);
  EXPECT_DOUBLE_EQ(r->x(), 100);
}

TEST_F(ClockTest, CancelledTransitionStopsWhereItIsWithoutCompleting) {
  auto r = kv::newRect(nullptr, 0, 0, 10, 10);
  bool completed = false;
  kv::TransitionOptions o;
  o.time = 1000;
  o.onComplete = [&] { completed = true; };
  auto h = rt.to(r, {{kv::Prop::Y, 300}}, o);
  rt.advance(500);
  rt.cancel(h);
  rt.cancel(kv::TransitionHandle{});
  // Long enough to pass the planned end at 1000 ms, so a transition that was still alive would
  // have moved y and completed.
  rt.advance(1000);
  EXPECT_NEAR(r->y(), 150, 1e-9);
  EXPECT_FALSE(completed);
}

TEST(Easing, EndpointsAreExactAndExponentialCurvesHaveTheirShape) {
  using E = kv::Easing;
  for (E e :
       {E::Linear, E::InQuad, E::OutQuad, E::InOutQuad, E::InExpo, E::OutExpo, E::InOutExpo}) {
    // The ends are compared exactly because the plain exponential formula misses them: 2^(10 * (0
    // - 1)) is about 0.001, not 0, and the object would jump at the start.
    EXPECT_EQ(kv::ease(e, 0), 0.0) << static_cast<int>(e);
    EXPECT_EQ(kv::ease(e, 1), 1.0) << static_cast<int>(e);
  }
  // 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125; OutExpo is the same curve turned round, 1 - 0.03125.
  EXPECT_DOUBLE_EQ(kv::ease(E::InExpo, 0.5), std::pow(2.0, -5));
  EXPECT_DOUBLE_EQ(kv::ease(E::OutExpo, 0.5), 1 - std::pow(2.0, -5));
  EXPECT_DOUBLE_EQ(kv::ease(E::InOutExpo, 0.5), 0.5);
  EXPECT_LT(kv::ease(E::InExpo, 0.1), 0.01);
}

// --- metrics

TEST(Metrics, LetterboxFromThePixelSize) {
  // The first four are pixels: the screen size and its top and bottom insets. The expected values
  // after the scale are in content units.
  struct Case {
    int w, h, top, bottom;
    double scale, actualW, actualH, originX, originY, safeY, safeH;
  };
  // The 320 by 480 content is scaled by the smaller of w / 320 and h / 480 and centred. For 360 by
  // 780 that is 1.125, so the screen is 693.3 units tall and starts at (480 - 693.3) / 2 = -106.7.
  // Insets of 90 and 45 pixels become 80 and 40 units, which moves the safe top by 80 and takes
  // 120 off its height.
  const Case cases[] = {
      {320, 480, 0, 0, 1, 320, 480, 0, 0, 0, 480},
      {360, 780, 0, 0, 1.125, 320, 780 / 1.125, 0, (480 - 780 / 1.125) / 2, (480 - 780 / 1.125) / 2,
       780 / 1.125},
      {360, 780, 90, 45, 1.125, 320, 780 / 1.125, 0, (480 - 780 / 1.125) / 2,
       (480 - 780 / 1.125) / 2 + 80, 780 / 1.125 - 120},
      {960, 960, 0, 0, 2, 480, 480, -80, 0, 0, 480},  // wider than 2:3: margins at the sides
      // Odd screens: one pixel, a strip, insets beyond the screen or below zero (clamped).
      {1, 1, 0, 0, 1 / 480.0, 480, 480, -80, 0, 0, 480},
      {10000, 100, 0, 0, 100 / 480.0, 10000 / (100 / 480.0), 480, (320 - 10000 / (100 / 480.0)) / 2,
       0, 0, 480},
      {360, 780, 500, 500, 1.125, 320, 780 / 1.125, 0, (480 - 780 / 1.125) / 2,
       (480 - 780 / 1.125) / 2 + 500 / 1.125, 0},
      {360, 780, 2000, 0, 1.125, 320, 780 / 1.125, 0, (480 - 780 / 1.125) / 2,
       (480 - 780 / 1.125) / 2 + 780 / 1.125, 0},
      {360, 780, -5, -5, 1.125, 320, 780 / 1.125, 0, (480 - 780 / 1.125) / 2,
       (480 - 780 / 1.125) / 2, 780 / 1.125},
  };
  for (const auto& c : cases) {
    auto m = kv::Metrics::compute(c.w, c.h, c.top, c.bottom);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_DOUBLE_EQ(m.scale, c.scale);
    EXPECT_DOUBLE_EQ(m.actualContentWidth, c.actualW);
    EXPECT_DOUBLE_EQ(m.actualContentHeight, c.actualH);
    EXPECT_DOUBLE_EQ(m.screenOriginX, c.originX);
    EXPECT_DOUBLE_EQ(m.screenOriginY, c.originY);
    EXPECT_DOUBLE_EQ(m.safeScreenOriginY, c.safeY);
    // Insets that together exceed the screen leave a height of 0, not a negative one: 500 + 500
    // pixels on a screen of 780.
    EXPECT_DOUBLE_EQ(m.safeActualContentHeight, c.safeH);
    double cx, cy, px, py;
    m.pixelToContent(0, 0, cx, cy);
    EXPECT_DOUBLE_EQ(cx, m.screenOriginX);
    EXPECT_DOUBLE_EQ(cy, m.screenOriginY);
    // The middle of the content lands on the middle of the screen whatever the margins, which ties
    // the scale and the origin together.
    m.contentToPixel(160, 240, px, py);
    EXPECT_DOUBLE_EQ(px, c.w / 2.0);
    EXPECT_DOUBLE_EQ(py, c.h / 2.0);
  }
}

}  // namespace
