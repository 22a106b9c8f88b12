// The result overlay: a veil and the result sheet over the strip, the shown score, an optional
// pass message, three result columns, the key button and the overlay continue button.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exam/layout.h"
#include "platform/runtime/runtime.h"

namespace kelvora {

struct OverlayColumn {
  std::string label, value;
  double labelX = 0, valueX = 0;
};

struct OverlayControl {
  double x = 0, y = 0;  // the button's centre
  TextPlace label;      // its caption; text in `caption`
  std::string caption;
};

struct OverlaySpec {
  TextPlace score;  // the shown score
  std::string scoreText;
  std::optional<TextPlace> pass;  // the pass message, when the generation has one
  std::string passText;
  std::array<OverlayColumn, 3> columns;
  TextPlace labels, values;  // font, size, colour and y of the column labels and values
  OverlayControl key, lanjut;
};

// The live template's overlay for the given score and counts (labels "Benar", "Salah",
// "Kosong", key button "Kunci Jawab").
OverlaySpec liveOverlay(const kv::Metrics& m, const std::string& score, int benar, int salah,
                        int kosong);

class ResultOverlay {
 public:
  // The layer lands on the stage, where the scene manager adopts it.
  ResultOverlay() : layer_(kv::newGroup(nullptr)) {}

  // The images build() shows, to be decoded ahead of the finish.
  static std::vector<std::string> images();
  // Builds the overlay into its layer and fades it in over 500 ms (`penilaian`).
  void build(const kv::Metrics& m, const OverlaySpec& spec, std::function<void()> onKey,
             std::function<void()> onLanjut);
  // Fades the overlay out; the latest fade wins, so a press during the fade-in ends hidden.
  void fadeOut(double ms);

  const kv::GroupPtr& layer() const { return layer_; }

 private:
  kv::GroupPtr layer_;
  kv::TransitionHandle trans3;
};

}  // namespace kelvora
