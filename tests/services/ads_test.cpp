// The local test-ad backend and the second ad SDK.
#include "platform/ads/ads.h"

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace {

struct AdsTest : ::testing::Test {
  // Members are built in this order, and ads is a reference into rt, so rt has to come first.
  kv::Runtime rt;
  kv::Ads& ads = rt.ads();
  std::vector<kv::AdEvent> events;

  AdsTest() {
    // The callback captures this and writes to events. The runtime is a member of the same
    // fixture, so time moves only when a test advances it.
    ads.init("0123456789abcdef0123456789abcdef0123456789abcdef",
             [this](const kv::AdEvent& e) { events.push_back(e); });
  }
  void ready() {
    // Start-up takes 500 ms of the runtime's clock. Its event is then dropped, so tests that call
    // this see just their own.
    rt.advance(500);
    events.clear();
  }
  // Flattens events to phase:type for comparison in order. Start-up has no type, which gives
  // "init:".
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.phase + ":" + e.type);
    return out;
  }
  using Phases = std::vector<std::string>;
};

TEST_F(AdsTest, InitIsReportedAfterHalfASecondAndEarlierRequestsShowNothing) {
  ads.show("banner");
  ads.show("interstitial");
  rt.advance(400);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ads.initialised());
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_FALSE(ads.onScreen());
  // Brings the total to exactly 500, so the limit itself counts as reached.
  rt.advance(100);
  EXPECT_EQ(phases(), (Phases{"init:"}));
  EXPECT_TRUE(ads.initialised());
  EXPECT_FALSE(ads.bannerShown()) << "a request made too early is not replayed";
  EXPECT_EQ(ads.count("show_banner"), 1);
  EXPECT_EQ(ads.count("show_interstitial"), 1);
}

TEST_F(AdsTest, EveryRequestIsCountedUnderItsName) {
  ready();
  ads.show("banner");
  ads.show("banner");
  ads.load("interstitial");
  ads.load("rewardedVideo");
  ads.show("rewardedVideo");
  ads.show("interstitial");  // busy: still counted
  ads.hide("banner");
  // Count names differ from request names: rewardedVideo is counted under rewarded. Comparing the
  // whole map also catches a count under an unexpected name.
  std::map<std::string, int> want{{"show_banner", 2},       {"load_interstitial", 1},
                                  {"load_rewarded", 1},     {"show_rewarded", 1},
                                  {"show_interstitial", 1}, {"hide_banner", 1}};
  EXPECT_EQ(ads.counts(), want);
  EXPECT_EQ(ads.count("show_nothing"), 0);
  EXPECT_FALSE(ads.bannerShown());
}

TEST_F(AdsTest, InterstitialStaysUntilClosedAndABusyShowAddsNothing) {
  ready();
  ads.show("interstitial");
  EXPECT_EQ(ads.onScreen(), "interstitial");
  EXPECT_DOUBLE_EQ(ads.onScreenSinceMs(), rt.nowMs());
  // A minute passes without an event: an interstitial has no timer and waits for close().
  rt.advance(60000);
  // Refused because an ad is already up. It is counted, but sends no event, as the list at the end
  // shows.
  ads.show("rewardedVideo");
  ads.show("interstitial");
  EXPECT_EQ(ads.onScreen(), "interstitial");
  EXPECT_EQ(ads.count("show_rewarded"), 1);
  ads.close();
  ads.close();  // none on screen: nothing
  EXPECT_FALSE(ads.onScreen());
  EXPECT_EQ(phases(), (Phases{"displayed:interstitial", "closed:interstitial"}));
}

TEST_F(AdsTest, RewardedVideoEndsAfterFiveSecondsAndWaitsToBeClosed) {
  ready();
  ads.show("rewardedVideo");
  rt.advance(4900);
  EXPECT_EQ(phases(), (Phases{"displayed:rewardedVideo"}));
  // 4900 + 100 is exactly 5000, the moment playback ends. The ad then stays up until it is closed.
  rt.advance(100);
  EXPECT_EQ(phases(), (Phases{"displayed:rewardedVideo", "playbackEnded:rewardedVideo"}));
  rt.advance(10000);
  EXPECT_EQ(ads.onScreen(), "rewardedVideo");
  ads.close();
  EXPECT_EQ(phases(), (Phases{"displayed:rewardedVideo", "playbackEnded:rewardedVideo",
                              "closed:rewardedVideo"}));
}

TEST_F(AdsTest, RewardedVideoClosedEarlyNeverReportsItsEnd) {
  ready();
  ads.show("rewardedVideo");
  rt.advance(2000);
  ads.close();
  // Runs well past the five-second mark, so an end still pending from the closed video would show
  // up here.
  rt.advance(10000);
  EXPECT_EQ(phases(), (Phases{"displayed:rewardedVideo", "closed:rewardedVideo"}));

  // complete() plays it to its end at once, once.
  events.clear();
  ads.show("rewardedVideo");
  ads.complete();
  ads.complete();
  // The video's normal end would fall in this stretch. Having been reported by complete(), it must
  // not be reported again.
  rt.advance(10000);
  EXPECT_EQ(phases(), (Phases{"displayed:rewardedVideo", "playbackEnded:rewardedVideo"}));
  ads.close();
  ads.show("interstitial");
  ads.complete();  // not a video: nothing
  // The last event is still the interstitial's own, so complete() added nothing after it.
  EXPECT_EQ(events.back().phase, "displayed");
}

TEST_F(AdsTest, FailedRequestReportsAnErrorAndShowsNothing) {
  ready();
  for (const char* type : {"interstitial", "rewardedVideo", "banner"}) {
    events.clear();
    // Arms one failure, which the next show or load uses up. That is why it is set again for each
    // type.
    ads.failNextRequest();
    ads.show(type);
    ASSERT_EQ(events.size(), 1u) << type;
    EXPECT_EQ(events[0].phase, "failed");
    EXPECT_EQ(events[0].type, type);
    EXPECT_TRUE(events[0].isError);
    EXPECT_FALSE(events[0].response.empty());
    EXPECT_FALSE(ads.onScreen());
    EXPECT_FALSE(ads.bannerShown());
  }
  ads.failNextRequest();
  // A load uses up the failure as well, so the show after it succeeds.
  ads.load("interstitial");
  EXPECT_EQ(events.back().phase, "failed");
  ads.show("interstitial");  // only the next one fails
  EXPECT_EQ(ads.onScreen(), "interstitial");
}

TEST(AdsLayoutTest, BannerAtTheBottomAndCloseButtonTakeTheirTouches) {
  kv::RuntimeOptions o;
  o.pixelWidth = 320;
  o.pixelHeight = 600;  // 320 by 600 content units: the screen starts at y -60
  kv::Runtime rt(o);
  // Centred on 240 and 600 high, the pad fills the screen from -60 to 540, both margins included.
  auto pad = kv::newRect(nullptr, 160, 240, 320, 600);
  pad->onTouch([](const kv::TouchEvent&) { return true; });
  kv::Ads& ads = rt.ads();
  ads.init("key", {});
  rt.advance(500);
  EXPECT_EQ(rt.touchTarget(160, 500), pad.get());
  ads.show("banner");
  kv::Ads::Rect b = ads.bannerBox();
  EXPECT_DOUBLE_EQ(b.x, 0);
  EXPECT_DOUBLE_EQ(b.w, 320);
  EXPECT_DOUBLE_EQ(b.h, 50);
  // The banner sits at the bottom of the screen, not of the content: y 490..540. Hence 520 belongs
  // to it and 480 still to the pad.
  EXPECT_DOUBLE_EQ(b.y + b.h, 540);
  EXPECT_EQ(rt.touchTarget(160, 520), nullptr) << "the banner takes it";
  EXPECT_EQ(rt.touchTarget(160, 480), pad.get());

  ads.show("interstitial");
  EXPECT_EQ(rt.touchTarget(160, 240), nullptr) << "a full-screen ad covers everything";
  kv::Ads::Rect c = ads.closeButtonBox();
  // The button is in the screen's top right corner, and its top is at -60 because the margin
  // counts as screen.
  EXPECT_DOUBLE_EQ(c.x + c.w, 320);
  EXPECT_DOUBLE_EQ(c.y, -60);
  rt.tap(160, 240);
  EXPECT_EQ(ads.onScreen(), "interstitial");
  // Cleared so that the flag checked below can come only from the tap that closes the ad.
  rt.clearDirty();
  rt.tap(c.x + 20, c.y + 20);
  EXPECT_FALSE(ads.onScreen());
  EXPECT_TRUE(rt.dirty());
  // Closing the full-screen ad leaves the banner up.
  EXPECT_TRUE(ads.bannerShown());
}

TEST(SecondAdsTest, AbsentDoesNothingAndPresentCounts) {
  // Both objects get the same calls. The flag alone decides whether they are counted, and the
  // absent one keeps an empty map.
  kv::SecondAds absent(false), present(true);
  for (kv::SecondAds* s : {&absent, &present}) {
    s->load("interstitial");
    s->show("interstitial");
    s->show("interstitial");
  }
  EXPECT_TRUE(absent.counts().empty());
  EXPECT_EQ(present.counts(),
            (std::map<std::string, int>{{"load_interstitial", 1}, {"show_interstitial", 2}}));
}

}  // namespace
