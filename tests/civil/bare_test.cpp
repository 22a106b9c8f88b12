// The bare scenes: no advertisement at all, no bars, two height classes from the safe top, the
// pixel-size alert of "skd1 - Copy", and a key shown without a video.
#include "civil.h"

namespace {

using ct::kMin;
using kt::enterAt;
using kt::Harness;

// The second visit shows that the alert is not a one-time notice. Going through SKDex in between
// makes it a real re-entry and proves that SKDex raises none.
TEST(BareScenes, ThePixelSizeAlertComesOnEveryEntryOfTheCopyOnly) {
  Harness h({360, 780});
  for (int visit = 0; visit < 2; ++visit) {
    h.enter("skd1 - Copy");
    ASSERT_EQ(h.rt->alerts().open().size(), 1u) << visit;
    EXPECT_EQ(h.rt->alerts().open()[0].title, "Peringatan");
    EXPECT_EQ(h.rt->alerts().open()[0].text, "360 x 780");
    // With no buttons to click, the alert can only be dismissed by cancelling it, as done below.
    EXPECT_TRUE(h.rt->alerts().open()[0].buttons.empty());
    h.rt->advance(2000);
    EXPECT_NE(h.text("99:58"), nullptr);  // the clock runs under it
    h.rt->alerts().cancelTop();
    EXPECT_EQ(h.scene(), "skd1 - Copy");
    h.enter("SKDex");
    EXPECT_FALSE(h.rt->alerts().any());
  }
}

TEST(BareScenes, NoAdvertisementEver) {
  for (const char* scene : {"skd1 - Copy", "SKDex"}) {
    SCOPED_TRACE(scene);
    Harness h({360, 780});
    ct::wireAds(h);
    // Taken after wireAds, so whatever the set-up itself counted is in the baseline and a later
    // request would show as a difference.
    const auto before = h.rt->ads().counts();
    auto c = enterAt(h, scene);
    h.rt->alerts().cancelTop();
    // One second past the 100 minutes on the clock, counted from entry.
    c.at(100 * kMin + 1000);  // runs out by itself
    EXPECT_FALSE(h.test().running());
    h.rt->advance(600);
    // In the package tests this button raises the "Mohon maaf" alert that offers a video; here it
    // must raise none.
    h.tapButton("image/resume.png");
    EXPECT_FALSE(h.rt->alerts().any());
    h.enter(scene);  // and left through the home alert
    h.rt->alerts().cancelTop();
    h.tapButton("image/home.png");
    h.rt->alerts().click(1);
    // Long enough for an advertisement timer left over from the abandoned test to show itself.
    h.rt->advance(30 * kMin);
    EXPECT_EQ(h.scene(), "menuawal");
    EXPECT_EQ(h.rt->ads().counts(), before);
  }
}

TEST(BareScenes, TheKeyShowsAtOnceWithoutAVideo) {
  Harness h({360, 780});  // the bottom row stands below a 480-unit screen
  h.enter("SKDex");
  // Set beforehand so that the check near the end can tell that revealing the key leaves the flag
  // alone.
  kelvora::app().reward = 1;
  h.tapButton("image/next.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  EXPECT_EQ(h.rt->alerts().open()[0].text, "Masih ada soal belum terjawab, yakin?");
  h.rt->alerts().click(1);
  h.rt->advance(600);
  auto* label = h.text("Kunci");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->contentBounds().x, 92, 1e-6);  // its left edge
  EXPECT_EQ(ct::overlay(h).labels, (std::vector<std::string>{"TWK", "TIU", "TKP"}));
  // Nothing was answered, so all 65 questions that this score file covers count as blank.
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "65");
  h.tapButton("image/resume.png");
  EXPECT_FALSE(h.rt->alerts().any());
  EXPECT_NE(h.button("image/next.png"), nullptr);  // the continue button, at once
  // The continue button is there from the tap, but the overlay lasts longer: still found at 400
  // ms, gone at 500.
  h.rt->advance(400);
  EXPECT_NE(h.text("Kunci"), nullptr);
  h.rt->advance(100);
  EXPECT_EQ(h.text("Kunci"), nullptr);  // gone 500 ms later
  EXPECT_EQ(kelvora::app().reward, 1);
  h.tapButton("image/next.png");
  h.rt->advance(100);
  EXPECT_EQ(h.scene(), "paket1");
}

struct BareCase {
  const char* name;
  kt::Screen screen;
  double height;
  // Content coordinates centre a 480-high area on the screen, so y = 480 lies 480 + (height - 480)
  // / 2 below the screen top. With height 780 and inset 24 that is 480 + 150 - 24, written as 480
  // + 126. The 600 and 601 rows stand on either side of the class boundary.
  double scheight, viewCentre, answerRow, stripY, copyBottom, exBottom;  // from the safe top
};
// 640 x 1202 gives 601 at scale 2.
const BareCase kBare[] = {
    {"h600", {320, 600}, 600, 270, 205, 372, 430, 503, 503},
    {"h601", {640, 1202}, 601, 300, 228, 410, 470, 480 + 60.5, 0.69 * 601 + 60.5},
    {"h780_inset", {320, 780, 24}, 780, 300, 228, 410, 470, 480 + 126, 0.69 * 780 + 126},
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const BareCase& c, std::ostream* os) { *os << c.name; }

class BareLayout : public ::testing::TestWithParam<BareCase> {};

TEST_P(BareLayout, TwoClassesFromTheSafeTop) {
  const BareCase& c = GetParam();
  for (const char* scene : {"skd1 - Copy", "SKDex"}) {
    SCOPED_TRACE(scene);
    Harness h(c.screen);
    // Confirms that the screen really yields the height the row is about before its places are
    // compared.
    ASSERT_NEAR(h.m().actualContentHeight, c.height, 1e-9);
    h.enter(scene);
    h.rt->alerts().cancelTop();
    // Positions are in content coordinates, where the safe top changes with the screen;
    // subtracting it gives the distances the table holds.
    const double safeTop = h.m().safeScreenOriginY;
    auto* view = h.questionView();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->frameBox().h, c.scheight, 1e-6);
    EXPECT_NEAR(view->frameBox().centerY() - safeTop, c.viewCentre, 1e-6);
    EXPECT_NEAR(h.button("image/button/a.png")->y() - safeTop, c.answerRow, 1e-6);
    EXPECT_NEAR(h.strip()->frameBox().centerY() - safeTop, c.stripY, 1e-6);
    const bool copy = std::string(scene) != "SKDex";
    EXPECT_NEAR(h.button("image/home.png")->y() - safeTop, copy ? c.copyBottom : c.exBottom, 1e-6);
    // Found by its starting text, so this must run before any time is advanced.
    auto* clock = h.text("100:00");
    ASSERT_NE(clock, nullptr);
    EXPECT_NEAR(clock->y() - safeTop, 16, 1e-6);
    EXPECT_EQ(clock->fill(), (kv::Color{0, 0, 0.3, 1}));
  }
}

// The name becomes part of the test's name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Classes, BareLayout, ::testing::ValuesIn(kBare),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BareScenes, TheirFramesDiffer) {
  for (const char* scene : {"skd1 - Copy", "SKDex"}) {
    SCOPED_TRACE(scene);
    Harness h;
    h.enter(scene);
    EXPECT_TRUE(h.images("image/topbar.png").empty());
    EXPECT_TRUE(h.images("image/botbar.png").empty());
    auto bg = h.images("image/bgsoal.jpg");
    ASSERT_EQ(bg.size(), 1u);
    EXPECT_EQ(bg[0]->alpha(), 1);
    // The result overlay uses this font too, so the counts below hold only while the test is
    // unfinished.
    auto titles = h.find<kv::Text>([](kv::Text& t) { return t.font() == "paragon.ttf"; });
    // Wrapped in std::string because comparing two char pointers would compare addresses, not
    // text.
    if (std::string(scene) == "SKDex") {
      EXPECT_TRUE(titles.empty());
      EXPECT_EQ(h.strip()->spec().background, (kv::Color{0.2, 0.7, 0.7, 0.4}));
    } else {
      ASSERT_EQ(titles.size(), 1u);
      EXPECT_EQ(titles[0]->text(), "TRYOUT 1 - SKD");
      EXPECT_NEAR(titles[0]->y(), 56, 1e-9);
      EXPECT_EQ(titles[0]->fontSize(), 21);
      EXPECT_EQ(h.strip()->spec().background, kelvora::app().color.hexColor("f3d372"));
    }
  }
}

}  // namespace
