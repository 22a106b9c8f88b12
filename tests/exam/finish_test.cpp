// Countdown, finish, scoring, score files, the result overlay, exits and the explanation viewer.
#include <algorithm>

#include "harness.h"

namespace {

using kt::Harness;

const char* const kTeknis = "image/teknis/";

// Gives a letter sure to differ from the one passed: A becomes B, any other becomes A.
std::string other(const std::string& letter) { return letter == "A" ? "B" : "A"; }

// The overlay's shown score and its three column values (Benar, Salah, Kosong), "" when absent.
std::string shownScore(Harness& h) {
  // The score is picked out by font and size. Two matches also give "", so a doubled overlay fails
  // the score checks.
  auto v = h.onStage<kv::Text>(
      [](kv::Text& t) { return t.font() == "paragon.ttf" && t.fontSize() == 48; });
  return v.size() == 1 ? v[0]->text() : "";
}
std::vector<std::string> columns(Harness& h) {
  auto v = h.onStage<kv::Text>(
      [](kv::Text& t) { return t.font() == "paragon.ttf" && t.fontSize() == 21; });
  // Sorted from left to right, so the result does not depend on the order in which the stage
  // yields the texts.
  std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  std::vector<std::string> out;
  for (auto* t : v) out.push_back(t->text());
  return out;
}
using Cols = std::vector<std::string>;

// Effective opacity of the overlay, read on its key label (also when it is faded out).
double overlayAlpha(Harness& h) {
  auto v = h.onStage<kv::Text>([](kv::Text& t) { return t.text() == "Kunci Jawab"; });
  // -1 is no possible opacity, so a missing or doubled label fails the checks.
  return v.size() == 1 ? v[0]->effectiveAlpha() : -1;
}

// Answers the shown questions in turn: "k" the key letter, "w" another one.
void answerInTurn(Harness& h, const std::string& test, const std::string& pattern) {
  const auto& key = h.key(test);
  for (char c : pattern) {
    // Read before the answer, which moves the test on to the next open question. Questions count
    // from 1 and the key from 0. From a fresh start "kkw" answers 1 and 2 rightly and 3 wrongly,
    // and leaves question 4 shown.
    int n = h.test().current();
    h.answer(c == 'k' ? key[n - 1] : other(key[n - 1]));
  }
}

// Needs at least one open question: otherwise no alert appears and the ASSERT returns from here
// while the calling test runs on. Button 1 is "Ya"; the ad shown by the finish is closed last.
void finishWithAlert(Harness& h) {
  h.tapButton("image/next.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  h.rt->alerts().click(1);
  h.closeAd();
}

TEST(Countdown, ShowsZeroForOneSecondThenFinishes) {
  Harness h;
  h.enter("manajerial");
  ASSERT_NE(h.text("20:00"), nullptr);
  h.rt->advance(1000);
  EXPECT_NE(h.text("19:59"), nullptr);
  EXPECT_EQ(h.console.back(), "19:59");  // every tick is printed
  // 1 + 654 = 655 s gone of 1200 leave 545 s, which is 9:05; a further 544 s leave 0:01.
  h.rt->advance(654 * 1000.0);
  EXPECT_NE(h.text("9:05"), nullptr);
  h.rt->advance(544 * 1000.0);
  EXPECT_NE(h.text("0:01"), nullptr);
  h.rt->advance(1000);
  EXPECT_NE(h.text("0:00"), nullptr);
  EXPECT_TRUE(h.test().running());
  EXPECT_EQ(shownScore(h), "");
  // Lines printed from here on are searched for another 0:00, which would mean that the clock
  // still ticks after the finish.
  const size_t lines = h.console.size();
  h.rt->advance(1000);
  EXPECT_FALSE(h.test().running());
  EXPECT_EQ(shownScore(h), "0");
  EXPECT_NE(h.text("0:00"), nullptr);  // the label keeps its last text
  h.rt->advance(5000);
  EXPECT_EQ(std::count(h.console.begin() + lines, h.console.end(), "0:00"), 0);
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "25");
}

TEST(Countdown, ClockText) {
  // Minutes are neither padded nor turned into hours; seconds take two digits.
  EXPECT_EQ(kelvora::clockText(120, 0), "120:00");
  EXPECT_EQ(kelvora::clockText(9, 5), "9:05");
  EXPECT_EQ(kelvora::clockText(0, 0), "0:00");
}

// The clock runs out while the finish alert is open; "Ya" afterwards adds nothing.
TEST(Finish, HappensOnceAlsoWithTheFinishAlertOpen) {
  Harness h;
  h.enter("sosio");
  answerInTurn(h, "sosio", "kkw");
  h.closeAd();
  h.tapButton("image/next.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  // Twenty minutes and the second spent on 0:00: the finish runs now, while the alert stays open.
  h.rt->advance(20 * 60 * 1000.0 + 1000);
  EXPECT_FALSE(h.test().running());
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  // Taken after the clock's finish and before "Ya", so a further show or mark would come from a
  // second finish.
  const int shows = h.ads("show_interstitial");
  const size_t marks = h.images("image/benar.png").size() + h.images("image/salah.png").size();
  EXPECT_EQ(marks, 20u);
  // The file is overwritten by hand because a second finish would write the same 2 again and go
  // unnoticed.
  h.writeFile("tkdbenar1.data", "sentinel");
  h.rt->alerts().click(1);
  EXPECT_EQ(h.ads("show_interstitial"), shows);
  EXPECT_EQ(h.images("image/benar.png").size() + h.images("image/salah.png").size(), marks);
  EXPECT_EQ(columns(h), (Cols{"2", "1", "17"}));
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "sentinel");  // not written a second time
  auto overlays = h.onStage<kv::Text>([](kv::Text& t) { return t.text() == "Kunci Jawab"; });
  EXPECT_EQ(overlays.size(), 1u);
}

// One question of 20 is left open, enough to bring up the alert. The two presses show that "Tidak"
// closes it without ending the test and that it can open again.
TEST(Finish, AlertWhileAQuestionIsOpenAndAtOnceWhenAllAreAnswered) {
  Harness h;
  h.enter("sosio");
  answerInTurn(h, "sosio", std::string(19, 'k'));
  ASSERT_EQ(h.test().current(), 20);
  for (int press = 0; press < 2; ++press) {
    h.tapButton("image/next.png");
    ASSERT_EQ(h.rt->alerts().open().size(), 1u);
    // Refers to the open alert, so it is read before the click closes that alert.
    const kv::Alert& a = h.rt->alerts().open()[0];
    EXPECT_EQ(a.title, "Peringatan");
    EXPECT_EQ(a.text, "Masih ada soal belum terjawab, yakin?");
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"Ya", "Tidak"}));
    h.rt->alerts().click(2);
    EXPECT_TRUE(h.test().running());
  }
  h.rt->advance(2000);
  EXPECT_NE(h.text("19:58"), nullptr);  // the clock went on
  // Index 19 is question 20, the last open one; from here the button finishes without asking.
  h.answer(h.key("sosio")[19]);
  h.tapButton("image/next.png");
  EXPECT_TRUE(h.rt->alerts().open().empty());
  EXPECT_FALSE(h.test().running());
}

TEST(Scoring, CountsMarksKeyLettersAndFiles) {
  Harness h;
  h.enter("teknis");
  // 37 right, 3 wrong, 60 blank.
  answerInTurn(h, "teknis", std::string(37, 'k') + "www");
  finishWithAlert(h);
  h.rt->advance(600);
  // Five points for a right answer, none for a wrong or blank one: 37 * 5 = 185.
  EXPECT_EQ(shownScore(h), "185");
  EXPECT_EQ(columns(h), (Cols{"37", "3", "60"}));
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "37");
  EXPECT_EQ(h.readFile("tkdsalah1.data"), "3");
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "60");

  const kv::Color correct = kelvora::app().color.hexColor("dfc134");
  const kv::Color grey{0.5, 0.5, 0.5, 1};
  EXPECT_EQ(h.cell(1)->fill(), correct);
  EXPECT_EQ(h.cell(38)->fill(), grey);  // wrong
  EXPECT_EQ(h.cell(90)->fill(), grey);  // blank
  EXPECT_EQ(h.images("image/benar.png").size(), 37u);
  // Blank questions get the same mark as wrong ones: 3 + 60 = 63.
  EXPECT_EQ(h.images("image/salah.png").size(), 63u);
  // A mark sits 15 below its cell's centre; a key letter 23 right of it.
  kv::Box c90 = h.cell(90)->contentBounds();
  auto marks = h.images("image/salah.png");
  EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](kv::Image* m) {
    kv::Box b = m->contentBounds();
    return std::abs(b.centerX() - c90.centerX()) < 1e-6 &&
           std::abs(b.centerY() - c90.centerY() - 15) < 1e-6 && std::abs(b.w - 20) < 1e-9;
  }));
  // Key letters are told from the other texts by their dark green fill. There is one for each
  // question, answered or not.
  auto keyLetters = h.find<kv::Text>([](kv::Text& t) {
    return t.fill() == kv::Color{0, 0.4, 0, 1};
  });
  ASSERT_EQ(keyLetters.size(), 100u);
  auto k90 = std::find_if(keyLetters.begin(), keyLetters.end(), [&](kv::Text* t) {
    return std::abs(t->contentBounds().centerX() - c90.centerX() - 23) < 1e-6;
  });
  ASSERT_NE(k90, keyLetters.end());
  EXPECT_EQ((*k90)->text(), h.key("teknis")[89]);
  // After the finish no answer button is seen.
  EXPECT_EQ(h.answerRow(), "");
}

TEST(Scoring, AllCorrectShowsTheTopScore) {
  struct Case {
    const char* scene;
    int n;
    const char* score;
  };
  for (const Case& c : {Case{"sosio", 20, "100"}, Case{"manajerial", 25, "125"}}) {
    SCOPED_TRACE(c.scene);
    Harness h;
    h.enter(c.scene);
    // The last answer leaves no question open, so the button finishes at once: 20 * 5 = 100 and 25
    // * 5 = 125.
    answerInTurn(h, c.scene, std::string(c.n, 'k'));
    h.tapButton("image/next.png");  // all answered: no alert
    EXPECT_TRUE(h.rt->alerts().open().empty());
    EXPECT_EQ(shownScore(h), c.score);
    EXPECT_EQ(columns(h), (Cols{std::to_string(c.n), "0", "0"}));
  }
}

TEST(ScoreFiles, AreReplacedWholeAndAnUnwritableOneIsSkipped) {
  Harness h;
  // The old content is longer than the new, so a write that did not truncate would leave "700"
  // instead of "7".
  h.writeFile("tkdbenar1.data", "100");
  h.writeFile("tkdkosong1.data", "100");
  // A score file that cannot be written: a directory in its place.
  std::filesystem::create_directory(h.docPath("tkdsalah1.data"));
  h.enter("sosio");
  answerInTurn(h, "sosio", std::string(7, 'k'));
  finishWithAlert(h);
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "7");
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "13");
  EXPECT_TRUE(std::filesystem::is_directory(h.docPath("tkdsalah1.data")));
  // The failed write leaves no line naming the file on the console, and the other two files and
  // the score still come out right.
  for (const auto& l : h.console) EXPECT_EQ(l.find("tkd"), std::string::npos) << l;
  EXPECT_EQ(shownScore(h), "35");
  // Nothing but the score files is left in the documents directory.
  std::vector<std::string> names;
  // The order of a directory listing is unspecified, hence the sort below. A leftover temporary
  // file would show up here as an extra name.
  for (auto& e : std::filesystem::directory_iterator(h.rt->system().documentsDir()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"tkdbenar1.data", "tkdkosong1.data", "tkdsalah1.data"}));
}

// A read-only score file keeps its content while the other two are written. Root may write
// any file, so the finish runs as an ordinary user, in a child process.
TEST(ScoreFiles, AReadOnlyOneIsLeftAsItIs) {
  // The group is dropped before the user, since without root the group could no longer be changed.
  // _Exit runs no destructors, so the inner block ends the harness first. The exit code tells the
  // outcome: 0 as expected, 1 for wrong files or score, 3 when root could not be given up. One
  // right answer scores 5.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        bool ok = false;
        {
          Harness h;
          h.writeFile("tkdkosong1.data", "100");
          namespace fs = std::filesystem;
          fs::permissions(h.docPath("tkdkosong1.data"),
                          fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
          h.enter("sosio");
          answerInTurn(h, "sosio", "k");
          finishWithAlert(h);
          ok = h.readFile("tkdkosong1.data") == "100" && h.readFile("tkdbenar1.data") == "1" &&
               h.readFile("tkdsalah1.data") == "0" && shownScore(h) == "5";
        }
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The tests share the same three files, so the later finish replaces teknis's 100 blanks with
// sosio's 19.
TEST(ScoreFiles, FinishingAnotherTestReplacesTheCounts) {
  Harness h;
  h.enter("teknis");
  finishWithAlert(h);
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "100");
  h.rt->advance(600);
  h.tapButton("image/next2.png");
  h.rt->advance(100);
  h.enter("sosio");
  answerInTurn(h, "sosio", "w");
  finishWithAlert(h);
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "0");
  EXPECT_EQ(h.readFile("tkdsalah1.data"), "1");
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "19");
}

TEST(Overlay, LaysOutAndFadesIn) {
  Harness h;
  h.enter("teknis");
  finishWithAlert(h);
  // At the finish the overlay is already on the stage but transparent; it is partly visible at 250
  // ms and full by 550 ms.
  EXPECT_NEAR(overlayAlpha(h), 0, 1e-9);
  h.rt->advance(250);
  EXPECT_GT(overlayAlpha(h), 0.2);
  EXPECT_LT(overlayAlpha(h), 0.8);
  h.rt->advance(300);
  EXPECT_NEAR(overlayAlpha(h), 1, 1e-9);

  // Heights are shares of the screen: 0.63 * 480 = 302.4 for the buttons and 0.23 * 480 = 110.4
  // for the score, with the column labels 85 below it at 195.4.
  const double H = 480;
  auto* key = h.button("image/resume.png");
  ASSERT_NE(key, nullptr);
  EXPECT_NEAR(key->x(), 110, 1e-9);
  EXPECT_NEAR(key->y(), 0.63 * H, 1e-9);
  auto* lanjut = h.button("image/next2.png");
  ASSERT_NE(lanjut, nullptr);
  EXPECT_NEAR(lanjut->x(), 210, 1e-9);
  EXPECT_NEAR(h.text("Kunci Jawab")->y(), 0.63 * H + 40, 1e-9);
  EXPECT_NEAR(h.text("Lanjut")->contentBounds().x, 192, 1e-6);
  auto score = h.find<kv::Text>([](kv::Text& t) { return t.fontSize() == 48; });
  EXPECT_NEAR(score[0]->y(), 0.23 * H, 1e-9);
  EXPECT_EQ(score[0]->fill(), (kv::Color{0, 0, 0.8, 1}));
  const double xs[] = {65, 170, 255};
  const char* labels[] = {"Benar", "Salah", "Kosong"};
  for (int i = 0; i < 3; ++i) {
    auto* l = h.text(labels[i]);
    ASSERT_NE(l, nullptr) << labels[i];
    EXPECT_NEAR(l->x(), xs[i], 1e-9);
    EXPECT_NEAR(l->y(), 0.23 * H + 85, 1e-9);
  }
  // The explanation button is shown beneath; finish and home are gone.
  EXPECT_NE(h.button("image/pembahasan.png"), nullptr);
  EXPECT_EQ(h.button("image/home.png"), nullptr);
  EXPECT_EQ(h.buttons("image/next.png").size(), 0u);
}

TEST(Overlay, KeyButtonRevealsTheStripAndTheLatestFadeWins) {
  // At 100 ms the fade-in is still running, at 600 ms it is over. In both cases the fade-out
  // started by the key button must have the last word.
  for (double pressAt : {100.0, 600.0}) {
    SCOPED_TRACE(pressAt);
    Harness h;
    h.enter("teknis");
    finishWithAlert(h);
    h.rt->advance(pressAt);
    h.tapButton("image/resume.png");
    EXPECT_NE(h.button("image/next.png"), nullptr);  // the continue button
    h.rt->advance(1000);
    EXPECT_NEAR(overlayAlpha(h), 0, 1e-9);
    // Where "Lanjut" stood, a tap now reaches the scene beneath: nothing there leaves.
    h.rt->tap(210, 0.63 * 480);
    h.rt->advance(100);
    EXPECT_EQ(h.scene(), "teknis");
    h.tapButton("image/next.png");
    h.rt->advance(100);
    EXPECT_EQ(h.scene(), "menuawal");
  }
}

TEST(Overlay, LanjutLeavesAtOnceEvenWhileFadingIn) {
  Harness h;
  h.enter("teknis");
  finishWithAlert(h);
  h.rt->advance(100);
  const int shows = h.ads("show_interstitial");
  h.tapButton("image/next2.png");
  // One step must be enough: the scene changes without waiting for the fade to end.
  h.rt->step();
  EXPECT_EQ(h.scene(), "menuawal");
  EXPECT_EQ(h.ads("show_interstitial"), shows);  // leaving shows no ad
}

TEST(Overlay, StripCellsAnswerBeneathItAndAfterTheFinish) {
  Harness h;
  h.enter("teknis");
  answerInTurn(h, "teknis", "kk");
  finishWithAlert(h);
  h.rt->advance(600);
  // Copies taken before the tap: after the finish the fills show the result, and choosing a cell
  // moves only the outline.
  const kv::Color f7 = h.cell(7)->fill();
  const kv::Color f1 = h.cell(1)->fill();
  h.strip()->scrollTo(-240, std::nullopt);  // cell 7 into view
  h.tapCell(7);
  EXPECT_EQ(h.shownQuestion(kTeknis), 7);
  EXPECT_TRUE(h.cell(7)->stroke().has_value());
  // Two answers had left question 3 shown, so the outline was on its cell until the tap.
  EXPECT_FALSE(h.cell(3)->stroke().has_value());
  EXPECT_EQ(h.cell(7)->fill(), f7);
  EXPECT_EQ(h.cell(1)->fill(), f1);
  EXPECT_EQ(h.answerRow(), "");
  h.tapButton("image/resume.png");
  h.rt->advance(300);
  EXPECT_EQ(h.shownQuestion(kTeknis), 7);
}

TEST(Exits, HomeAlert) {
  Harness h;
  h.enter("teknis");
  h.tapButton("image/home.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  EXPECT_EQ(h.rt->alerts().open()[0].title, "Peringatan");
  EXPECT_EQ(h.rt->alerts().open()[0].text, "Keluar dari Soal?");
  EXPECT_EQ(h.rt->alerts().open()[0].buttons, (std::vector<std::string>{"Ya", "Tidak"}));
  h.rt->alerts().click(2);
  h.rt->advance(1000);
  EXPECT_EQ(h.scene(), "teknis");
  EXPECT_NE(h.text("119:59"), nullptr);

  h.tapButton("image/home.png");
  h.rt->alerts().click(1);
  EXPECT_EQ(h.ads("show_interstitial"), 1);
  h.rt->advance(100);
  EXPECT_EQ(h.scene(), "menuawal");
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "<missing>");  // left without scoring
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "<missing>");
}

TEST(Exits, ClockRunsOutUnderTheHomeAlert) {
  Harness h;
  h.enter("sosio");
  h.rt->advance(20 * 60 * 1000.0 - 5000);
  h.closeAd();
  h.tapButton("image/home.png");
  // This reaches 20:02, past the finish at 20:01, with the home alert still open.
  h.rt->advance(7000);
  EXPECT_FALSE(h.test().running());
  EXPECT_EQ(h.readFile("tkdkosong1.data"), "20");
  // Counted after the finish's own show; "Ya" still leaves the finished test and adds one for the
  // exit.
  const int shows = h.ads("show_interstitial");
  h.rt->alerts().click(1);
  EXPECT_EQ(h.ads("show_interstitial"), shows + 1);
  h.rt->advance(100);
  EXPECT_EQ(h.scene(), "menuawal");
}

TEST(Explanation, OpensTheCurrentQuestionBeneathTheOverlay) {
  Harness h;
  h.enter("teknis");
  finishWithAlert(h);  // nothing answered, no cell touched
  h.rt->advance(600);
  // Pressed through the overlay: the viewer opens beneath it.
  h.tapButton("image/pembahasan.png");
  auto* viewer = h.viewer();
  ASSERT_NE(viewer, nullptr);
  auto ex = h.images("image/bteknis/");
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0]->path(), "image/bteknis/1.png");
  // While the viewer is open its button is gone, so it cannot open a second one; closing brings it
  // back.
  EXPECT_EQ(h.button("image/pembahasan.png"), nullptr);
  auto* root = h.strip()->parent();
  // Climbs to the direct child of root that holds the object, so that objects at different depths
  // can be compared by index. The object must lie beneath root, or the climb would run off the top
  // of the tree.
  auto layerOf = [&](kv::DisplayObject* o) {
    while (o->parent() != root) o = o->parent();
    return root->indexOf(o);
  };
  EXPECT_LT(layerOf(viewer), layerOf(h.text("Kunci Jawab")));
  EXPECT_GT(layerOf(viewer), layerOf(h.strip()));
  EXPECT_EQ(viewer->frameBox().w, 320);
  EXPECT_EQ(viewer->frameBox().h, 480);
  EXPECT_EQ(viewer->spec().background, (std::optional<kv::Color>(kv::Color{0.5, 0.5, 0.5, 0.5})));

  auto* close = h.button("image/close.png");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->spec().width, 70);
  EXPECT_EQ(close->spec().overWidth, 65);

  h.tapButton("image/resume.png");
  h.rt->advance(300);
  // The open viewer keeps touches from the strip beneath.
  h.strip()->scrollTo(-240, std::nullopt);  // cell 7 into view
  h.tapCell(7);
  EXPECT_EQ(h.shownQuestion(kTeknis), 1);
  h.tapButton("image/close.png");
  EXPECT_EQ(h.viewer(), nullptr);
  EXPECT_NE(h.button("image/pembahasan.png"), nullptr);

  h.tapCell(7);
  h.tapButton("image/pembahasan.png");
  EXPECT_EQ(h.images("image/bteknis/")[0]->path(), "image/bteknis/7.png");
}

TEST(Explanation, UsesEachTestsFolder) {
  Harness h;
  h.enter("sosio");
  answerInTurn(h, "sosio", "kk");
  finishWithAlert(h);
  h.rt->advance(600);
  h.tapButton("image/resume.png");
  h.rt->advance(300);
  h.tapButton("image/pembahasan.png");
  // Two answers leave question 3 current, and the viewer takes its number from there.
  EXPECT_EQ(h.images("image/bsosio/")[0]->path(), "image/bsosio/3.png");
}

// Supplies images of known size in a directory that the test hands to the harness, so that scaling
// and scroll limits can be computed exactly.
class ExplanationSizes : public kt::OwnResources {
 protected:
  void SetUp() override {
    OwnResources::SetUp();
    image("image/bteknis/1.png", 300, 1200);  // taller than the screen
    image("image/bteknis/2.png", 500, 100);   // wider than 350
  }
};

TEST_F(ExplanationSizes, TallImageScrollsOverItsWholeHeightAndAWideOneIsShrunk) {
  Harness h({}, dir_.string());
  h.enter("teknis");
  finishWithAlert(h);
  h.rt->advance(600);
  h.tapButton("image/resume.png");
  h.rt->advance(300);
  h.tapButton("image/pembahasan.png");
  auto* viewer = h.viewer();
  ASSERT_NE(viewer, nullptr);
  auto* img = h.images("image/bteknis/1.png").at(0);
  EXPECT_NEAR(img->contentBounds().h, 1200, 1e-9);  // never enlarged, never shrunk here
  EXPECT_NEAR(img->contentBounds().centerX(), 160, 1e-9);
  // 240 is the screen's centre, so the image reaches from 240 - 600 = -360 down to 840.
  EXPECT_NEAR(img->contentBounds().centerY(), 240, 1e-9);
  // The image's top lies 360 above the content origin: a drag down reaches it.
  using Phase = kv::TouchEvent::Phase;
  h.rt->touch(Phase::Began, 160, 100);
  h.rt->touch(Phase::Moved, 160, 300);
  h.rt->touch(Phase::Moved, 160, 700);
  h.rt->touch(Phase::Ended, 160, 700);
  // The finger travelled 600 in total, more than the 360 available, so the scroll stops at its
  // limit.
  EXPECT_NEAR(viewer->scrollY(), 360, 1e-9);
  EXPECT_NEAR(img->contentBounds().y, 0, 1e-9);
  // A drag up reaches the close button under the image's lower edge.
  h.rt->touch(Phase::Began, 160, 400);
  // 1200 upwards from scroll 360 overshoots again; the limit puts the button's lower edge on the
  // screen's, at 480.
  h.rt->touch(Phase::Moved, 160, -800);
  h.rt->touch(Phase::Ended, 160, -800);
  auto* close = h.button("image/close.png");
  ASSERT_NE(close, nullptr);
  EXPECT_NEAR(close->contentBounds().bottom(), 480, 1e-6);
  EXPECT_NEAR(close->contentBounds().centerY(), img->contentBounds().bottom() + 5, 1e-6);
  h.tapButton("image/close.png");
  EXPECT_EQ(h.viewer(), nullptr);

  h.tapCell(2);
  h.tapButton("image/pembahasan.png");
  auto* wide = h.images("image/bteknis/2.png").at(0);
  // The width is the limit: 350 / 500 = 0.7, and 100 * 0.7 = 70 keeps the proportions.
  EXPECT_NEAR(wide->contentBounds().w, 350, 1e-9);
  EXPECT_NEAR(wide->contentBounds().h, 70, 1e-9);
}

}  // namespace
