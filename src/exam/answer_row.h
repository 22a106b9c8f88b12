// The answer row: the five buttons A to E of the shown question.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exam/layout.h"
#include "platform/widgets/widgets.h"

namespace kelvora {

extern const char* const kAnswerLetters[5];  // "A".."E"

class AnswerRow {
 public:
  // pick(n, letter) records letter (0 for A .. 4 for E) for question n.
  using Pick = std::function<void(int n, int letter)>;
  AnswerRow(kv::Group* parent, double y, Pick pick) : parent_(parent), y_(y), pick_(pick) {}

  // Removes the buttons on screen and, while the test runs, draws the five of question n, the
  // chosen letter highlighted (`pilihan1`).
  void rebuild(int n, const std::string& chosen, bool running);
  // Draws one button into its field (`tombola`.. and `jtombola`..).
  void draw(int n, int letter, bool highlighted);
  void hide();

  const std::array<std::shared_ptr<kv::Button>, 5>& buttons() const { return j_; }

 private:
  kv::Group* parent_;
  double y_;
  Pick pick_;
  std::array<std::shared_ptr<kv::Button>, 5> j_{};
  std::vector<std::shared_ptr<kv::Button>> old_;  // kept until the next rebuild
};

}  // namespace kelvora
