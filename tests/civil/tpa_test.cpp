// The TPA and TBI tests: their rows of values, five points per correct answer, the pass mark
// of 30, "E" as a wrong answer, and the clock that ends them.
#include "civil.h"

namespace {

using ct::kMin;
using ct::kS;
using kt::enterAt;
using kt::Harness;

// One parameter set for the whole suite. The scene name is also the lookup name for the answer key
// and the suffix of the generated test name, so it has to be unique and made of letters, digits or
// underscores.
struct Row {
  const char* scene;
  const char* title;
  int questions, minutes;
  const char* folder;
};
// The folder keeps its closing slash because the test appends "1.png" straight to it.
const Row kRows[] = {{"tpa1", "TRYOUT 1 - TPA", 45, 40, "image/tpa/tpa1/"},
                     {"tpa2", "TRYOUT 2 - TPA", 45, 40, "image/tpa/tpa2/"},
                     {"tbi1", "TRYOUT 1 - TBI", 20, 20, "image/tpa/tbi1/"},
                     {"tbi2", "TRYOUT 2 - TBI", 20, 20, "image/tpa/tbi2/"}};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.scene; }

class LetterTest : public ::testing::TestWithParam<Row> {};

TEST_P(LetterTest, EntryFromItsRow) {
  const Row& r = GetParam();
  Harness h;
  h.enter(r.scene);
  EXPECT_NE(h.text(r.title), nullptr);
  EXPECT_NE(h.text(std::to_string(r.minutes) + ":00"), nullptr);
  EXPECT_EQ(h.test().questionCount(), r.questions);
  EXPECT_NE(h.cell(r.questions), nullptr);
  // With the line above this fixes the grid size exactly: for 45 questions cell 45 exists and cell
  // 46 does not.
  EXPECT_EQ(h.cell(r.questions + 1), nullptr);
  EXPECT_EQ(h.images(std::string(r.folder) + "1.png").size(), 1u);
  // As no key holds an "E", choosing it is wrong on every question. The "E" test further down
  // counts on this.
  for (const auto& k : h.key(r.scene)) EXPECT_NE(k, "E");
}

TEST_P(LetterTest, PassMarkOf30) {
  const Row& r = GetParam();
  struct Case {
    int right;
    const char* shown;
    bool passed;
  };
  // The two scores next to the pass mark: 6 * 5 = 30 passes and 5 * 5 = 25 fails, so the mark
  // itself still counts as a pass.
  for (Case c : {Case{6, "30", true}, Case{5, "25", false}}) {
    SCOPED_TRACE(c.right);
    Harness h;
    h.enter(r.scene);
    std::vector<std::string> sheet;
    ct::answerRange(h, sheet, r.scene, 1, r.questions, c.right);
    ct::finishWith(h, sheet);
    ct::Overlay o = ct::overlay(h);
    EXPECT_EQ(o.score, c.shown);
    EXPECT_EQ(o.pass, c.passed ? "Selamat Anda Memenuhi Nilai Kelulusan"
                               : "Anda Belum Memenuhi Nilai Kelulusan");
    EXPECT_EQ(o.passColor, c.passed ? ct::kGreen : ct::kRed);
    EXPECT_EQ(o.labels, (std::vector<std::string>{"Benar", "Salah", "Kosong"}));
    // The sheet has no blanks, so what is not right is wrong: 45 - 6 = 39, with 0 left open.
    const std::string wrong = std::to_string(r.questions - c.right);
    EXPECT_EQ(o.values, (std::vector<std::string>{std::to_string(c.right), wrong, "0"}));
    EXPECT_EQ(h.readFile("tkdbenar1.data"), std::to_string(c.right));
    EXPECT_EQ(h.readFile("tkdsalah1.data"), wrong);
    EXPECT_EQ(h.readFile("tkdkosong1.data"), "0");
    // The section scores go to the console only.
    ASSERT_GE(h.console.size(), 2u);
    // Counted from the end, so whatever start-up or entry printed before does not matter.
    EXPECT_EQ(h.console[h.console.size() - 2], std::to_string(5 * c.right));
    EXPECT_EQ(h.console.back(), "0");
  }
}

TEST_P(LetterTest, AllRightAndNoAnswer) {
  const Row& r = GetParam();
  {
    Harness h;
    h.enter(r.scene);
    // The key itself serves as the sheet, for 45 * 5 = 225 or 20 * 5 = 100 points.
    ct::finishWith(h, h.key(r.scene));
    EXPECT_EQ(ct::overlay(h).score, std::to_string(5 * r.questions));
  }
  Harness h;
  h.enter(r.scene);
  h.tapButton("image/next.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  EXPECT_EQ(h.rt->alerts().open()[0].text, "Masih ada soal belum terjawab, yakin?");
  h.rt->alerts().click(1);
  h.rt->advance(600);
  ct::Overlay o = ct::overlay(h);
  EXPECT_EQ(o.score, "0");
  EXPECT_EQ(o.passColor, ct::kRed);
  EXPECT_EQ(o.values, (std::vector<std::string>{"0", "0", std::to_string(r.questions)}));
}

TEST_P(LetterTest, TheClockEndsTheTestOneSecondAfterZero) {
  const Row& r = GetParam();
  Harness h;
  auto c = enterAt(h, r.scene);
  // The clock already reads 0:00 here, yet the test must still run; it ends only when the full
  // second after zero is reached.
  c.at(r.minutes * kMin + 900);
  EXPECT_TRUE(h.test().running());
  EXPECT_NE(h.text("0:00"), nullptr);
  c.at(r.minutes * kMin + kS);
  EXPECT_FALSE(h.test().running());
  // Nothing was answered, so the file written at the end has every question as blank.
  EXPECT_EQ(h.readFile("tkdkosong1.data"), std::to_string(r.questions));
}

INSTANTIATE_TEST_SUITE_P(Four, LetterTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(LetterTest, AnEIsRecordedHighlightedAndWrong) {
  Harness h;
  h.enter("tbi1");
  h.answer("E");
  EXPECT_EQ(h.jwb()[0], "E");
  h.tapCell(1);
  EXPECT_EQ(h.answerRow(), "ABCDe");
  std::vector<std::string> sheet = h.key("tbi1");
  // One wrong answer in an otherwise perfect sheet: 19 right, 1 wrong, 0 blank. An "E" treated as
  // no answer would show up in the third value instead.
  sheet[0] = "E";
  ct::finishWith(h, sheet);
  EXPECT_EQ(ct::overlay(h).values, (std::vector<std::string>{"19", "1", "0"}));
  EXPECT_EQ(h.images("image/salah.png").size(), 1u);
}

TEST(LetterTest, AFinishedTestStartsAfreshOnTheNextEntry) {
  Harness h;
  h.enter("tpa1");
  ct::finishWith(h, h.key("tpa1"));
  h.tapButton("image/next2.png");
  h.rt->advance(100);
  // The same harness enters twice on purpose: answers or clock time left over from the finished
  // run would show in the checks below.
  h.enter("tpa1");
  EXPECT_TRUE(h.test().running());
  EXPECT_EQ(h.jwb(), std::vector<std::string>(45, ""));
  EXPECT_NE(h.text("40:00"), nullptr);
}

}  // namespace
