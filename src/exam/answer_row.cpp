#include "exam/answer_row.h"

namespace kelvora {

const char* const kAnswerLetters[5] = {"A", "B", "C", "D", "E"};

namespace {
const char* const kButtonFiles[5] = {"a", "b", "c", "d", "e"};
constexpr double kButtonX[5] = {160 - 118, 160 - 58, 160 + 2, 160 + 62, 160 + 122};
}  // namespace

void AnswerRow::rebuild(int n, const std::string& chosen, bool running) {
  // The press that brought us here may be one of these buttons: keep them alive until the
  // next rebuild, so that none is freed while its own handler runs.
  old_.clear();
  for (auto& b : j_) {
    if (!b) continue;
    b->removeSelf();
    old_.push_back(std::move(b));
    b.reset();
  }
  if (!running) return;
  for (int i = 0; i < 5; ++i) draw(n, i, chosen == kAnswerLetters[i]);
}

void AnswerRow::draw(int n, int letter, bool highlighted) {
  const std::string file =
      std::string("image/button/") + kButtonFiles[letter] + (highlighted ? "1" : "") + ".png";
  Pick pick = pick_;
  j_[letter] = kv::newButton(parent_, file, 50, 55, kButtonX[letter], y_,
                             [pick, n, letter] { pick(n, letter); });
}

void AnswerRow::hide() {
  for (auto& b : j_)
    if (b) b->setAlpha(0);
}

}  // namespace kelvora
