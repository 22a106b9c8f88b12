/*
 * Runs one timed test from entry to exit. create() parses the key, clears the answers and builds
 * the parts; choosing a letter goes through set() to soal1(), which redraws the image, answer
 * buttons and strip. The finish button or the clock leads to selesai(), which scores, shows the
 * key and overlay, and saves the counts. Answers live in app().jwb, one string per question with
 * empty meaning blank, while running_ separates answering from looking back. Callbacks check
 * alive_ before they touch the scene.
 */
#include "exam/scene.h"

#include <utility>

#include "app/content.h"
#include "app/files.h"
#include "app/form.h"
#include "app/values.h"
#include "platform/ads/ads.h"
#include "platform/native/native.h"
#include "platform/resources/resources.h"

namespace kelvora {

namespace {

constexpr double kHeightLimit = 1940;  // every fit in the scene uses it

kv::Color hex(const char* text) { return app().color.hexColor(text); }

}  // namespace

TestScene::TestScene(TestSpec spec) : spec_(std::move(spec)) {}

TestScene::~TestScene() = default;

std::function<void()> TestScene::guard(std::function<void()> fn) const {
  // Only a weak pointer is captured, so a waiting callback can't prolong alive_. leaving() resets
  // alive_, which silences the callback from then on, even while the scene object still exists.
  std::weak_ptr<bool> alive = alive_;
  return [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  };
}

// --- layout and frame

TestLayout TestScene::layout(const kv::Metrics& m) const {
  TestLayout l = liveLayout(m);
  // The title size is the one layout value taken from the test's row.
  l.title.size = spec_.titleSize;
  return l;
}

StripStyle TestScene::stripStyle() const {
  StripStyle s;
  s.colors = liveStripColors();
  // The last question that scrolls the strip is 3 * 32 + 1 = 97.
  s.lastStep = 32;
  return s;
}

QuestionImages TestScene::questionImages() const {
  QuestionImages q;
  q.folder = spec_.questionFolder;
  q.ext = spec_.questionExt;
  // Shown again later, an image stands 3 further right and may be 10 wider than at entry.
  q.laterX = 163;
  return q;
}

void TestScene::drawHeaderLine() {
  drawText(group_.get(), app().judul,
           {160, m_.screenOriginY + 13, "impact.ttf", 22, hex("ffdb82")});
}

void TestScene::drawTitle() {
  if (!spec_.title.empty()) drawText(group_.get(), spec_.title, lay_.title);
}

void TestScene::drawClock() {
  countdown_ = std::make_unique<Countdown>(group_.get(), lay_.clock, spec_.minutes);
}

void TestScene::drawFrame() {
  kv::Group* g = group_.get();
  const double W = m_.actualContentWidth;
  const double safeTop = m_.safeScreenOriginY;

  // Drawn first so that it lies under the background image, whose alpha may let the white through.
  auto white = kv::newRect(g, 0, 0, m_.safeActualContentWidth, m_.safeActualContentHeight);
  white->setAnchor(0, 0);
  white->setPosition(m_.safeScreenOriginX, safeTop);
  white->setFill(1, 1, 1);

  auto bg = kv::newImageRect(g, "image/bgsoal.jpg", W, m_.safeActualContentHeight + 30);
  bg->setAnchor(0.5, 0);
  bg->setPosition(160, safeTop);
  bg->setAlpha(lay_.backgroundAlpha);

  if (lay_.bars) {
    auto top = kv::newImage(g, "image/topbar.png");
    top->setAnchor(0.5, 0);
    top->setPosition(160, safeTop);
    fitScale(*top, top->naturalWidth(), top->naturalHeight(), lay_.barFitWidth, kHeightLimit);

    auto bottom = kv::newImage(g, "image/botbar.png");
    bottom->setAnchor(0.5, 1);
    bottom->setPosition(160, 480 - m_.screenOriginY);
    fitScale(*bottom, bottom->naturalWidth(), bottom->naturalHeight(), lay_.barFitWidth,
             kHeightLimit);
  }

  // The texts come after the bars so that they are drawn over them.
  drawHeaderLine();
  drawTitle();
  drawClock();
}

// --- `new`

kv::GroupPtr TestScene::create() {
  // Metrics and layout come first: the drawing and the parts below read m_ and lay_.
  m_ = kv::rt().metrics();
  lay_ = layout(m_);

  // The layers land on the stage; the scene manager adopts them above the scene's content,
  // the first made topmost: the overlay above the explanation layer.
  group_ = std::make_shared<kv::Group>();
  overlay_ = std::make_unique<ResultOverlay>();
  kv::prefetchImages(ResultOverlay::images());  // the finish shows them without a wait
  if (!spec_.explanationFolder.empty())
    explanation_ = std::make_unique<ExplanationViewer>(spec_.explanationFolder);

  running_ = true;
  benar_ = salah_ = kosong_ = 0;
  // The key's length is the question count, so it must be parsed before the answers are sized and
  // the strip is built.
  k_ = parseKey(content::answerKey(spec_.key));
  // The answers are held by the app, not the scene; this wipes what an earlier test left there.
  app().jwb.assign(k_.size(), "");

  armAdSchedule();
  drawFrame();
  // When time runs out the test finishes directly, without the alert about open questions.
  countdown_->start(guard([this] {
    if (running_) selesai();
  }));

  // Strip first, then the question view: adopted in that order, the view ends beneath.
  strip_ = std::make_unique<Strip>(m_, lay_.stripY, stripStyle(), questionCount(),
                                   [this](int n) { soal1(n); });
  view_ = std::make_unique<QuestionView>(m_, lay_, questionImages());
  // guard() wraps only callbacks without arguments, so this one makes the same check by hand.
  std::weak_ptr<bool> alive = alive_;
  answers_ =
      std::make_unique<AnswerRow>(group_.get(), lay_.answerRow, [this, alive](int n, int letter) {
        if (!alive.expired()) set(n, letter);
      });
  current_ = 1;
  // Question 1 is shown without soal1(), which keeps the entry placement and the strip's entry
  // colour until a question is opened. With an empty key nothing is shown.
  if (questionCount() > 0) {
    view_->show(1, true);
    pilihan1(1);
  }
  drawBottomRow();
  return group_;
}

void TestScene::clean() { ads_.cancel(); }

// --- question view and answer buttons

void TestScene::soal1(int n) {
  // Numbers outside 1 to questionCount() are ignored, leaving the current question in place.
  if (n < 1 || n > questionCount()) return;
  // fbahas() later opens the explanation for this number.
  current_ = n;
  view_->show(n, false);
  view_->scrollToTop();
  kv::prefetchImages(ResultOverlay::images());  // still wanted, whatever came since
  pilihan1(n);
  setcolor(n);
  onQuestionShown(n);
}

void TestScene::pilihan1(int n) {
  const auto& jwb = app().jwb;
  // A number without a stored answer is passed on with an empty letter instead of reading past the
  // list.
  answers_->rebuild(n, n >= 1 && n <= static_cast<int>(jwb.size()) ? jwb[n - 1] : "", running_);
}

void TestScene::set(int n, int letter) {
  auto& jwb = app().jwb;
  if (n < 1 || n > static_cast<int>(jwb.size())) return;
  strip_->autoscroll(n);
  // letter is a zero-based index into kAnswerLetters. The answer is stored before soal1() runs,
  // because soal1() redraws the letters from this list.
  jwb[n - 1] = kAnswerLetters[letter];
  // The next open question after n; none before it is sought.
  for (int i = n + 1; i <= questionCount(); ++i) {
    // With 1, 2 and 4 answered out of 5, answering 2 opens 3; answering 5 stays on 5 although 3 is
    // still blank.
    if (jwb[i - 1].empty()) {
      soal1(i);
      return;
    }
  }
  // No open question follows, so n is shown again to display its new letter.
  soal1(n);
}

// --- question strip

void TestScene::setcolor(int n) {
  // Letters are redrawn on each showing, which is how a new answer reaches the strip.
  keluarj();
  strip_->highlight(n, running_);
}

void TestScene::keluarj() { strip_->showAnswers(app().jwb); }

void TestScene::keluarjbenar() { strip_->showKey(k_); }

// --- finish, scoring, score files

std::string TestScene::finishAlertText() const { return "Masih ada soal belum terjawab, yakin?"; }

void TestScene::fawalselesai() {
  // When every question has an answer the test ends at once; the alert appears only if some are
  // blank.
  int answered = 0;
  for (const auto& a : app().jwb)
    if (!a.empty()) ++answered;
  if (answered >= questionCount()) {
    selesai();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  kv::rt().alerts().show("Peringatan", finishAlertText(), {"Ya", "Tidak"},
                         [this, alive](const kv::AlertEvent& ev) {
                           // The alert can outlast the scene, so this check must come before any
                           // use of the members.
                           if (alive.expired()) return;
                           // Index 1 is "Ya"; "Tidak" or closing the alert another way lets the
                           // test go on.
                           if (ev.action == kv::AlertEvent::Action::Clicked && ev.index == 1)
                             selesai();
                         });
}

void TestScene::selesai() {
  if (!running_) return;  // a test finishes once
  if (adOnFinish()) adAction();
  finishButton_->setAlpha(0);
  homeButton_->setAlpha(0);
  answers_->hide();
  // From here on questions can still be opened, but the strip keeps its result fills and the
  // answer row is rebuilt as not running.
  running_ = false;
  countdown_->stop();
  // Scoring must precede penilaian() and saveScores(), since both read the counts it sets.
  scoreQuestions();
  keluarjbenar();
  penilaian();
  saveScores();
}

void TestScene::scoreQuestions() {
  sheet_ = score(k_, app().jwb);
  for (int i = 1; i <= questionCount(); ++i) {
    const Outcome o = sheet_.outcomes[i - 1];
    // Weighted questions get no right or wrong mark. Of the rest, anything but Correct, blanks
    // included, is marked wrong.
    if (o != Outcome::Weighted) strip_->mark(i, o == Outcome::Correct);
  }
  benar_ = sheet_.counts.benar;
  salah_ = sheet_.counts.salah;
  kosong_ = sheet_.counts.kosong;
}

void TestScene::saveScores() {
  benar1 = benar_;
  salah1 = salah_;
  kosong1 = kosong_;
  // One set: a crash never leaves new correct counts beside old wrong and blank counts.
  writeFiles({{spec_.files.benar, numberText(benar1)},
              {spec_.files.salah, numberText(salah1)},
              {spec_.files.kosong, numberText(kosong1)}});
}

// --- result overlay and exits

OverlaySpec TestScene::overlay() const {
  // Each correct answer is worth 5 points, so 20 correct show a score of 100.
  return liveOverlay(m_, numberText(benar_ * 5), benar_, salah_, kosong_);
}

void TestScene::penilaian() {
  // This button exists only when the test has an explanation folder.
  if (bbahas) bbahas->setAlpha(1);
  overlay_->build(m_, overlay(), guard([this] { onKeyButton(); }),
                  guard([this] { leave(Exit::Lanjut); }));
}

void TestScene::revealKey(double fadeMs) {
  // The continue button has been hidden since create(); it appears as the overlay starts to fade.
  continueButton_->setAlpha(1);
  overlay_->fadeOut(fadeMs);
}

void TestScene::showHomeAlert() {
  std::weak_ptr<bool> alive = alive_;
  kv::rt().alerts().show("Peringatan", "Keluar dari Soal?", {"Ya", "Tidak"},
                         [this, alive](const kv::AlertEvent& ev) {
                           if (alive.expired()) return;
                           if (ev.action != kv::AlertEvent::Action::Clicked || ev.index != 1)
                             return;
                           if (adOnHome()) adAction();
                           // Going home this way neither scores the test nor writes the score
                           // files.
                           countdown_->stop();
                           leave(Exit::Home);
                         });
}

void TestScene::leave(Exit e) {
  const TestExits& x = spec_.exits;
  kv::rt().scenes().gotoScene(e == Exit::Lanjut ? x.lanjut : e == Exit::Continue ? x.cont : x.home);
}

void TestScene::drawBottomRow() {
  kv::Group* g = group_.get();
  const double y = lay_.bottomY;
  finishButton_ = kv::newButton(g, "image/next.png", lay_.finish.idle, lay_.finish.pressed,
                                160 + 130, y, guard([this] { fawalselesai(); }));
  homeButton_ = kv::newButton(g, "image/home.png", lay_.home.idle, lay_.home.pressed, 160 + 70, y,
                              guard([this] { showHomeAlert(); }));
  // Shares its place with the finish button, which selesai() hides before revealKey() shows this
  // one.
  continueButton_ = kv::newButton(g, "image/next.png", lay_.cont.idle, lay_.cont.pressed, 160 + 130,
                                  y, guard([this] { leave(Exit::Continue); }));
  continueButton_->setAlpha(0);
  if (explanation_) {
    // Takes the home button's place in the same way once the test is finished.
    bbahas =
        kv::newButton(g, "image/pembahasan.png", 57, 55, 160 + 70, y, guard([this] { fbahas(); }));
    bbahas->setAlpha(0);
  }
}

// --- explanation viewer

void TestScene::fbahas() {
  if (!explanation_ || explanation_->isOpen()) return;
  // Opens at the question now shown. The button stays hidden while the viewer is open, and
  // tutupbahas() brings it back.
  explanation_->open(m_, current_, guard([this] { tutupbahas(); }));
  if (bbahas) bbahas->setAlpha(0);
}

void TestScene::tutupbahas() {
  if (!explanation_ || !explanation_->isOpen()) return;
  explanation_->close();
  if (bbahas) bbahas->setAlpha(1);
}

// --- ad schedule

void TestScene::armAdSchedule() {
  // Delays count from create(): 12000 asks for an ad 12 seconds after entry.
  for (double d : spec_.adDelays)
    ads_.arm(d, guard([this] { adAction(); }), AdSchedule::Owner::Scene);
}

void TestScene::adAction() {
  kv::Runtime& r = kv::rt();
  r.ads().show("interstitial");
  // Never cancelled: it runs even after the scene has been left.
  tim4 = r.delay(1000, [] { kv::rt().ads().load("interstitial"); });
}

}  // namespace kelvora
