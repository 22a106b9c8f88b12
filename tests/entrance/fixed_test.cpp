// The fixed-layout tests: TPS and TKD (saintek1..4) and TKPA (tkpa1..4).
#include "exam/harness.h"

namespace {

using kt::Harness;

constexpr const char* kS4 = "image/saintek/s4/";

// Answers every question of the shown test from the key, the given ones with another letter.
void answerAll(Harness& h, const std::vector<std::string>& key, std::vector<int> wrongOnes = {}) {
  // Nothing here selects a question: the loop relies on question 1 being on screen at the start
  // and on each answer bringing up the next one.
  for (size_t i = 0; i < key.size(); ++i) {
    // The key is indexed from 0 and wrongOnes holds question numbers from 1, hence i + 1.
    const bool wrong = std::find(wrongOnes.begin(), wrongOnes.end(), int(i + 1)) != wrongOnes.end();
    // A "-" in the key stands where no letter is right. "A" is given there so that the question is
    // answered and not left blank.
    const std::string right = key[i] == "-" ? "A" : key[i];
    h.answer(wrong ? (right == "A" ? "B" : "A") : right);
  }
}

// Ends the shown test and waits 600 ms before results are read. Button 1 is clicked only if an
// alert is open, so the helper also works where the tap opens none.
void finish(Harness& h) {
  h.tapButton("image/next.png");
  if (!h.rt->alerts().open().empty()) h.rt->alerts().click(1);
  h.rt->advance(600);
}

std::vector<int> overlayColumns(Harness& h) {
  // The values under "Benar", "Kosong", "Salah", left to right.
  auto values = h.find<kv::Text>([](kv::Text& t) { return t.fontSize() == 21; });
  // The three numbers are told apart by position alone, so they are sorted by x before they are
  // read.
  std::sort(values.begin(), values.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  std::vector<int> out;
  // std::stoi throws on text that does not begin with a number, so no other text of size 21 may be
  // on screen.
  for (auto* v : values) out.push_back(std::stoi(v->text()));
  return out;
}

TEST(FixedLayout, Saintek4BestIsFiftyEightAndItsVoidEntriesShowADash) {
  Harness h;
  h.enter("saintek4");
  const auto& key = h.key("saintek4");
  // Indexes 45 and 59 are questions 46 and 60, the two without a right letter.
  ASSERT_EQ(key[45], "-");
  ASSERT_EQ(key[59], "-");
  answerAll(h, key);
  finish(h);
  auto score = h.find<kv::Text>([](kv::Text& t) { return t.fontSize() == 48; });
  ASSERT_EQ(score.size(), 1u);
  EXPECT_EQ(score[0]->text(), "58");
  // 58 right and 2 wrong make up the 60 questions. The void ones were answered, so they count as
  // wrong and not as blank.
  EXPECT_EQ(overlayColumns(h), (std::vector<int>{58, 0, 2}));
  EXPECT_EQ(h.readFile("tkdbenar4.data"), "58");
  EXPECT_EQ(h.readFile("tkdsalah4.data"), "2");
  EXPECT_EQ(h.readFile("tkdkosong4.data"), "0");
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "<missing>");
  EXPECT_EQ(h.cell(46)->fill(), (kv::Color{0.5, 0.5, 0.5, 1}));
  EXPECT_EQ(h.cell(1)->fill(), (kv::Color{0.1, 0.7, 0.9, 0.8}));  // a correct cell keeps its fill
  EXPECT_EQ(h.texts("-").size(), 2u);
  EXPECT_TRUE(h.images("image/benar.png").empty());
}

TEST(FixedLayout, StripScrollsToTheEndOfItsLastCell) {
  Harness h;
  h.enter("saintek2");
  // A cell takes 80 units and question n scrolls to -(n - 1) * 80: 4 gives -240 and 55 gives
  // -4320. Question 58 would give -4560, past the end, so from there on the offset stays at -4480.
  const std::pair<int, double> cases[] = {
      {4, -240}, {55, -4320}, {58, -4480}, {59, -4480}, {60, -4480}};
  for (const auto& [n, x] : cases) {
    h.test().soal1(n);
    h.answer("A");
    EXPECT_EQ(h.strip()->scrollX(), x) << n;
  }
}

TEST(FixedLayout, ACellOpensAtTouchDownAndTheStripStillScrolls) {
  Harness h;
  h.enter("saintek1");
  // The box is copied before the touch because the cell moves along when the strip scrolls.
  const kv::Box c = h.cell(3)->contentBounds();
  h.rt->touch(kv::TouchEvent::Phase::Began, c.centerX(), c.centerY());
  // The question is checked before any release, so opening it at the end of the touch would fail
  // here.
  EXPECT_EQ(h.shownQuestion("image/saintek/s1/"), 3);
  h.rt->touch(kv::TouchEvent::Phase::Moved, c.centerX() - 100, c.centerY());
  h.rt->touch(kv::TouchEvent::Phase::Ended, c.centerX() - 100, c.centerY());
  EXPECT_EQ(h.strip()->scrollX(), -100);
}

TEST(FixedLayout, FamilyCRunsWithoutASecondAdSdk) {
  Harness h;
  h.enter("saintek3");
  // 150 minutes are 9,000,000 ms, and 2 s more carry the run past the end. Nothing was answered,
  // so all 60 questions are written as blank.
  h.rt->advance(150 * 60 * 1000 + 2000);  // the clock runs out
  EXPECT_FALSE(h.test().running());
  EXPECT_EQ(h.readFile("tkdkosong3.data"), "60");
  EXPECT_EQ(h.ads("show_interstitial"), 0);
}

TEST(FixedLayout, FamilyCAdTimersOutliveTheScene) {
  Harness h({.secondAds = true});
  // The scene to leave to must be registered before the exit. A blank one is enough, since what
  // counts is what the timers do after the exam scene has gone.
  h.rt->scenes().registerScene("saintek", [] { return std::make_unique<kt::Blank>(); });
  h.enter("tkpa3");
  h.rt->advance(10000);
  h.tapButton("image/home.png");
  h.rt->alerts().click(1);  // an ad action, then leave to saintek
  h.rt->advance(100);
  EXPECT_EQ(h.scene(), "saintek");
  // The reference follows the running counters, so later checks read totals since the start: 1
  // show from the exit and 3 from the timers make 4.
  const auto& c = h.rt->secondAds().counts();
  EXPECT_EQ(c.at("show_interstitial"), 1);
  // Together with the 10 s before the exit this passes 1011 s, so the load that follows the show
  // at 1010 s is counted too.
  h.rt->advance(1010000);
  EXPECT_EQ(c.at("show_interstitial"), 4);  // 320, 690 and 1010 s after the entry
  EXPECT_EQ(c.at("load_interstitial"), 5);  // one at 1 s, one a second after each show
  EXPECT_EQ(h.ads("show_interstitial"), 0);
}

TEST(FixedLayout, FamilyExits) {
  struct Case {
    const char* test;
    const char* lanjut;
    const char* cont;
  } cases[] = {{"saintek1", "menupil", "paket1"},
               {"tkpa2", "menupil", "paket2"},
               {"saintek4", "saintek", "saintek"}};
  for (const auto& c : cases) {
    // With key false the results are left at once through next2.png. With key true the test is
    // reopened through resume.png and left with next.png, which may lead elsewhere: saintek1 goes
    // to menupil or to paket1.
    for (bool key : {false, true}) {
      // Leaving ends the exam scene, so each exit gets a harness of its own.
      Harness h;
      for (const char* s : {"menupil", "paket1", "paket2", "saintek"})
        h.rt->scenes().registerScene(s, [] { return std::make_unique<kt::Blank>(); });
      h.enter(c.test);
      finish(h);
      if (key) {
        h.tapButton("image/resume.png");
        h.rt->advance(600);
        h.tapButton("image/next.png");
      } else {
        h.tapButton("image/next2.png");
      }
      h.rt->step();
      EXPECT_EQ(h.scene(), key ? c.cont : c.lanjut) << c.test << (key ? " continue" : " Lanjut");
    }
  }
}

TEST(TkpaScoring, SectionFilesSplitAtFortySixAndZerosAreWritten) {
  Harness h;
  h.enter("tkpa1");
  const auto& key = h.key("tkpa1");
  // Question 45 right, question 46 wrong, the rest blank.
  h.test().soal1(45);
  // Index 44 is question 45, the last of the first section, and index 45 opens the second, so the
  // two answers sit on either side of the split.
  h.answer(key[44]);
  h.test().soal1(46);
  h.answer(key[45] == "A" ? "B" : "A");
  finish(h);
  const std::pair<const char*, const char*> files[] = {
      {"tkpabenar1.data", "1"},   {"tkpasalah1.data", "0"},   {"tkpakosong1.data", "44"},
      {"tkpa46benar1.data", "0"}, {"tkpa46salah1.data", "1"}, {"tkpa46kosong1.data", "44"}};
  for (const auto& [name, value] : files) EXPECT_EQ(h.readFile(name), value) << name;
  // The overlay adds both sections: 44 + 44 blanks are 88, and with 1 right and 1 wrong that makes
  // 90.
  EXPECT_EQ(overlayColumns(h), (std::vector<int>{1, 88, 1}));
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "<missing>");
}

TEST(TkpaScoring, ABlankTestWritesFortyFiveBlanksPerSection) {
  Harness h;
  h.enter("tkpa4");
  // The test ends by its clock without a tap on the finish button, and the scores must still be
  // written.
  h.rt->advance(150 * 60 * 1000 + 2000);
  const std::pair<const char*, const char*> files[] = {
      {"tkpabenar4.data", "0"},   {"tkpasalah4.data", "0"},   {"tkpakosong4.data", "45"},
      {"tkpa46benar4.data", "0"}, {"tkpa46salah4.data", "0"}, {"tkpa46kosong4.data", "45"}};
  for (const auto& [name, value] : files) EXPECT_EQ(h.readFile(name), value) << name;
}

TEST(TkpaScoring, TallQuestionsAndTheScrollEnd) {
  Harness h;
  h.enter("tkpa1");
  h.test().soal1(40);
  EXPECT_EQ(h.images("image/tkpa/s1/40.png")[0]->height(), 1346);
  h.test().soal1(41);
  EXPECT_EQ(h.images("image/tkpa/s1/41.png")[0]->height(), 465);
  // Question 85 lies at 84 * 80 = 6720. Here 86 shares that offset, and 88 and 89 share -6880, so
  // the table holds the offsets themselves and no formula.
  const std::pair<int, double> cases[] = {{85, -6720}, {86, -6720}, {88, -6880}, {89, -6880}};
  for (const auto& [n, x] : cases) {
    h.test().soal1(n);
    h.answer("A");
    EXPECT_EQ(h.strip()->scrollX(), x) << n;
  }
}

}  // namespace

namespace {

TEST(FixedLayout, TheBottomRowRisesClearOfTheBannerBelowTheStrip) {
  Harness h({.w = 360, .h = 780});
  h.enter("saintek2");
  const kv::Box finish = h.button("image/next.png")->contentBounds();
  const auto banner = h.rt->ads().bannerBox();
  EXPECT_LT(finish.centerY(), banner.y);
  EXPECT_GE(finish.y, h.strip()->frameBox().bottom());
  // The clock and its frame rise with the row.
  const double row = 448 - 0.9 * h.m().screenOriginY;
  EXPECT_NEAR(h.images("image/waktu.png")[0]->y(),
              428 - h.m().screenOriginY - (row - finish.centerY()), 1e-9);
}

}  // namespace

namespace {

// The answer buttons and the bottom row must take their touches on every screen: nothing of the
// scene lies over them and the banner strip, which takes the touches at the foot, stays below.
TEST(FixedLayout, EveryButtonTakesItsTouchesAndTheBannerCoversNone) {
  const struct { int w, h; } screens[] = {{320, 480}, {360, 780}};
  for (const auto& s : screens) {
    for (const char* test : {"saintek1", "saintek2", "tkpa3"}) {
      SCOPED_TRACE(std::string(test) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
      Harness h({.w = s.w, .h = s.h});
      h.enter(test);
      auto reaches = [&](kv::DisplayObject& b) {
        const kv::Box box = b.contentBounds();
        // The object hit may be a child of the button, so the search climbs through the parents
        // until it meets the button or runs out.
        for (auto* t = h.rt->touchTarget(box.centerX(), box.centerY()); t; t = t->parent())
          if (t == &b) return true;
        return false;
      };
      for (char c : std::string("abcde")) {
        auto* b = h.button(std::string("image/button/") + c + ".png");
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(reaches(*b)) << c << " of question 1";
      }
      // Family A keeps its bottom row below the screen on the shortest screens.
      if (std::string(test) == "saintek1" && s.h == 480) continue;
      const double bannerTop = h.rt->ads().bannerBox().y;
      for (const char* image : {"image/next.png", "image/home.png"}) {
        auto* b = h.button(image);
        ASSERT_NE(b, nullptr) << image;
        EXPECT_TRUE(reaches(*b)) << image;
        // y grows downwards: the button must end at or above the banner's top and begin at or
        // below the strip's bottom.
        EXPECT_LE(b->contentBounds().bottom(), bannerTop) << image;
        EXPECT_GE(b->contentBounds().y, h.strip()->frameBox().bottom()) << image;
      }
    }
  }
}

TEST(FixedLayout, FamilyCKeepsItsClockBesideTheTitle) {
  for (int height : {480, 780}) {
    Harness h({.w = 360, .h = height});
    h.enter("saintek3");
    // The clock is found by its starting text, so this must come before it has counted down a
    // second.
    auto* clock = h.text("150:00");
    ASSERT_NE(clock, nullptr);
    EXPECT_DOUBLE_EQ(clock->x(), 275);
    EXPECT_DOUBLE_EQ(clock->y(), 48 + 0.9 * h.m().screenOriginY) << height;
  }
}

}  // namespace
