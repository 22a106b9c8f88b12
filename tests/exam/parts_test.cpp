// The parts that later test generations lean on: typed key entries and scoring, the documents
// files, a question view that scrolls one way, and the ad schedule's owners.
#include <sys/stat.h>

#include "app/files.h"
#include "exam/ad_schedule.h"
#include "exam/key.h"
#include "exam/question_view.h"
#include "harness.h"

namespace {

using kelvora::KeyEntry;
using kelvora::Outcome;

// The answers passed to score() line up with the key by position, so the expected vectors below
// are read index by index against both lists.
TEST(Scoring, LetterWeightedAndVoidEntries) {
  // Letter, weighted (5 points for C down to 1 for D), void.
  const auto key = kelvora::parseKey({"B", "CAEBD", "-", "A", "CAEBD", "CAEBD", "-"});
  EXPECT_EQ(key[0].kind, KeyEntry::Kind::Letter);
  EXPECT_EQ(key[1].kind, KeyEntry::Kind::Weighted);
  EXPECT_EQ(key[2].kind, KeyEntry::Kind::Void);
  // A weighted question left blank still comes out as Weighted, only with 0 points. A void one is
  // Wrong when answered, as "A" is here, and Blank when not.
  const auto s = kelvora::score(key, {"B", "C", "A", "", "D", "", ""});
  EXPECT_EQ(s.outcomes, (std::vector<Outcome>{Outcome::Correct, Outcome::Weighted, Outcome::Wrong,
                                              Outcome::Blank, Outcome::Weighted, Outcome::Weighted,
                                              Outcome::Blank}));
  EXPECT_EQ(s.points, (std::vector<int>{0, 5, 0, 0, 1, 0, 0}));
  // 5 points for C at index 1 plus 1 for D at index 4.
  EXPECT_EQ(s.weighted, 6);
  // Weighted questions take no place in the counts; a void one never counts as correct.
  EXPECT_EQ(s.counts.benar, 1);
  EXPECT_EQ(s.counts.salah, 1);
  // The blanks are index 3, a letter question, and index 6, a void one. The unanswered weighted
  // question at index 5 is left out.
  EXPECT_EQ(s.counts.kosong, 2);
  // The range spans three questions, one of them weighted, and total() skips that one.
  EXPECT_EQ(s.tally(1, 3).total(), 2);
  EXPECT_EQ(s.weightedPoints(1, 2), 5);
  // The key-letter row: the letter, the 5-point letter, "-".
  EXPECT_EQ(key[0].shown(), "B");
  EXPECT_EQ(key[1].shown(), "C");
  EXPECT_EQ(key[2].shown(), "-");
}

TEST(Scoring, EveryPlaceOfAWeightedOrder) {
  const KeyEntry e = KeyEntry::parse("CAEBD");
  // The place in the string sets the points: 5 for the first letter and one less for each place
  // after it. A blank answer and a letter that is not in the order both earn 0.
  const std::pair<const char*, int> cases[] = {{"C", 5}, {"A", 4}, {"E", 3}, {"B", 2},
                                               {"D", 1}, {"", 0},  {"X", 0}};
  for (const auto& [answer, points] : cases) EXPECT_EQ(e.weight(answer), points) << answer;
  // Even the best letter is no match, so a weighted entry can't pass for a correct answer; its
  // points come from weight() alone.
  EXPECT_FALSE(e.matches("C"));
}

class DocumentsFiles : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test. The free kelvora functions take bare file
  // names, and the harness reads and writes the same documents folder under those names.
  kt::Harness h;
};

TEST_F(DocumentsFiles, NumberFilesReadAsZeroUnlessTheyHoldANumber) {
  // The whole text has to be a plain finite number, with white space allowed around it. A bare
  // strtod would take 12 from "12abc", 16 from "0x10" and a NaN from "nan".
  const std::pair<const char*, double> cases[] = {
      {"", 0},    {"abc", 0},  {"12", 12},   {" 7\n", 7},  {"0.3007", 0.3007},
      {"-3", -3}, {"0x10", 0}, {"1e400", 0}, {"12abc", 0}, {"nan", 0}};
  for (const auto& [text, value] : cases) {
    h.writeFile("n.data", text);
    // The comparison is exact, and a NaN equals nothing, so a NaN that slipped through would fail
    // its row.
    EXPECT_EQ(kelvora::readNumber("n.data"), value) << '"' << text << '"';
  }
  EXPECT_EQ(kelvora::readNumber("missing.data"), 0);
  // loadScore() answers with text, so a missing score is the string "0" and not an empty one.
  EXPECT_EQ(kelvora::loadScore("missing.data"), "0");
}

TEST_F(DocumentsFiles, OnlyRegularFilesAreRead) {
  std::filesystem::create_directory(h.docPath("dir.data"));
  // This has to be an ASSERT: without the FIFO the checks below would pass merely because the file
  // is missing.
  ASSERT_EQ(::mkfifo(h.docPath("fifo.data").c_str(), 0644), 0);
  // A FIFO nobody writes to must not hold the app.
  EXPECT_FALSE(kelvora::readText("fifo.data"));
  // POSIX lets a directory be opened for reading, so a successful open alone does not prove that
  // there is a file to read.
  EXPECT_FALSE(kelvora::readText("dir.data"));
  EXPECT_EQ(kelvora::readNumber("fifo.data"), 0);
  EXPECT_EQ(kelvora::loadScore("dir.data"), "0");
}

TEST_F(DocumentsFiles, TextKeepsItsBytesAndASetIsWrittenWhole) {
  // The bytes 0x93 and 0x94 are not valid UTF-8 on their own, so the text has to pass through as
  // raw bytes, with no decoding on the way.
  ASSERT_TRUE(kelvora::writeText("univ1.data", "Universitas \x93X\x94"));
  EXPECT_EQ(*kelvora::readText("univ1.data"), "Universitas \x93X\x94");
  ASSERT_TRUE(kelvora::writeFiles({{"a.data", "1"}, {"b.data", "2"}, {"c.data", "3"}}));
  EXPECT_EQ(h.readFile("a.data") + h.readFile("b.data") + h.readFile("c.data"), "123");
  // What a crash left behind never blocks the next write, nor is a temporary left over.
  std::filesystem::create_directory(h.docPath("a.data.tmp"));
  // A directory now sits on the name a.data.tmp, yet the write must succeed and turn "1" into
  // "45".
  ASSERT_TRUE(kelvora::writeScore("a.data", 45));
  EXPECT_EQ(h.readFile("a.data"), "45");
  int files = 0;
  // The directory made above may still be there, so only entries that are not directories count as
  // leftovers.
  for (const auto& e : std::filesystem::directory_iterator(h.rt->system().documentsDir()))
    files += e.path().extension() == ".tmp" && !e.is_directory();
  EXPECT_EQ(files, 0);
}

TEST_F(DocumentsFiles, AFolderThatTakesNoNewFileStillGetsItsScoresRewritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // The file has to exist before the folder turns read-only. Rewriting it then needs write
  // permission on the file alone, while creating or renaming one needs it on the folder.
  ASSERT_TRUE(kelvora::writeScore("tkdbenar1.data", 3));
  const std::string dir = h.rt->system().documentsDir();
  ::chmod(dir.c_str(), 0555);
  // EXPECT and not ASSERT, so that a failure still reaches the chmod below that makes the folder
  // writable again.
  EXPECT_TRUE(kelvora::writeScore("tkdbenar1.data", 17));
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "17");
}

TEST(QuestionViewPart, ScrollsOnlyTheWaysItsLayoutAllows) {
  kt::Harness h;
  kelvora::TestLayout l;
  l.viewY = 188;
  l.viewAnchorY = 0.5;
  l.viewHeight = 250;
  l.viewScrollsX = false;
  kelvora::QuestionImages q;
  q.folder = "image/teknis/";
  q.ext = ".jpg";
  q.fixedWidth = 330;
  q.fixedHeight = 465;
  // Pairs of question number and height: question 2 is 1346 tall, while question 1 falls back to
  // fixedHeight, 465.
  q.tallerHeights = {{2, 1346}};
  kelvora::QuestionView view(h.m(), l, q);
  view.show(2, false);
  h.rt->step();
  EXPECT_EQ(view.image()->width(), 330);
  EXPECT_EQ(view.image()->height(), 1346);
  const kv::Box f = view.view().frameBox();
  h.rt->touch(kv::TouchEvent::Phase::Began, f.centerX(), f.centerY());
  // The drag is diagonal, 60 left and 300 up, so a view that followed x would show it. A 1346 tall
  // image in a 250 tall view leaves 1096 to scroll, so 300 stays clear of the limit.
  h.rt->touch(kv::TouchEvent::Phase::Moved, f.centerX() - 60, f.centerY() - 300);
  h.rt->touch(kv::TouchEvent::Phase::Ended, f.centerX() - 60, f.centerY() - 300);
  EXPECT_EQ(view.view().scrollX(), 0);
  EXPECT_EQ(view.view().scrollY(), -300);
  view.show(1, false);
  // Question 1 leaves only 465 - 250 = 215 to scroll, less than the 300 the view was moved by
  // before.
  view.scrollToTop();
  EXPECT_EQ(view.image()->height(), 465);
  EXPECT_EQ(view.view().scrollY(), 0);
}

TEST(AdSchedulePart, AnAppOwnedCallOutlivesItsSchedule) {
  kt::Harness h;
  // The counters live outside the block because the app's call writes to its counter after the
  // schedule is gone.
  int scene = 0, app = 0;
  {
    kelvora::AdSchedule s;
    s.arm(
        1000, [&] { ++scene; }, kelvora::AdSchedule::Owner::Scene);
    s.arm(
        2000, [&] { ++app; }, kelvora::AdSchedule::Owner::App);
    // This drops the scene's call only. The app's call has to survive both the cancel and the end
    // of the schedule two lines on.
    s.cancel();
  }
  // 3000 ms is past both due times, so a scene count of 0 comes from the cancel and not from
  // stopping early.
  h.rt->advance(3000);
  EXPECT_EQ(scene, 0);
  EXPECT_EQ(app, 1);
}

}  // namespace
