// The ad schedules of the three tests, counted through the advertising layer's requests.
#include "harness.h"

namespace {

using kt::Harness;

using kt::enterAt;

// Times are in milliseconds, the unit that advance() takes.
constexpr double kS = 1000, kMin = 60 * 1000;

// Ends the running test by its button. The alert comes up only while a question is still open, so
// "Ya" (button 1) is clicked only then.
void finish(Harness& h) {
  h.closeAd();
  h.tapButton("image/next.png");
  if (h.rt->alerts().any()) h.rt->alerts().click(1);
}

// Leaves through the overlay: 600 ms let it fade in, 100 ms let the scene change. A failed ASSERT
// ends only this helper, and the calling test goes on.
void lanjut(Harness& h) {
  h.closeAd();
  h.rt->advance(600);
  h.tapButton("image/next2.png");
  h.rt->advance(100);
  ASSERT_EQ(h.scene(), "menuawal");
}

// The exit at 0:10 comes before the first timer at 0:12, so the single show is the exit's own.
TEST(AdSchedule, HomeAlertTenSecondsIn) {
  Harness h;
  auto c = enterAt(h, "teknis");
  c.at(10 * kS);
  h.tapButton("image/home.png");
  h.rt->alerts().click(1);
  EXPECT_EQ(h.ads("show_interstitial"), 1);
  EXPECT_EQ(h.ads("load_interstitial"), 0);
  c.at(11 * kS + 100);
  EXPECT_EQ(h.scene(), "menuawal");
  EXPECT_EQ(h.ads("load_interstitial"), 1);  // the reload runs in the next scene
  // Far beyond the 15:10 timer: leaving the scene has cancelled the rest of the schedule.
  c.at(30 * kMin);
  EXPECT_EQ(h.ads("show_interstitial"), 1);
  EXPECT_EQ(h.ads("load_interstitial"), 1);
}

TEST(AdSchedule, ManajerialFinishedAtThreeMinutes) {
  Harness h;
  auto c = enterAt(h, "manajerial");
  c.at(12 * kS);
  EXPECT_EQ(h.ads("show_interstitial"), 1);
  c.at(3 * kMin);
  finish(h);
  EXPECT_EQ(h.ads("show_interstitial"), 2);
  // The finish leaves the 4:00 timer alive; it is leaving the scene that stops the schedule.
  c.at(4 * kMin);  // on the result overlay
  EXPECT_EQ(h.ads("show_interstitial"), 3);
  lanjut(h);
  EXPECT_EQ(h.ads("show_interstitial"), 3);  // "Lanjut" shows none
  c.at(20 * kMin);
  EXPECT_EQ(h.ads("show_interstitial"), 3);  // 9:10 and 15:10 never fire
  EXPECT_EQ(h.ads("load_interstitial"), 3);
}

TEST(AdSchedule, SosioLeftAtTwelveMinutes) {
  Harness h;
  auto c = enterAt(h, "sosio");
  // Each due time is probed 100 ms before and at the moment itself: for i = 2, two shows at 7:29.9
  // and three at 7:30.
  const double due[] = {12 * kS, 4 * kMin, 7 * kMin + 30 * kS, 11 * kMin + 50 * kS};
  for (int i = 0; i < 4; ++i) {
    c.at(due[i] - 100);
    EXPECT_EQ(h.ads("show_interstitial"), i) << i;
    c.at(due[i]);
    EXPECT_EQ(h.ads("show_interstitial"), i + 1) << i;
  }
  c.at(12 * kMin);
  finish(h);
  EXPECT_EQ(h.ads("show_interstitial"), 5);
  lanjut(h);
  c.at(30 * kMin);
  EXPECT_EQ(h.ads("show_interstitial"), 5);  // 16:50 never comes
}

TEST(AdSchedule, TeknisRunToTheEndOfItsClock) {
  Harness h;
  auto c = enterAt(h, "teknis");
  c.at(15 * kMin + 10 * kS);
  EXPECT_EQ(h.ads("show_interstitial"), 4);
  // No ad is ever closed: the clock runs on under them.
  c.at(120 * kMin + 1 * kS - 100);
  EXPECT_EQ(h.ads("show_interstitial"), 4);
  EXPECT_TRUE(h.test().running());
  // The clock stands at 0:00 for one second, so the finish falls at 7,201,000 ms, not at
  // 7,200,000.
  c.at(120 * kMin + 1 * kS);
  EXPECT_FALSE(h.test().running());
  EXPECT_EQ(h.ads("show_interstitial"), 5);
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "0");
  EXPECT_EQ(h.readFile("tkdsalah1.data"), "0");
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "100");
  c.at(121 * kMin);
  EXPECT_EQ(h.ads("load_interstitial"), 5);
}

TEST(AdSchedule, ASecondEntryCountsFromItself) {
  Harness h;
  auto first = enterAt(h, "teknis");
  first.at(5 * kS);
  h.tapButton("image/home.png");
  h.rt->alerts().click(1);
  h.rt->advance(100);
  ASSERT_EQ(h.scene(), "menuawal");
  auto second = enterAt(h, "teknis");
  // At 12.5 s of the first visit the second is less than 7.5 s old, so its own 0:12 timer is not
  // due yet; the one show is the exit's.
  first.at(12 * kS + 500);
  EXPECT_EQ(h.ads("show_interstitial"), 1);  // the first visit's 0:12 never fires
  second.at(12 * kS);
  EXPECT_EQ(h.ads("show_interstitial"), 2);
}

// Two shows half a second apart each keep their own reload: shows at 239.5 s and 240 s load at
// 240.5 s and 241 s.
TEST(AdSchedule, ATimerDueJustAfterTheFinish) {
  Harness h;
  auto c = enterAt(h, "manajerial");
  c.at(239.5 * kS);
  finish(h);
  EXPECT_EQ(h.ads("show_interstitial"), 2);  // 0:12 and the finish
  EXPECT_EQ(h.ads("load_interstitial"), 1);
  c.at(240 * kS);
  EXPECT_EQ(h.ads("show_interstitial"), 3);
  c.at(240.5 * kS);
  EXPECT_EQ(h.ads("load_interstitial"), 2);  // one second after the finish's show
  c.at(240.9 * kS);
  EXPECT_EQ(h.ads("load_interstitial"), 2);
  c.at(241 * kS);
  EXPECT_EQ(h.ads("load_interstitial"), 3);  // one second after the 4:00 show
}

}  // namespace
