/*
 * Draws the question strip and turns touches on its cells into calls of open_. Cells sit 80 apart
 * in a scroll view, and the numbers, chosen letters and key letters are placed by the same step.
 * While the test runs the fills show the current question; afterwards they hold the results and
 * only the outline moves.
 */
#include "exam/strip.h"

#include <algorithm>
#include <cmath>

#include "app/values.h"

namespace kelvora {

namespace {

std::shared_ptr<kv::Text> rowText(kv::Group& parent, const std::string& text, double x, double y,
                                  kv::Color color) {
  auto t = kv::newText(&parent, text, x, y, kv::kSystemFontBold, 18);
  t->setFill(color);
  return t;
}

}  // namespace

StripColors liveStripColors() {
  const convertcolor& c = app().color;
  StripColors s;
  s.background = c.hexColor("f3d372");
  s.idle = c.hexColor("e98918");
  // Cell 1 looks like a shown cell from the start, and correct cells later take the same colour.
  s.shown = s.entry = s.correct = c.hexColor("dfc134");
  s.outline = s.entryOutline = c.hexColor("ea9809");
  s.wrong = kv::Color{0.5, 0.5, 0.5, 1};
  return s;
}

Strip::Strip(const kv::Metrics& m, double y, StripStyle style, int questions,
             std::function<void(int)> open)
    : style_(style), open_(std::move(open)) {
  const double top = m.screenOriginY;
  // The strip's one row: cells, numbers, chosen letters and key letters share it.
  rowY_ = 20 - 0.1 * top;
  kv::ScrollViewSpec ss;
  ss.x = 160;
  ss.y = y;
  ss.width = m.actualContentWidth;
  // Twice rowY_, which keeps the row centred: a top of -40 gives a height of 48 and a row at 24.
  ss.height = 40 - 0.2 * top;
  ss.horizontal = true;
  ss.vertical = false;
  ss.background = style_.colors.background;
  view_ = kv::newScrollView(nullptr, ss);

  for (int i = 1; i <= questions; ++i) {
    // Cell 1 is centred at 40 and spans 5 to 75; cell 2 starts at 85.
    const double x = 40 + 80.0 * (i - 1);
    auto cell = kv::newRect(&view_->content(), x, rowY_, 70, 30 - 0.1 * top);
    cell->name = std::to_string(i).insert(0, 1, 't');
    cell->setFill(i == 1 ? style_.colors.entry : style_.colors.idle);
    if (i == 1) cell->setStroke(style_.colors.entryOutline, 1);
    std::weak_ptr<bool> alive = alive_;
    cell->onTouch(
        [this, alive, i](const kv::TouchEvent& e) { return !alive.expired() && touched(i, e); });
    cells_.push_back(cell);
    rowText(view_->content(), std::to_string(i), x, rowY_, kv::Color{0, 0, 0, 1});
  }
}

void Strip::highlight(int n, bool running) {
  for (auto& c : cells_) {
    // After the finish the fills carry the results, so they are left alone.
    if (running) c->setFill(style_.colors.idle);
    c->clearStroke();
  }
  if (n < 1 || n > count()) return;
  if (running) cells_[n - 1]->setFill(style_.colors.shown);
  cells_[n - 1]->setStroke(style_.colors.outline, 1);
}

void Strip::showAnswers(const std::vector<std::string>& answers) {
  // The old letters must be removed first, or new ones would be drawn over them.
  for (auto& t : letters_) kv::remove(t);
  letters_.clear();
  for (int i = 1; i <= count(); ++i) {
    // A missing answer becomes an empty text, so letters_ keeps one entry per cell.
    const std::string& a = i <= static_cast<int>(answers.size()) ? answers[i - 1] : std::string();
    letters_.push_back(
        rowText(view_->content(), a, 17 + 80.0 * (i - 1), rowY_, kv::Color{0.05, 0.05, 0.4, 1}));
  }
}

void Strip::showKey(const AnswerKey& key) {
  // Chosen letters start at x 17 and key letters at 63, either side of the number at 40. These
  // texts are not kept for removal, so another call would add a second row.
  for (int i = 1; i <= count() && i <= static_cast<int>(key.size()); ++i)
    rowText(view_->content(), key[i - 1].shown(), 63 + 80.0 * (i - 1), rowY_,
            kv::Color{0, 0.4, 0, 1});
}

void Strip::mark(int n, bool correct) {
  // n must lie within 1 to count(); it is not checked here.
  auto& cell = cells_[n - 1];
  cell->setFill(correct ? style_.colors.correct : style_.colors.wrong);
  if (!style_.resultMarks) return;
  auto mark =
      kv::newImageRect(&view_->content(), correct ? "image/benar.png" : "image/salah.png", 20, 20);
  mark->setPosition(cell->x(), cell->y() + 15);
  (correct ? gbenar : gsalah) = mark;
}

void Strip::autoscroll(int n) {
  // Only 4, 7, 10 and so on scroll. Question 4 gives m = 1 and an offset of 240, which brings its
  // cell, starting at 245, to the left end.
  if (n < 4 || (n - 1) % 3 != 0 || n > count()) return;
  const int m = (n - 1) / 3;
  // A lastStep of 0 means no limit.
  if (style_.lastStep > 0 && m > style_.lastStep) return;
  double x = 240.0 * m;
  // With 10 questions, question 10 would scroll to 720 but stops at 800 - 320 = 480.
  if (style_.clampToEnd) x = std::min(x, 80.0 * count() - 320);
  view_->scrollTo(-x, std::nullopt);
}

bool Strip::touched(int n, const kv::TouchEvent& e) {
  if (style_.touch == StripStyle::CellTouch::AtTouchDown) {
    open_(n);
    return false;
  }
  switch (e.phase) {
    case kv::TouchEvent::Phase::Moved:
      // The touch focus is released on any move, even one too short to hand over.
      kv::rt().setFocus(nullptr, e.id);
      // Only the sideways distance decides; more than 10 hands the touch to the strip.
      if (std::abs(e.x - e.xStart) > 10) view_->takeFocus(e);
      break;
    case kv::TouchEvent::Phase::Ended:
      open_(n);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace kelvora
