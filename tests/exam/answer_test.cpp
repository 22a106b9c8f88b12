// Answering and moving on, autoscroll, and the strip's touch rules.
#include "harness.h"

namespace {

using kt::Harness;
using Phase = kv::TouchEvent::Phase;

const char* const kTeknis = "image/teknis/";

TEST(Answering, RecordsTheLetterAndOpensTheNextOpenQuestion) {
  Harness h;
  h.enter("teknis");
  h.answer("A");
  EXPECT_EQ(h.jwb()[0], "A");
  EXPECT_EQ(h.shownQuestion(kTeknis), 2);
  EXPECT_EQ(h.answerRow(), "ABCDE");
  // The chosen letter stands left of cell 1's number.
  auto a = h.texts("A");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_NEAR(a[0]->contentBounds().centerX(), 17, 1e-6);
  EXPECT_EQ(h.cell(2)->fill(), kelvora::app().color.hexColor("dfc134"));
  EXPECT_EQ(h.cell(1)->fill(), kelvora::app().color.hexColor("e98918"));
  EXPECT_FALSE(h.cell(1)->stroke().has_value());

  // Back on question 1 its letter is highlighted; another letter replaces it.
  h.tapCell(1);
  EXPECT_EQ(h.shownQuestion(kTeknis), 1);
  EXPECT_EQ(h.answerRow(), "aBCDE");
  h.answer("C");
  EXPECT_EQ(h.jwb()[0], "C");
  EXPECT_EQ(h.shownQuestion(kTeknis), 2);
  EXPECT_EQ(h.texts("A").size(), 0u);
  EXPECT_EQ(h.texts("C").size(), 1u);

  // The highlighted letter pressed again records it again and moves on.
  h.tapCell(1);
  h.answer("C");
  EXPECT_EQ(h.jwb()[0], "C");
  EXPECT_EQ(h.shownQuestion(kTeknis), 2);
}

TEST(Answering, MovesOnlyForwardAndStaysWhenNothingIsOpenAfter) {
  struct Case {
    const char* what;
    int from;
    std::vector<int> answered;  // already answered before the press
    int expected;
  };
  auto range = [](int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  const Case cases[] = {
      {"last question stays", 100, {}, 100},
      {"no wrap-around to 10", 50, range(51, 100), 50},
      {"skips answered 21..30", 20, range(21, 30), 31},
      {"99 opens 100", 99, {}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.enter("teknis");
    for (int i : c.answered) h.jwb()[i - 1] = "D";
    h.test().soal1(c.from);
    h.questionView()->scrollTo(std::nullopt, -60);  // dragged down the image
    h.answer("B");
    EXPECT_EQ(h.jwb()[c.from - 1], "B");
    EXPECT_EQ(h.shownQuestion(kTeknis), c.expected);
    EXPECT_EQ(h.questionView()->scrollY(), 0);
    if (c.expected == c.from) {
      EXPECT_EQ(h.answerRow(), "AbCDE");
    }
  }
}

TEST(Answering, AutoscrollStepsEndAtQuestion97) {
  struct Case {
    const char* scene;
    int n;
    double scroll;  // strip offset after answering n from offset 0
  };
  const Case cases[] = {
      {"teknis", 3, 0},      {"teknis", 4, -240},  {"teknis", 7, -480}, {"teknis", 97, -7680},
      {"teknis", 98, 0},     {"teknis", 99, 0},    {"teknis", 100, 0},  {"manajerial", 25, -1920},
      {"manajerial", 24, 0}, {"sosio", 19, -1440}, {"sosio", 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.n));
    Harness h;
    h.enter(c.scene);
    h.test().soal1(c.n);  // showing a question never scrolls the strip
    EXPECT_EQ(h.strip()->scrollX(), 0);
    h.answer("E");
    EXPECT_DOUBLE_EQ(h.strip()->scrollX(), c.scroll);
  }
}

TEST(Answering, AutoscrollRunsOnEveryPressOfItsQuestion) {
  Harness h;
  h.enter("teknis");
  h.test().soal1(3);
  h.answer("A");  // moves on to 4 without scrolling
  EXPECT_EQ(h.shownQuestion(kTeknis), 4);
  EXPECT_EQ(h.strip()->scrollX(), 0);
  h.answer("A");  // answering 4 scrolls, whatever comes next
  EXPECT_EQ(h.strip()->scrollX(), -240);
  h.strip()->scrollTo(0, std::nullopt);
  h.test().soal1(4);
  h.answer("B");  // a changed answer scrolls again
  EXPECT_EQ(h.jwb()[3], "B");
  EXPECT_EQ(h.strip()->scrollX(), -240);
}

class QuestionImages : public kt::OwnResources {};

TEST_F(QuestionImages, FitTheViewAndQuestionOneShownAgainStandsFurtherRight) {
  image("image/teknis/1.jpg", 400, 600);   // wider than both limits
  image("image/teknis/2.jpg", 200, 2500);  // taller than the height limit
  image("image/teknis/3.jpg", 300, 100);   // fits: natural size
  Harness h({}, dir_.string());
  h.enter("teknis");
  auto* view = h.questionView();
  auto place = [&](int n) {
    auto v = h.images("image/teknis/" + std::to_string(n) + ".jpg");
    EXPECT_EQ(v.size(), 1u);
    kv::Box b = v.at(0)->contentBounds();
    return kv::Box{b.x - view->frameBox().x, b.y - view->frameBox().y, b.w, b.h};
  };
  // At entry: centred on 160, top edge 14 above the view (first class), 350 at most.
  kv::Box b = place(1);
  EXPECT_NEAR(b.centerX(), 160, 1e-9);
  EXPECT_NEAR(b.y, -14, 1e-9);
  EXPECT_NEAR(b.w, 350, 1e-9);
  EXPECT_NEAR(b.h, 525, 1e-9);
  h.tapCell(1);  // shown again: 3 further right, 360 at most
  b = place(1);
  EXPECT_NEAR(b.centerX(), 163, 1e-9);
  EXPECT_NEAR(b.w, 360, 1e-9);
  EXPECT_NEAR(b.y, -14, 1e-9);
  h.tapCell(2);
  b = place(2);
  EXPECT_NEAR(b.h, 1940, 1e-9);
  EXPECT_NEAR(b.w, 200 * 1940.0 / 2500, 1e-9);
  h.tapCell(3);
  b = place(3);
  EXPECT_NEAR(b.w, 300, 1e-9);
  EXPECT_NEAR(b.h, 100, 1e-9);
}

// A touch on a cell opens its question unless it moves more than 10 units sideways.
TEST(StripTouch, TenUnitsSidewaysOpensElevenScrolls) {
  struct Case {
    const char* what;
    double dx, dy;
    bool opens;
  };
  const Case cases[] = {
      {"tap", 0, 0, true},
      {"10 left", -10, 0, true},
      {"10 right with a vertical wobble", 10, 14, true},
      {"11 left", -11, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.enter("teknis");
    kv::Box b = h.cell(3)->contentBounds();
    const double x = b.centerX(), y = b.centerY();
    h.rt->touch(Phase::Began, x, y);
    h.rt->touch(Phase::Moved, x + c.dx / 2, y + c.dy / 2);
    h.rt->touch(Phase::Moved, x + c.dx, y + c.dy);
    if (!c.opens) h.rt->touch(Phase::Moved, x + c.dx - 30, y);
    const double endX = c.opens ? x + c.dx : x + c.dx - 30;
    h.rt->touch(Phase::Ended, endX, c.opens ? y + c.dy : y);
    EXPECT_EQ(h.shownQuestion(kTeknis), c.opens ? 3 : 1);
    if (c.opens)
      EXPECT_EQ(h.strip()->scrollX(), 0);
    else
      EXPECT_LT(h.strip()->scrollX(), -20);  // the strip follows the finger after the hand-over
  }
}

TEST(StripTouch, TouchingTheShownCellReloadsItsQuestion) {
  Harness h;
  h.enter("teknis");
  h.tapCell(2);
  // Tagged, since a freed image's address may come back for the new one.
  h.images(kTeknis)[0]->name = "before";
  h.questionView()->scrollTo(std::nullopt, -40);
  h.jwb()[1] = "D";
  h.tapCell(2);
  ASSERT_EQ(h.images(kTeknis).size(), 1u);
  EXPECT_EQ(h.images(kTeknis)[0]->name, "");
  EXPECT_EQ(h.questionView()->scrollY(), 0);
  EXPECT_EQ(h.answerRow(), "ABCdE");
}

TEST(StripTouch, ADragBeginningInAGapScrollsTheStrip) {
  Harness h;
  h.enter("teknis");
  kv::Box b = h.cell(2)->contentBounds();
  const double gapX = b.right() + 5, y = b.centerY();
  h.rt->touch(Phase::Began, gapX, y);
  h.rt->touch(Phase::Moved, gapX - 50, y);
  h.rt->touch(Phase::Ended, gapX - 50, y);
  EXPECT_EQ(h.strip()->scrollX(), -50);
  EXPECT_EQ(h.shownQuestion(kTeknis), 1);
}

}  // namespace
