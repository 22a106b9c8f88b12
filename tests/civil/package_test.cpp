// The package test template: layout by its three classes, frame, question images, strip
// scrolling, ad schedules, the rewarded key unlock and the exits of the six try-out tests.
#include "civil.h"

namespace {

using ct::kMin;
using ct::kS;
using kt::enterAt;
using kt::Harness;

struct LayoutCase {
  const char* name;
  kt::Screen screen;
  double height;  // actual content height
  double viewTop, scheight, answerRow, stripY, bottomY;
};

// 640 x 1201 gives 600.5 at scale 2.
const LayoutCase kLayouts[] = {
    {"h480", {320, 480}, 480, 83, 270, 372, 422, 477},
    {"h600", {320, 600}, 600, -60 + 13 + 70, 270, -60 + 372, -60 + 422, -60 + 477},
    {"h600_5", {640, 1201}, 600.5, -60.25 + 13 + 90, 300, 336, 406, 481},
    {"h700", {320, 700}, 700, -110 + 13 + 80, 340, 340, 410, 485},
    // A safe-area inset moves the answer row; the view hangs on the screen top.
    {"h580_inset", {320, 580, 20}, 580, -50 + 13 + 70, 270, -30 + 372, -30 + 422, -30 + 477},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class PackageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PackageLayout, PlacesFollowTheThreeClasses) {
  const LayoutCase& c = GetParam();
  Harness h(c.screen);
  ASSERT_NEAR(h.m().actualContentHeight, c.height, 1e-9);
  h.enter("tpa1");
  const double safeTop = h.m().safeScreenOriginY;

  auto* view = h.questionView();
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR(view->frameBox().y, c.viewTop, 1e-6);
  EXPECT_NEAR(view->frameBox().h, c.scheight, 1e-6);
  auto q = h.images("image/tpa/tpa1/");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->path(), "image/tpa/tpa1/1.png");
  EXPECT_NEAR(q[0]->contentBounds().y, view->frameBox().y, 1e-6);  // at the view's top

  EXPECT_NEAR(h.button("image/button/a.png")->y(), c.answerRow, 1e-6);
  EXPECT_NEAR(h.strip()->frameBox().centerY(), c.stripY, 1e-6);
  EXPECT_NEAR(h.button("image/next.png")->y(), c.bottomY, 1e-6);
  EXPECT_NEAR(h.button("image/home.png")->y(), c.bottomY, 1e-6);

  // Title and clock stay in the taller live classes' places in every class.
  auto* title = h.text("TRYOUT 1 - TPA");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font(), "paragon.ttf");
  EXPECT_EQ(title->fontSize(), 21);
  EXPECT_NEAR(title->y(), safeTop + 48, 1e-6);
  auto* clock = h.text("40:00");
  ASSERT_NE(clock, nullptr);
  EXPECT_NEAR(clock->x(), 0.84 * h.m().actualContentWidth, 1e-6);
  EXPECT_NEAR(clock->y(), safeTop + 15, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Classes, PackageLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackageFrame, ImagesStayCentredAndThereIsNoExplanation) {
  Harness h({360, 780});
  h.enter("skd2");
  EXPECT_EQ(h.images("image/skd/s2/1.png").size(), 1u);  // package 2's own images
  EXPECT_EQ(h.button("image/pembahasan.png"), nullptr);  // no explanation viewer
  h.answer("A");
  auto q = h.images("image/skd/s2/");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->path(), "image/skd/s2/2.png");
  EXPECT_NEAR(q[0]->contentBounds().centerX(), 160, 1e-6);  // not 3 to the right
}

TEST(PackageFrame, BarsFitTheContentWidthOnAWideScreen) {
  Harness h({960, 480});  // 960 by 480 in content units: the live template keeps 720
  h.enter("tbi1");
  for (const char* bar : {"image/topbar.png", "image/botbar.png"}) {
    auto v = h.images(bar);
    ASSERT_EQ(v.size(), 1u) << bar;
    EXPECT_NEAR(v[0]->contentBounds().w, 320, 1e-6) << bar;
  }
}

TEST(PackageStrip, ScrollsUpToQuestion106AndNoFurther) {
  Harness h;
  h.enter("skd1");
  auto& t = h.test();
  t.soal1(106);
  h.answer("C");
  EXPECT_NEAR(h.strip()->scrollX(), -8400, 1e-9);
  for (int n : {109, 110}) {
    h.strip()->scrollTo(0, std::nullopt);
    t.soal1(n);
    h.answer("C");
    EXPECT_NEAR(h.strip()->scrollX(), 0, 1e-9) << n;
  }
  // 43 is the last step of a 45-question test.
  Harness p;
  p.enter("tpa1");
  p.test().soal1(43);
  p.answer("A");
  EXPECT_NEAR(p.strip()->scrollX(), -240 * 14, 1e-9);
}

// --- ad schedules

struct AdRow {
  const char* scene;
  bool entryAds;  // rewarded preload at entry, interstitial at 1 s
  const char* menu;
};
const AdRow kRows[] = {{"skd1", true, "paket1"},  {"tpa1", false, "paket1"},
                       {"tbi1", false, "paket1"}, {"skd2", false, "paket2"},
                       {"tpa2", false, "paket2"}, {"tbi2", false, "paket2"}};

void PrintTo(const AdRow& r, std::ostream* os) { *os << r.scene; }

class PackageTest : public ::testing::TestWithParam<AdRow> {};

TEST_P(PackageTest, AdScheduleAndNoInterstitialAtTheFinish) {
  const AdRow& r = GetParam();
  Harness h({360, 780});
  ct::wireAds(h);
  const int loads = h.ads("load_interstitial");
  auto c = enterAt(h, r.scene);
  EXPECT_EQ(h.ads("load_rewarded"), r.entryAds ? 1 : 0);
  c.at(900);
  EXPECT_EQ(h.ads("show_interstitial"), 0);
  c.at(1000);
  EXPECT_EQ(h.ads("show_interstitial"), r.entryAds ? 1 : 0);
  h.closeAd();
  const int base = h.ads("show_interstitial");
  const double due[] = {520 * kS, 1050 * kS, 1610 * kS};
  for (int i = 0; i < 3; ++i) {
    c.at(due[i] - 100);
    EXPECT_EQ(h.ads("show_interstitial"), base + i) << i;
    c.at(due[i]);
    EXPECT_EQ(h.ads("show_interstitial"), base + i + 1) << i;
    h.closeAd();
  }
  // The TBI clock runs out at 20:01, before the third; the others are finished by hand here.
  if (h.test().running()) ct::finishWith(h, {});
  EXPECT_FALSE(h.test().running());
  EXPECT_EQ(h.ads("show_interstitial"), base + 3);
  EXPECT_EQ(h.ads("load_interstitial"), loads);  // the ad action loads none
  EXPECT_EQ(h.ads("show_rewarded"), 0);
}

TEST_P(PackageTest, HomeAlertShowsOneAndLeavingCancelsTheRest) {
  const AdRow& r = GetParam();
  Harness h({360, 780});
  ct::wireAds(h);
  auto c = enterAt(h, r.scene);
  c.at(2 * kS);
  h.closeAd();
  const int before = h.ads("show_interstitial");
  h.tapButton("image/home.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  EXPECT_EQ(h.rt->alerts().open()[0].text, "Keluar dari Soal?");
  h.rt->alerts().click(1);
  EXPECT_EQ(h.ads("show_interstitial"), before + 1);
  h.closeAd();
  h.rt->advance(100);
  EXPECT_EQ(h.scene(), "menuawal");
  c.at(30 * kMin);
  EXPECT_EQ(h.ads("show_interstitial"), before + 1);
}

TEST_P(PackageTest, ExitsLeadToThePackageMenu) {
  const AdRow& r = GetParam();
  {
    Harness h({360, 780});
    h.enter(r.scene);
    ct::finishWith(h, {});
    h.tapButton("image/next2.png");  // "Lanjut", before the key is revealed
    h.rt->advance(100);
    EXPECT_EQ(h.scene(), r.menu);
  }
  {
    Harness h({360, 780});
    ct::wireAds(h);
    h.enter(r.scene);
    h.closeAd();
    ct::finishWith(h, {});
    h.tapButton("image/resume.png");
    h.rt->alerts().click(1);
    h.rt->ads().complete();
    h.rt->advance(500);
    h.closeAd();
    h.rt->advance(300);
    h.tapButton("image/next.png");  // the continue button
    h.rt->advance(100);
    EXPECT_EQ(h.scene(), r.menu);
  }
}

INSTANTIATE_TEST_SUITE_P(Six, PackageTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.scene); });

// --- the rewarded key unlock

double overlayAlpha(Harness& h) {
  auto v = h.onStage<kv::Text>([](kv::Text& t) { return t.text() == "Kunci Jawab"; });
  return v.size() == 1 ? v[0]->effectiveAlpha() : -1;
}

struct Unlock : ::testing::Test {
  Harness h{{360, 780}};
  void SetUp() override {
    ct::wireAds(h);
    h.enter("tpa2");
    ct::finishWith(h, {});
    ASSERT_NEAR(overlayAlpha(h), 1, 1e-9);
  }
  void askForTheKey() {
    h.tapButton("image/resume.png");
    ASSERT_EQ(h.rt->alerts().open().size(), 1u);
    const auto& a = h.rt->alerts().open()[0];
    EXPECT_EQ(a.title, "Mohon maaf");
    EXPECT_EQ(a.text, "Untuk menampilkan kunci jawaban soal, lihat video berikut sampai selesai..");
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"Ya", "Tidak"}));
  }
  bool continueShown() { return h.button("image/next.png") != nullptr; }
};

TEST_F(Unlock, AVideoPlayedToItsEndRevealsTheKeyAndUsesTheReward) {
  askForTheKey();
  h.rt->alerts().click(1);
  EXPECT_EQ(h.ads("show_rewarded"), 1);
  h.rt->advance(4900);  // the video is still playing: checks every 500 ms find nothing yet
  EXPECT_NEAR(overlayAlpha(h), 1, 1e-9);
  EXPECT_FALSE(continueShown());
  h.rt->advance(600);  // it has ended (5 s); the next check reveals
  EXPECT_EQ(kelvora::app().reward, 0);
  EXPECT_TRUE(continueShown());
  h.rt->advance(200);
  EXPECT_NEAR(overlayAlpha(h), 0, 1e-9);
  EXPECT_NE(h.rt->ads().onScreen(), std::nullopt);  // the video waits to be closed
}

TEST_F(Unlock, AVideoClosedEarlyRevealsNothingAndTheKeyButtonAsksAgain) {
  askForTheKey();
  h.rt->alerts().click(1);
  h.rt->advance(2000);
  h.closeAd();
  h.rt->advance(10 * kS);
  EXPECT_EQ(kelvora::app().reward, 0);
  EXPECT_NEAR(overlayAlpha(h), 1, 1e-9);
  EXPECT_FALSE(continueShown());
  askForTheKey();
  h.rt->alerts().click(1);
  EXPECT_EQ(h.ads("show_rewarded"), 2);
  h.rt->ads().complete();
  h.rt->advance(500);
  EXPECT_TRUE(continueShown());
}

// A video played to its end earlier, with no scene waiting for it (the test was left before
// the next check), must not unlock the key for a video closed before its end.
TEST_F(Unlock, AnEarlierVideosRewardDoesNotUnlockTheKey) {
  kelvora::app().reward = 1;
  askForTheKey();
  h.rt->alerts().click(1);
  h.closeAd();
  h.rt->advance(1000);
  EXPECT_NEAR(overlayAlpha(h), 1, 1e-9);
  EXPECT_FALSE(continueShown());
}

TEST_F(Unlock, NoAnswerOrAFailedVideoChangesNothing) {
  askForTheKey();
  h.rt->alerts().click(2);  // "Tidak"
  askForTheKey();
  h.rt->alerts().cancelTop();
  EXPECT_EQ(h.ads("show_rewarded"), 0);
  h.rt->ads().failNextRequest();
  askForTheKey();
  h.rt->alerts().click(1);
  h.rt->advance(3000);
  EXPECT_NEAR(overlayAlpha(h), 1, 1e-9);
  EXPECT_FALSE(continueShown());
  EXPECT_EQ(h.scene(), "tpa2");
}

TEST_F(Unlock, TheRevealUncoversTheKeyLettersAndMarks) {
  askForTheKey();
  h.rt->alerts().click(1);
  h.rt->ads().complete();
  h.rt->advance(700);
  h.closeAd();
  EXPECT_EQ(h.images("image/salah.png").size(), 45u);  // all blank
  auto key = h.find<kv::Text>([](kv::Text& t) { return t.fill() == kv::Color{0, 0.4, 0, 1}; });
  ASSERT_EQ(key.size(), 45u);
  EXPECT_EQ(key[0]->text(), h.key("tpa2")[0]);
  EXPECT_TRUE(h.strip()->effectivelyVisible());
}

}  // namespace
