// The SKD tests: section scoring, the pass rule on each bound, the score files over questions
// 1 to 65, the finish alert, the key-letter row of weighted questions and the weights panel.
#include "civil/skd.h"

#include "civil.h"

namespace {

using kt::Harness;

// TKP answers worth `points` in all, 5 per question while it lasts, the rest blank.
void tkpPoints(Harness& h, std::vector<std::string>& sheet, const std::string& test, int points) {
  const auto& key = h.key(test);
  sheet.resize(key.size());
  for (int i = 66; i <= 110; ++i) {
    const int p = std::min(5, points);
    points -= p;
    sheet[i - 1] = p == 0 ? "" : key[i - 1].substr(5 - p, 1);
  }
}

struct SectionCase {
  const char* name;
  int twk, tiu, tkp;  // correct TWK and TIU answers (the rest wrong), TKP points
  const char* shown;
  bool passed;
};

const SectionCase kSections[] = {
    {"best", 35, 30, 225, "550", true},
    {"each_bound", 14, 17, 167, "322", true},  // 70, 85, 167
    {"twk_65", 13, 30, 225, "440", false},     // TWK 65 fails
    {"tiu_80", 35, 16, 225, "480", false},     // TIU 80 fails
    {"tkp_166", 35, 30, 166, "491", false},    // TKP 166 fails
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class SkdSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SkdSections, ScoresThePassRuleAndTheFiles) {
  const SectionCase& c = GetParam();
  for (const char* test : {"skd1", "skd2"}) {
    SCOPED_TRACE(test);
    Harness h;
    h.enter(test);
    std::vector<std::string> sheet;
    ct::answerRange(h, sheet, test, 1, 35, c.twk);
    ct::answerRange(h, sheet, test, 36, 65, c.tiu);
    tkpPoints(h, sheet, test, c.tkp);
    ct::finishWith(h, sheet);

    ct::Overlay o = ct::overlay(h);
    EXPECT_EQ(o.score, c.shown);
    EXPECT_EQ(o.labels, (std::vector<std::string>{"TWK", "TIU", "TKP"}));
    EXPECT_EQ(o.values,
              (std::vector<std::string>{std::to_string(5 * c.twk), std::to_string(5 * c.tiu),
                                        std::to_string(c.tkp)}));
    EXPECT_EQ(o.pass, c.passed ? "Selamat Anda Memenuhi Passing Grade"
                               : "Anda Belum Memenuhi Passing Grade");
    EXPECT_EQ(o.passColor, c.passed ? ct::kGreen : ct::kRed);
    // Only the letter questions reach the files.
    EXPECT_EQ(h.readFile("tkdbenar1.data"), std::to_string(c.twk + c.tiu));
    EXPECT_EQ(h.readFile("tkdsalah1.data"), std::to_string(65 - c.twk - c.tiu));
    EXPECT_EQ(h.readFile("tkdkosong1.data"), "0");
  }
}

INSTANTIATE_TEST_SUITE_P(PassRule, SkdSections, ::testing::ValuesIn(kSections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkdScoring, TheFiveTkpPlacesAndABlank) {
  Harness h;
  h.enter("skd1");
  const auto& key = h.key("skd1");
  std::vector<std::string> sheet(110);
  int want = 0;
  for (int place = 1; place <= 5; ++place) {  // questions 66 to 70: 5, 4, 3, 2, 1 points
    sheet[64 + place] = key[64 + place].substr(place - 1, 1);
    want += 6 - place;
  }
  ct::finishWith(h, sheet);  // question 71 on is blank: 0 points
  auto& t = dynamic_cast<kelvora::SkdScene&>(h.test());
  EXPECT_EQ(t.ntkp(), want);
  EXPECT_EQ(t.tonilai(), 15);
  EXPECT_EQ(ct::overlay(h).values, (std::vector<std::string>{"0", "0", "15"}));
  // TKP answers alone leave the files at 0 correct, 0 wrong, 65 blank.
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "0");
  EXPECT_EQ(h.readFile("tkdsalah1.data"), "0");
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "65");
}

TEST(SkdScoring, ABlankSheetAndWhatTheStripShows) {
  Harness h;
  h.enter("skd2");
  h.tapButton("image/next.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  EXPECT_EQ(h.rt->alerts().open()[0].text, "Masih ada soal belum terjawab, yakin selesai?");
  h.rt->alerts().click(1);
  h.rt->advance(600);
  ct::Overlay o = ct::overlay(h);
  EXPECT_EQ(o.score, "0");
  EXPECT_EQ(o.values, (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(o.passColor, ct::kRed);
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "0");
  EXPECT_EQ(h.readFile("tkdsalah1.data"), "0");
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "65");
  // The console has the two section scores.
  ASSERT_GE(h.console.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(h.console.end() - 2, h.console.end()),
            (std::vector<std::string>{"0", "0"}));

  // Weighted questions get no mark and keep their fill; their key letter is the 5-point one.
  EXPECT_EQ(h.images("image/salah.png").size(), 65u);
  EXPECT_EQ(h.images("image/benar.png").size(), 0u);
  EXPECT_EQ(h.cell(66)->fill(), kelvora::app().color.hexColor("e98918"));
  auto keyRow = h.find<kv::Text>([](kv::Text& t) { return t.fill() == kv::Color{0, 0.4, 0, 1}; });
  ASSERT_EQ(keyRow.size(), 110u);
  EXPECT_EQ(keyRow[65]->text(), h.key("skd2")[65].substr(0, 1));
  EXPECT_NEAR(keyRow[65]->x(), 63 + 80 * 65, 1e-9);
}

// --- the weights panel

struct Panel {
  kv::Text *heading = nullptr, *weights = nullptr, *letters = nullptr;
};
Panel panel(Harness& h) {
  Panel p;
  p.heading = h.text("BOBOT NILAI");
  p.weights = h.text("5 4 3 2 1");
  auto v = h.find<kv::Text>([](kv::Text& t) {
    return t.font() == "Segoe UI Bold.ttf" && t.fontSize() == 17 && t.text() != "BOBOT NILAI";
  });
  if (v.size() == 1) p.letters = v[0];
  return p;
}
std::string spaced(const std::string& s) {
  std::string out;
  for (char c : s) out += out.empty() ? std::string(1, c) : std::string(" ") + c;
  return out;
}

TEST(WeightsPanel, FollowsTheQuestionOpenedAfterTheEndAboveTheOverlay) {
  Harness h;
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    h.enter("skd1");
    h.test().soal1(80);  // while running: no panel
    EXPECT_EQ(panel(h).heading, nullptr);
    h.test().soal1(70);
    ct::finishWith(h, {});
    EXPECT_EQ(panel(h).heading, nullptr);  // not by itself at the end

    ct::openCell(h, 80);  // the overlay is still up
    Panel p = panel(h);
    ASSERT_NE(p.heading, nullptr);
    ASSERT_NE(p.weights, nullptr);
    ASSERT_NE(p.letters, nullptr);
    EXPECT_EQ(p.letters->text(), spaced(h.key("skd1")[79]));
    EXPECT_NEAR(p.heading->y(), 285, 1e-9);
    EXPECT_NEAR(p.weights->y(), 305, 1e-9);
    EXPECT_NEAR(p.letters->y(), 323, 1e-9);
    EXPECT_EQ(p.weights->font(), "CenturyG.ttf");
    // Drawn after the overlay's sheet, so above it.
    auto all = h.all();
    auto at = [&](kv::DisplayObject* o) { return std::find(all.begin(), all.end(), o); };
    auto sheet = h.images("image/penilaian.png");
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_LT(at(sheet[0]), at(p.heading));

    ct::openCell(h, 20);
    EXPECT_EQ(panel(h).heading, nullptr);
    EXPECT_EQ(panel(h).letters, nullptr);

    ct::openCell(h, 100);
    p = panel(h);
    ASSERT_NE(p.heading, nullptr);
    ASSERT_NE(p.letters, nullptr);
    EXPECT_EQ(p.letters->text(), spaced(h.key("skd1")[99]));

    h.tapButton("image/next2.png");
    h.rt->advance(100);
    ASSERT_EQ(h.scene(), "paket1");
  }
}

}  // namespace
