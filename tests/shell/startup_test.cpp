/*
 * Checks what the app does around its first scene: the lines it prints, the system bars it picks,
 * the values it resets, and its answers to the back key and to advertising events. Some tests
 * drive the app through the runtime's virtual clock and input, others call its handlers directly
 * to see one result in isolation. The values behind kelvora::app() are shared by every App in the
 * process, so they carry over between tests until a new start resets them.
 */
#include <gtest/gtest.h>

#include "shell/config.h"
#include "shell_fixture.h"

namespace {

using shelltest::App;
using shelltest::Options;
using Lines = std::vector<std::string>;

// The count is clamped, so a console that is too short gives a shorter list and a failed
// comparison instead of a read past the end.
std::vector<std::string> firstLines(const App& a, size_t n) {
  return {a.console.begin(), a.console.begin() + static_cast<long>(std::min(n, a.console.size()))};
}

TEST(StartUp, DateLines) {
  struct Case {
    kv::LocalDate date;
    Lines want;
  };
  // Dates become year * 10000 + month * 100 + day, so 5 March 2023 prints 20230305. The second
  // line is the fixed threshold, and a date equal to it already counts as "aktif". The last row
  // shows that the year dominates: 1231 is above 1130, yet 20211231 is below 20221130.
  const Case cases[] = {
      {{2022, 11, 30}, {"20221130", "20221130", "aktif"}},
      {{2022, 11, 29}, {"20221129", "20221130", "tidak"}},
      {{2023, 3, 5}, {"20230305", "20221130", "aktif"}},
      {{2021, 12, 31}, {"20211231", "20221130", "tidak"}},
  };
  for (const auto& c : cases) {
    Options o;
    o.date = c.date;
    App a(o);
    EXPECT_EQ(firstLines(a, 3), c.want);
    // Nothing else depends on the date.
    a.advance(3000);
    EXPECT_EQ(a.scene(), "menuawal");
  }
}

TEST(StartUp, ImmersiveModeByPlatformVersion) {
  struct Case {
    std::string platform, version;
    std::optional<std::string> want;
  };
  // The first three characters are compared as a number: "4.4.2" gives 4.4 and is sticky, "4.3.1"
  // gives 4.3 and is low_profile. "10" must be sticky too, though as text it would sort before
  // "4.4".
  const Case cases[] = {
      {"Android", "4.4.2", "sticky"},
      {"Android", "4.3", "low_profile"},
      {"Android", "5.1.1", "sticky"},
      {"Android", "10", "sticky"},
      {"Android", "4.4.4", "sticky"},
      {"Android", "4.3.1", "low_profile"},
      {"Android", "12", "sticky"},
      {"Android", "2.3.6", "low_profile"},
      {"Linux", "", std::nullopt},
      {"iPhone OS", "4.4", std::nullopt},
      // Not a number in its first three characters: the bars are left alone.
      {"Android", "", std::nullopt},
      {"Android", "Q", std::nullopt},
      {"Android", "4.x", std::nullopt},
      {"Android", "-10", std::nullopt},
  };
  for (const auto& c : cases) {
    Options o;
    o.platform = c.platform;
    o.version = c.version;
    App a(o);
    EXPECT_EQ(a.r().system().immersive(), c.want) << c.platform << " " << c.version;
  }
}

TEST(StartUp, PreparesThePlatformAndResetsTheValues) {
  {
    // This App ends with the block, but the values set here outlive it; only the second start can
    // clear them.
    App first;
    kelvora::app().reward = 1;
    kelvora::app().paket = 2;
    kelvora::app().judul = "x";
    kelvora::app().jwb = {"A"};
  }
  App a;
  auto& v = kelvora::app();
  EXPECT_EQ(v.reward, 0);
  EXPECT_EQ(v.paket, 0);
  EXPECT_EQ(v.judul, "");
  EXPECT_TRUE(v.jwb.empty());
  EXPECT_EQ(v.set, 20221130);
  ASSERT_TRUE(v.fabout);
  ASSERT_TRUE(v.appo);
  EXPECT_EQ(v.color.hex("ffdb82"), (std::array<double, 3>{1, 0.85, 0.5}));
  EXPECT_EQ(a.r().system().statusBar(), "default");
  EXPECT_EQ(a.scene(), "splash");

  // The app root group holds the scene manager's group and nothing else.
  auto root = kelvora::appRoot();
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->onStage());
  ASSERT_EQ(root->numChildren(), 1u);
  EXPECT_EQ(root->child(0), a.r().scenes().root());
  a.advance(3000);
  EXPECT_EQ(root->numChildren(), 1u);

  // An about button's action has no effect.
  auto before = a.console.size();
  v.fabout();
  EXPECT_EQ(a.console.size(), before);
  EXPECT_FALSE(a.r().alerts().any());
}

// The back key: only its release, an alert each time, "Tidak" leaves everything as it was.
TEST(StartUp, BackKeyAsksBeforeQuitting) {
  App a;
  auto& rt = a.r();
  using P = kv::KeyEvent::Phase;
  // Called directly to see the return value: true is expected only for the release of "back".
  EXPECT_FALSE(kelvora::onKey(rt, {"back", P::Down}));
  EXPECT_FALSE(kelvora::onKey(rt, {"volumeUp", P::Up}));
  EXPECT_FALSE(kelvora::onKey(rt, {"menu", P::Down}));
  EXPECT_FALSE(rt.alerts().any());

  // During the splash: "Tidak" keeps its timer.
  a.advance(1000);
  rt.key("back", P::Down);
  EXPECT_FALSE(rt.alerts().any());
  rt.key("back", P::Up);
  ASSERT_EQ(rt.alerts().open().size(), 1u);
  const auto& alert = rt.alerts().open().back();
  EXPECT_EQ(alert.title, "Peringatan");
  EXPECT_EQ(alert.text, "Keluar dari aplikasi?");
  EXPECT_EQ(alert.buttons, (Lines{"Ya", "Tidak"}));
  // Button numbers start at 1, so 2 is "Tidak" and 1 is "Ya".
  EXPECT_TRUE(rt.alerts().click(2));
  EXPECT_FALSE(rt.alerts().any());
  EXPECT_FALSE(rt.quitRequested());
  // 1000 + 2000 = 3000 ms since the start: the time spent before the alert still counts towards
  // the menu.
  a.advance(2000);
  EXPECT_EQ(a.scene(), "menuawal");

  // In the menu, again and again: the handler keeps no state.
  EXPECT_TRUE(kelvora::onKey(rt, {"back", P::Up}));
  EXPECT_TRUE(rt.alerts().click(2));
  rt.key("back", P::Up);
  ASSERT_EQ(rt.alerts().open().size(), 1u);
  EXPECT_TRUE(rt.alerts().cancelTop());
  EXPECT_FALSE(rt.quitRequested());

  // In a running test as well.
  if (rt.scenes().registered("teknis")) {
    a.advance(1300);
    ASSERT_TRUE(rt.scenes().gotoScene("teknis"));
    a.advance(100);
    rt.key("back", P::Up);
    ASSERT_EQ(rt.alerts().open().size(), 1u);
    EXPECT_EQ(rt.alerts().open().back().title, "Peringatan");
    EXPECT_TRUE(rt.alerts().click(2));
    EXPECT_EQ(a.scene(), "teknis");
    EXPECT_FALSE(rt.quitRequested());
  }
  // "Ya" comes last because it sets the quit request, which the earlier steps need to find unset.
  rt.key("back", P::Up);
  EXPECT_TRUE(rt.alerts().click(1));
  EXPECT_TRUE(rt.quitRequested());
}

TEST(StartUp, AdvertisingInitShowsTheBannerAndPreloads) {
  App a;
  auto& ads = a.r().ads();
  // Nothing is requested while the app is being constructed; the banner and the preload follow
  // once time has moved.
  EXPECT_EQ(ads.count("show_banner"), 0);
  a.advance(600);
  EXPECT_TRUE(ads.initialised());
  EXPECT_TRUE(ads.bannerShown());
  EXPECT_EQ(ads.count("show_banner"), 1);
  EXPECT_EQ(ads.count("load_interstitial"), 1);
  EXPECT_EQ(a.console.size(), 3u);  // the date lines and "aktif" only
}

TEST(StartUp, RewardedVideoSetsTheRewardOnlyAtItsEnd) {
  App a;
  auto& ads = a.r().ads();
  a.advance(600);

  ads.show("rewardedVideo");
  // Closed 2000 ms in, before the end, so no reward is given. The later run of 5000 ms does reach
  // the end, and the reward is already there before close().
  a.advance(2000);
  ads.close();
  EXPECT_EQ(kelvora::app().reward, 0);

  ads.show("interstitial");
  ads.close();
  EXPECT_EQ(kelvora::app().reward, 0);

  // Played to its end with no scene waiting for it.
  ads.show("rewardedVideo");
  a.advance(5000);
  EXPECT_EQ(kelvora::app().reward, 1);
  ads.close();
  EXPECT_EQ(kelvora::app().reward, 1);

  // Only a rewarded video's end counts.
  kelvora::app().reward = 0;
  kelvora::onAdEvent(a.r(), {"playbackEnded", "interstitial", false, ""});
  EXPECT_EQ(kelvora::app().reward, 0);
}

TEST(StartUp, AdFailurePrintsThreeLinesAndNothingElse) {
  App a;
  a.advance(3100);
  auto& ads = a.r().ads();
  int banners = ads.count("show_banner");

  a.mark();
  kelvora::onAdEvent(a.r(), {"failed", "banner", true, "No fill"});
  kelvora::onAdEvent(a.r(), {"failed", "interstitial", false, ""});
  // Type, error flag and message each take a line, and an empty message still prints an empty one,
  // so two events give six lines.
  EXPECT_EQ(a.since(), (Lines{"banner", "true", "No fill", "interstitial", "false", ""}));

  a.mark();
  ads.failNextRequest();
  ads.show("interstitial");
  auto lines = a.since();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "interstitial");
  EXPECT_EQ(lines[1], "true");
  EXPECT_FALSE(ads.onScreen());
  EXPECT_FALSE(a.r().alerts().any());
  // An unchanged count shows that the failure does not lead to another banner request.
  EXPECT_EQ(ads.count("show_banner"), banners);
  EXPECT_EQ(a.scene(), "menuawal");
}

TEST(StartUp, AdvertisingKeyMustBe48LowercaseHexDigits) {
  using kelvora::settings::validAdKey;
  const std::string good(48, 'a');
  EXPECT_TRUE(validAdKey(good));
  EXPECT_TRUE(validAdKey("0123456789abcdef0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(validAdKey(""));
  // 47 and 49 digits bracket the required length; the two strings further down have 48 characters
  // and fail only for their capitals or for the "g".
  EXPECT_FALSE(validAdKey(std::string(47, 'a')));
  EXPECT_FALSE(validAdKey(std::string(49, 'a')));
  EXPECT_FALSE(validAdKey("0123456789ABCDEF0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(validAdKey("0123456789abcdeg0123456789abcdef0123456789abcdef"));
  const std::string& key = kelvora::settings::adAppKey();
  // A build may have no key configured, so an empty one passes here although validAdKey rejects
  // it.
  EXPECT_TRUE(key.empty() || validAdKey(key));
}

}  // namespace
