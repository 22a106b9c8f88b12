/*
 * Runs one timed multiple-choice test from build to exit. create() resets the state, arms the
 * timers and builds the strip, the question view and the buttons. A press on an answer goes
 * through set() to soal1(), which swaps the image and rebuilds the buttons and the strip's letters
 * from app().jwb, the answer sheet that scoring reads as well. The countdown or the finish button
 * leads to selesai(), which scores, writes the counts and fades in the result overlay. running_
 * separates answering from looking back, and alive_ keeps late callbacks off a destroyed scene.
 */
#include "exam/live.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/content.h"
#include "app/files.h"
#include "app/form.h"
#include "app/values.h"
#include "platform/ads/ads.h"
#include "platform/native/native.h"

namespace kelvora {

namespace {

const char* const kLetters[5] = {"A", "B", "C", "D", "E"};
const char* const kButtonFiles[5] = {"a", "b", "c", "d", "e"};
// The buttons stand 60 apart, at 42, 102, 162, 222 and 282.
constexpr double kButtonX[5] = {160 - 118, 160 - 58, 160 + 2, 160 + 62, 160 + 122};
constexpr double kHeightLimit = 1940;  // every fit in the scene uses it

// The strip's one row: cells, numbers, chosen letters and key letters share it.
double stripRowY(const kv::Metrics& m) { return 20 - 0.1 * m.screenOriginY; }

kv::Color hex(const char* text) { return app().color.hexColor(text); }

std::shared_ptr<kv::Text> makeText(kv::Group* parent, const std::string& text, double x, double y,
                                   const std::string& font, double size, kv::Color color) {
  auto t = kv::newText(parent, text, x, y, font, size);
  t->setFill(color);
  return t;
}

}  // namespace

// Keeps its own copy of the row, so the caller's need not outlive the scene. Nothing is built
// until create().
LiveTest::LiveTest(const LiveTestConfig& cfg) : cfg_(cfg) {}

LiveTest::~LiveTest() = default;

// The wrapper holds only a weak pointer, so a pending callback does not keep the scene alive. Once
// alive_ dies with the scene, fn is skipped; its captured this would dangle by then.
std::function<void()> LiveTest::guard(std::function<void()> fn) const {
  std::weak_ptr<bool> alive = alive_;
  return [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  };
}

// --- layout and frame

TestLayout LiveTest::layout(const kv::Metrics& m) const {
  TestLayout l;
  const double safeTop = m.safeScreenOriginY;
  switch (heightClass(m.actualContentHeight)) {
    case 1:
      l.scheight = 200;
      l.viewTop = safeTop + 70;
      l.imageTop = -14;  // the image's top 14 units are out of view at rest
      // With safeTop 0 the view spans 70 to 270, the answers sit at 300, the strip at 350 and the
      // bottom row at 396. In the two tallest classes the answer row is a constant instead, so a
      // change of safeTop moves only the view.
      l.answerRow = l.viewTop + l.scheight + 30;
      l.stripY = l.answerRow + 50;
      l.bottomY = l.stripY + 46;
      break;
    case 2:
      l.scheight = 270;
      l.viewTop = safeTop + 65;
      l.answerRow = l.viewTop + l.scheight + 30;
      l.stripY = l.answerRow + 50;
      l.bottomY = l.stripY + 55;
      break;
    case 3:
      l.scheight = 300;
      l.viewTop = safeTop + 65;
      l.answerRow = 336;  // fixed, not tied to the view's top
      l.stripY = l.answerRow + 70;
      l.bottomY = l.stripY + 75;
      break;
    default:
      l.scheight = 340;
      l.viewTop = safeTop + 65;
      l.answerRow = 340;
      l.stripY = l.answerRow + 70;
      l.bottomY = l.stripY + 75;
      break;
  }
  const bool low = heightClass(m.actualContentHeight) == 1;
  l.titleY = safeTop + (low ? 55 : 48);
  // On a 320 wide screen the clock is centred at 256 in the lowest class and at 268.8 in the
  // others.
  l.clockX = (low ? 0.8 : 0.84) * m.actualContentWidth;  // of the background's width, from x 0
  l.clockY = safeTop + (low ? 17 : 15);
  return l;
}

void LiveTest::drawFrame() {
  kv::Group* g = group_.get();
  const double W = m_.actualContentWidth;
  const double safeTop = m_.safeScreenOriginY;

  auto white = kv::newRect(g, 0, 0, m_.safeActualContentWidth, m_.safeActualContentHeight);
  white->setAnchor(0, 0);
  white->setPosition(m_.safeScreenOriginX, safeTop);
  white->setFill(1, 1, 1);

  auto bg = kv::newImageRect(g, "image/bgsoal.jpg", W, m_.safeActualContentHeight + 30);
  bg->setAnchor(0.5, 0);
  bg->setPosition(160, safeTop);
  bg->setAlpha(0.1);

  auto top = kv::newImage(g, "image/topbar.png");
  top->setAnchor(0.5, 0);
  top->setPosition(160, safeTop);
  fitScale(*top, top->naturalWidth(), top->naturalHeight(), W, kHeightLimit);

  auto bottom = kv::newImage(g, "image/botbar.png");
  bottom->setAnchor(0.5, 1);
  // The screen's bottom lies as far below 480 as its top lies above 0: a screenOriginY of -44 puts
  // the bar's lower edge at 524.
  bottom->setPosition(160, 480 - m_.screenOriginY);
  fitScale(*bottom, bottom->naturalWidth(), bottom->naturalHeight(), W, kHeightLimit);

  makeText(g, app().judul, 160, m_.screenOriginY + 13, "impact.ttf", 22, hex("ffdb82"));
  makeText(g, cfg_.title, 160, lay_.titleY, "paragon.ttf", cfg_.titleSize, hex("1180bf"));
  clock_ = makeText(g, clockText(menit_, detik_), lay_.clockX, lay_.clockY, "NexaB.otf", 20,
                    kv::Color{0, 0, 0.5, 1});
}

StripColors LiveTest::stripColors() const {
  StripColors c;
  c.background = hex("f3d372");
  c.idle = hex("e98918");
  c.shown = hex("dfc134");
  c.outline = hex("ea9809");
  c.correct = hex("dfc134");
  c.wrong = kv::Color{0.5, 0.5, 0.5, 1};
  return c;
}

// --- `new`

kv::GroupPtr LiveTest::create() {
  kv::Runtime& r = kv::rt();
  m_ = r.metrics();
  lay_ = layout(m_);
  colors_ = stripColors();
  const double W = m_.actualContentWidth;
  const double top = m_.screenOriginY;

  // The two layers land on the stage; the scene manager adopts them above the scene's
  // content, the first made topmost: the overlay above the explanation layer.
  group_ = std::make_shared<kv::Group>();
  overlay_ = kv::newGroup(nullptr);
  explanation_ = kv::newGroup(nullptr);

  // Must be set before pilihan1() below, because tombol() builds no button while this is false.
  running_ = true;
  // scoreQuestions() only adds to these counters, so they have to start at zero.
  benar_ = salah_ = kosong_ = 0;
  k_ = content::answerKey(cfg_.key);
  // Drops the answers of any earlier test and gives each question one empty entry.
  // scoreQuestions() indexes this list by the key's length without a check, so the two sizes must
  // agree.
  app().jwb.assign(k_.size(), "");

  armAdSchedule();

  // The clock is set before drawFrame(), which draws its first text from these two values.
  menit_ = cfg_.minutes;
  detik_ = 0;
  drawFrame();

  // The first tick comes a second after the build.
  countdown_ = r.delay(1000, guard([this] { waktu(); }), 0);

  // Strip first, then the question view: adopted in that order, the view ends beneath.
  kv::ScrollViewSpec ss;
  ss.x = 160;
  ss.y = lay_.stripY;
  ss.width = W;
  // With a screenOriginY of -44 the strip is 48.8 high, stripRowY() gives half of that, 24.4, and
  // the cells are 34.4 high, which leaves 7.2 above and below them.
  ss.height = 40 - 0.2 * top;
  ss.horizontal = true;
  ss.vertical = false;
  ss.background = colors_.background;
  strip_ = kv::newScrollView(nullptr, ss);

  kv::ScrollViewSpec vs;
  vs.x = 160;
  vs.y = lay_.viewTop;
  vs.anchorY = 0;
  vs.width = W;
  vs.height = lay_.scheight;
  view_ = kv::newScrollView(nullptr, vs);

  current_ = 1;
  // An empty key leaves the scene without a question image and answer buttons; the strip then has
  // no cells.
  if (questionCount() > 0) {
    placeQuestion(1, true);
    pilihan1(1);
  }

  const double rowY = stripRowY(m_);
  cells_.clear();
  for (int i = 1; i <= questionCount(); ++i) {
    // Cells repeat every 80 units: cell 1 is centred at 40, cell 2 at 120. At a width of 70 they
    // leave gaps of 10. autoscroll() and both letter rows rely on this spacing.
    const double x = 40 + 80.0 * (i - 1);
    auto cell = kv::newRect(&strip_->content(), x, rowY, 70, 30 - 0.1 * top);
    cell->name = std::to_string(i).insert(0, 1, 't');
    cell->setFill(i == 1 ? colors_.shown : colors_.idle);
    if (i == 1) cell->setStroke(colors_.outline, 1);
    // guard() wraps only callbacks without arguments or result, so the touch handler makes the
    // same check itself and reports the touch as not handled once the scene is gone.
    std::weak_ptr<bool> alive = alive_;
    cell->onTouch(
        [this, alive, i](const kv::TouchEvent& e) { return !alive.expired() && cellTouch(i, e); });
    cells_.push_back(cell);
    makeText(&strip_->content(), std::to_string(i), x, rowY, kv::kSystemFontBold, 18,
             kv::Color{0, 0, 0, 1});
  }

  drawBottomRow();
  return group_;
}

// Only the scheduled ads are cancelled; a reload that adAction() has already queued still runs.
void LiveTest::clean() {
  for (auto& h : adTimers_)
    if (h) kv::rt().cancel(h);
  adTimers_.clear();
}

// --- question view and answer buttons

void LiveTest::placeQuestion(int n, bool atEntry) {
  // Replaces the handle but does not take an earlier image off the view. soal1() removes the old
  // one before it calls this.
  question_ =
      kv::newImage(&view_->content(), cfg_.questionFolder + std::to_string(n) + cfg_.questionExt);
  question_->setAnchor(0.5, 0);
  // Shown again later, an image stands 3 further right and may be 10 wider than at entry.
  question_->setPosition(atEntry ? 160 : 163, lay_.imageTop);
  fitScale(*question_, question_->naturalWidth(), question_->naturalHeight(),
           atEntry ? 320 + 30 : 320 + 40, kHeightLimit);
}

void LiveTest::soal1(int n) {
  if (n < 1 || n > questionCount()) return;
  kv::remove(question_);
  question_.reset();
  // Set before pilihan1(), since tombol() reads current_ to decide which question its button
  // answers. After the finish this path still serves to look back through the questions, without
  // answer buttons.
  current_ = n;
  placeQuestion(n, false);
  view_->scrollTo(std::nullopt, 0);
  pilihan1(n);
  setcolor(n);
}

void LiveTest::pilihan1(int n) {
  // The press that brought us here may be one of these buttons: keep them alive until the
  // next rebuild, so that none is freed while its own handler runs.
  oldButtons_.clear();
  // Empty slots are normal after the finish: the hidden buttons are removed once and tombol()
  // makes no new ones.
  for (auto& b : j_) {
    if (!b) continue;
    b->removeSelf();
    oldButtons_.push_back(std::move(b));
    b.reset();
  }
  const auto& jwb = app().jwb;
  for (int i = 0; i < 5; ++i)
    tombol(i, n >= 1 && n <= static_cast<int>(jwb.size()) && jwb[n - 1] == kLetters[i]);
}

void LiveTest::tombol(int letter, bool highlighted) {
  if (!running_) return;
  // The number is copied into the handler, so a press answers the question the button was built
  // for, even if current_ has changed since.
  const int n = current_;
  // Letter 2 gives "image/button/c.png", or "image/button/c1.png" when it is the chosen answer.
  const std::string file =
      std::string("image/button/") + kButtonFiles[letter] + (highlighted ? "1" : "") + ".png";
  j_[letter] = kv::newButton(group_.get(), file, 50, 55, kButtonX[letter], lay_.answerRow,
                             guard([this, n, letter] { set(n, letter); }));
}

// Stores the answer and moves on. With questions 1 and 3 answered, a press on question 2 goes to
// 4. If nothing after n is open, n is shown again, which redraws its buttons with the new choice
// highlighted.
void LiveTest::set(int n, int letter) {
  auto& jwb = app().jwb;
  if (n < 1 || n > static_cast<int>(jwb.size())) return;
  autoscroll(n);
  jwb[n - 1] = kLetters[letter];
  // The next open question after n; none before it is sought.
  for (int i = n + 1; i <= questionCount(); ++i) {
    if (jwb[i - 1].empty()) {
      soal1(i);
      return;
    }
  }
  soal1(n);
}

void LiveTest::autoscroll(int n) {
  // Questions 4, 7, ..., 97 bring their cell to the strip's left end.
  if (n < 4 || (n - 1) % 3 != 0) return;
  // Question 7 gives m = 2 and an offset of -480. Its cell is centred at 40 + 80 * 6 = 520, so it
  // comes to rest at 40, where cell 1 stood. The limit of 32 belongs to question 97.
  const int m = (n - 1) / 3;
  if (m > 32) return;
  strip_->scrollTo(-240.0 * m, std::nullopt);
}

// --- question strip

void LiveTest::setcolor(int n) {
  keluarj();
  for (auto& c : cells_) {
    // After the finish the fills carry the result colours and must stay; only the outline still
    // follows the shown question.
    if (running_) c->setFill(colors_.idle);
    c->clearStroke();
  }
  if (n < 1 || n > static_cast<int>(cells_.size())) return;
  if (running_) cells_[n - 1]->setFill(colors_.shown);
  cells_[n - 1]->setStroke(colors_.outline, 1);
}

void LiveTest::keluarj() {
  // The whole row is removed and rebuilt, so a changed answer does not leave its old letter under
  // the new one.
  for (auto& t : letters_) kv::remove(t);
  letters_.clear();
  const auto& jwb = app().jwb;
  const double rowY = stripRowY(m_);
  for (int i = 1; i <= questionCount(); ++i) {
    const std::string& a = i <= static_cast<int>(jwb.size()) ? jwb[i - 1] : std::string();
    // The chosen letter sits 23 left of its cell's centre, 17 against 40 for question 1;
    // keluarjbenar() puts the key letter 23 to the right, at 63.
    letters_.push_back(makeText(&strip_->content(), a, 17 + 80.0 * (i - 1), rowY,
                                kv::kSystemFontBold, 18, kv::Color{0.05, 0.05, 0.4, 1}));
  }
}

// No handles are kept, so a second call would draw a second row over the first. selesai() gets
// here once per build.
void LiveTest::keluarjbenar() {
  const double rowY = stripRowY(m_);
  for (int i = 1; i <= questionCount(); ++i)
    makeText(&strip_->content(), k_[i - 1], 63 + 80.0 * (i - 1), rowY, kv::kSystemFontBold, 18,
             kv::Color{0, 0.4, 0, 1});
}

bool LiveTest::cellTouch(int i, const kv::TouchEvent& e) {
  switch (e.phase) {
    case kv::TouchEvent::Phase::Moved:
      // Each move gives up the focus for this touch before the strip may take it. A sideways drift
      // of exactly 10 still counts as a tap, and the question opens when the touch ends.
      kv::rt().setFocus(nullptr, e.id);
      // Only the sideways distance decides; more than 10 hands the touch to the strip.
      if (std::abs(e.x - e.xStart) > 10) strip_->takeFocus(e);
      break;
    case kv::TouchEvent::Phase::Ended:
      soal1(i);
      break;
    default:
      break;
  }
  return true;
}

// --- countdown, finish, scoring, score files

void LiveTest::waktu() {
  // The test ends one tick after zero is shown. From 1:00 the first tick gives 0:59, the 60th
  // gives 0:00 and the 61st calls selesai(). A config with 0 minutes ends on the first tick.
  if (menit_ < 1 && detik_ < 1) {
    if (running_) selesai();
    return;
  }
  if (--detik_ < 0) {
    // Borrows a minute: at 2:00 the seconds drop to -1 and become 59 while the minutes drop to 1.
    detik_ = 59;
    --menit_;
  }
  const std::string t = clockText(menit_, detik_);
  clock_->setText(t);
  kv::print(t);
}

std::string LiveTest::finishAlertText() const { return "Masih ada soal belum terjawab, yakin?"; }

void LiveTest::fawalselesai() {
  int answered = 0;
  for (const auto& a : app().jwb)
    if (!a.empty()) ++answered;
  // A full sheet ends the test at once; the question is put only while something is still blank.
  if (answered >= questionCount()) {
    selesai();
    return;
  }
  // The countdown goes on behind the alert. If time runs out first, selesai() has already run, and
  // a later "Ya" stops at its running_ check.
  std::weak_ptr<bool> alive = alive_;
  kv::rt().alerts().show("Peringatan", finishAlertText(), {"Ya", "Tidak"},
                         [this, alive](const kv::AlertEvent& ev) {
                           if (alive.expired()) return;
                           if (ev.action == kv::AlertEvent::Action::Clicked && ev.index == 1)
                             selesai();
                         });
}

void LiveTest::selesai() {
  if (!running_) return;  // a test finishes once
  finishAd();
  // The finish and home buttons make room: the continue button lies in the first one's place and
  // the explanation button in the second's. penilaian() and revealKey() bring those up.
  finishButton_->setAlpha(0);
  homeButton_->setAlpha(0);
  for (auto& b : j_)
    if (b) b->setAlpha(0);
  // From here on tombol() builds nothing and setcolor() leaves the fills alone, so the colours
  // that scoring gives the cells survive later question changes.
  running_ = false;
  kv::rt().cancel(countdown_);
  countdown_.reset();
  // Scoring comes before penilaian() and the saves, which both read the counters it fills.
  scoreQuestions();
  keluarjbenar();
  penilaian();
  benar1 = benar_;
  savebenar();
  salah1 = salah_;
  savesalah();
  kosong1 = kosong_;
  savekosong();
}

void LiveTest::scoreQuestions() {
  const auto& jwb = app().jwb;
  for (int i = 1; i <= questionCount(); ++i) {
    const std::string& a = jwb[i - 1];
    // The texts are compared whole. An entry of "-" never matches, since set() stores only the
    // letters A to E: such a question counts as wrong when answered and as blank when not.
    if (a == k_[i - 1]) {
      ++benar_;
      markCell(i, true);
    } else {
      if (a.empty())
        ++kosong_;
      else
        ++salah_;
      markCell(i, false);
    }
  }
}

// Colours the cell and lays a 20 by 20 mark 15 below its centre. A wrong and a blank answer look
// the same here. gbenar and gsalah each keep just the latest mark of their kind.
void LiveTest::markCell(int i, bool correct) {
  auto& cell = cells_[i - 1];
  cell->setFill(correct ? colors_.correct : colors_.wrong);
  auto mark =
      kv::newImageRect(&strip_->content(), correct ? "image/benar.png" : "image/salah.png", 20, 20);
  mark->setPosition(cell->x(), cell->y() + 15);
  (correct ? gbenar : gsalah) = mark;
}

// The three savers write the copies, not the running counters, so selesai() has to assign each
// copy before its save.
void LiveTest::savebenar() { writeScore("tkdbenar1.data", benar1); }
void LiveTest::savesalah() { writeScore("tkdsalah1.data", salah1); }
void LiveTest::savekosong() { writeScore("tkdkosong1.data", kosong1); }

// --- result overlay and exits

void LiveTest::penilaian() {
  if (bbahas) bbahas->setAlpha(1);
  // The controls go first because they include the full-screen veil and sheet, which would cover
  // the results if drawn after them.
  drawOverlayControls();
  drawOverlayResults();
  // Starts invisible so that the 500 ms fade runs from 0 to 1.
  overlay_->setAlpha(0);
  kv::TransitionOptions t;
  t.time = 500;
  trans3 = kv::rt().to(overlay_, {{kv::Prop::Alpha, 1}}, t);
}

void LiveTest::drawOverlayControls() {
  kv::Group* o = overlay_.get();
  const double W = m_.actualContentWidth, H = m_.actualContentHeight;
  auto veil = kv::newRect(o, 160, 240, W, H);
  veil->setFill(0.6, 0.6, 0.6);
  veil->setAlpha(0.9);
  auto sheet = kv::newImageRect(o, "image/penilaian.png", W, H);
  sheet->setPosition(160, 240);

  const kv::Color labelColor{0.1, 0.3, 0.7, 1};
  // On a 480 high screen the buttons are centred at 302.4 and their labels at 342.4.
  const double by = 0.63 * H;
  kv::newButton(o, "image/resume.png", 50, 47, 160 - 50, by, guard([this] { onKeyButton(); }));
  makeText(o, "Kunci Jawab", 160 - 50, by + 40, "paragon.ttf", 13, labelColor);
  kv::newButton(o, "image/next2.png", 50, 47, 160 + 50, by, guard([this] { leave(Exit::Lanjut); }));
  auto lanjut = makeText(o, "Lanjut", 160 + 32, by + 40, "paragon.ttf", 13, labelColor);
  lanjut->setAnchor(0, 0.5);  // its left edge at 192
  lanjut->setPosition(160 + 32, by + 40);
}

void LiveTest::drawOverlayResults() {
  kv::Group* o = overlay_.get();
  const double sy = 0.23 * m_.actualContentHeight;
  // Five points for each correct answer, rounded to one decimal: 28 correct give 1400 / 10 = 140.
  makeText(o, numberText(std::round(benar_ * 5 * 10.0) / 10), 160, sy, "paragon.ttf", 48,
           kv::Color{0, 0, 0.8, 1});
  const kv::Color black{0, 0, 0, 1};
  const double cx[3] = {160 - 95, 160 + 10, 160 + 95};
  const char* labels[3] = {"Benar", "Salah", "Kosong"};
  const int values[3] = {benar_, salah_, kosong_};
  for (int c = 0; c < 3; ++c) {
    makeText(o, labels[c], cx[c], sy + 85, "paragon.ttf", 19, black);
    makeText(o, numberText(values[c]), cx[c], sy + 115, "paragon.ttf", 21, black);
  }
}

void LiveTest::onKeyButton() { revealKey(200); }

// Uncovers the marked test under the results. From there the explanation button, already shown by
// penilaian(), and the continue button are the ways on.
void LiveTest::revealKey(double fadeMs) {
  continueButton_->setAlpha(1);
  // Pressed while the fade-in still runs: the latest fade wins, so the overlay ends hidden.
  kv::rt().cancel(trans3);
  kv::TransitionOptions t;
  t.time = fadeMs;
  trans3 = kv::rt().to(overlay_, {{kv::Prop::Alpha, 0}}, t);
}

void LiveTest::showHomeAlert() {
  std::weak_ptr<bool> alive = alive_;
  kv::rt().alerts().show("Peringatan", "Keluar dari Soal?", {"Ya", "Tidak"},
                         [this, alive](const kv::AlertEvent& ev) {
                           if (alive.expired()) return;
                           if (ev.action != kv::AlertEvent::Action::Clicked || ev.index != 1)
                             return;
                           adAction();
                           // Stopped before the scene change, so that no further tick can reach
                           // selesai() while the scene is being left.
                           kv::rt().cancel(countdown_);
                           countdown_.reset();
                           leave(Exit::Home);
                         });
}

// Here each exit leads to the configured scene; an override of exitTo() can tell them apart.
void LiveTest::leave(Exit e) { kv::rt().scenes().gotoScene(exitTo(e)); }

void LiveTest::drawBottomRow() {
  kv::Group* g = group_.get();
  // For a screenOriginY of -44 this is -4.4, and subtracting it enlarges a 55 by 52 button to 59.4
  // by 56.4.
  const double off = 0.1 * m_.screenOriginY;  // origin offset: grows the buttons on tall screens
  const double y = lay_.bottomY;
  finishButton_ = kv::newButton(g, "image/next.png", 55 - off, 52 - off, 160 + 130, y,
                                guard([this] { fawalselesai(); }));
  homeButton_ = kv::newButton(g, "image/home.png", 55 - off, 52 - off, 160 + 70, y,
                              guard([this] { showHomeAlert(); }));
  continueButton_ = kv::newButton(g, "image/next.png", 50 - off, 47 - off, 160 + 130, y,
                                  guard([this] { leave(Exit::Continue); }));
  continueButton_->setAlpha(0);
  drawExplanationButton();
}

void LiveTest::drawExplanationButton() {
  // Lies exactly on the home button, so it stays hidden until penilaian() shows it.
  bbahas = kv::newButton(group_.get(), "image/pembahasan.png", 57, 55, 160 + 70, lay_.bottomY,
                         guard([this] { fbahas(); }));
  bbahas->setAlpha(0);
}

// --- explanation viewer

void LiveTest::fbahas() {
  if (scbahas) return;  // at most one viewer
  closedViewer_.reset();
  kv::ScrollViewSpec s;
  s.x = 160;
  s.y = 240;
  s.width = m_.actualContentWidth;
  s.height = m_.actualContentHeight;
  s.background = kv::Color{0.5, 0.5, 0.5, 0.5};
  scbahas = kv::newScrollView(explanation_.get(), s);

  // An image taller than the screen has its top above the content origin; the scroll view's
  // range covers content on both sides of the origin, so the whole image can be scrolled to.
  pembahasan = kv::newImage(&scbahas->content(),
                            cfg_.explanationFolder + std::to_string(current_) + ".png", 160, 240);
  fitScale(*pembahasan, pembahasan->naturalWidth(), pembahasan->naturalHeight(), 320 + 30,
           kHeightLimit);
  const double shownH = pembahasan->naturalHeight() * pembahasan->yScale();
  // Placed 5 below the image's lower edge, measured to the button's centre. An image 1000 high at
  // scale 0.5 shows 500, so its edge is at 490 and the button at 495.
  bbahas2 = kv::newButton(&scbahas->content(), "image/close.png", 70, 65, pembahasan->x(),
                          240 + 5 + shownH / 2, guard([this] { tutupbahas(); }));
  // Hidden while the viewer is open; tutupbahas() shows it again.
  if (bbahas) bbahas->setAlpha(0);
}

void LiveTest::tutupbahas() {
  if (!scbahas) return;
  // The close button's own press got us here: keep the viewer alive until the next opening.
  closedViewer_ = scbahas;
  scbahas->removeSelf();
  // An empty scbahas is what marks the viewer as closed, and fbahas() opens a new one only then.
  scbahas.reset();
  pembahasan.reset();
  bbahas2.reset();
  if (bbahas) bbahas->setAlpha(1);
}

// --- ad schedule

void LiveTest::armAdSchedule() {
  adTimers_.clear();
  // The delays all count from the build, not from one another, so their order in the config does
  // not matter.
  for (double d : cfg_.adDelays)
    adTimers_.push_back(kv::rt().delay(d, guard([this] { adAction(); })));
}

// Shows an ad, then asks for the next one a second later. The delayed callback captures nothing of
// the scene and so needs no guard.
void LiveTest::adAction() {
  kv::Runtime& r = kv::rt();
  r.ads().show("interstitial");
  // Never cancelled: it runs even after the scene has been left.
  tim4 = r.delay(1000, [] { kv::rt().ads().load("interstitial"); });
}

}  // namespace kelvora
