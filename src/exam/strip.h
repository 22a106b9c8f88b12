// The question strip: one numbered cell per question in a sideways scroll view, the row of
// chosen letters, and after the finish the key letters and result marks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exam/key.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/widgets.h"

namespace kelvora {

struct StripColors {
  kv::Color background;  // the strip itself
  kv::Color idle;        // any cell but the shown one while running
  kv::Color shown;       // the shown cell while running
  kv::Color outline;     // outline of the shown cell
  kv::Color entry;       // cell 1 at entry, until a question is shown
  kv::Color entryOutline;
  kv::Color correct;  // after the finish
  kv::Color wrong;    // after the finish, wrong or blank
};

struct StripStyle {
  StripColors colors;
  enum class CellTouch {
    OnRelease,    // opens on the touch's end; a sideways drag over 10 hands it to the strip
    AtTouchDown,  // opens on every phase and lets the strip have the touch too
  } touch = CellTouch::OnRelease;
  bool resultMarks = true;  // tick and cross images under the cells after the finish
  // `autoscroll`: answering question 3m + 1 brings its cell to the left end, for m up to
  // lastStep; clampToEnd stops at the end of the last cell instead.
  int lastStep = 0;
  bool clampToEnd = false;
};

// The live template's orange strip.
StripColors liveStripColors();

class Strip {
 public:
  // open(n) shows question n. Made on the stage, where the scene manager adopts it.
  Strip(const kv::Metrics& m, double y, StripStyle style, int questions,
        std::function<void(int)> open);

  // Highlights the shown question's cell (`setcolor`; the running fills only while running).
  void highlight(int n, bool running);
  // The chosen-letter row, drawn anew (`keluarj`).
  void showAnswers(const std::vector<std::string>& answers);
  // The key-letter row (`keluarjbenar`).
  void showKey(const AnswerKey& key);
  // A scored question's cell.
  void mark(int n, bool correct);
  void autoscroll(int n);

  kv::ScrollView& view() { return *view_; }
  kv::RectShape& cell(int n) { return *cells_[n - 1]; }
  int count() const { return static_cast<int>(cells_.size()); }

 private:
  bool touched(int n, const kv::TouchEvent& e);

  StripStyle style_;
  double rowY_;
  std::function<void(int)> open_;
  std::shared_ptr<kv::ScrollView> view_;
  std::vector<std::shared_ptr<kv::RectShape>> cells_;
  std::vector<std::shared_ptr<kv::Text>> letters_;
  std::shared_ptr<kv::Image> gbenar, gsalah;  // the latest marks
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvora
