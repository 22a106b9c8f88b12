// The SKD tests: the package template with three sections. TWK (1 to 35) and TIU (36 to 65)
// score 5 per key letter; TKP (66 to 110) are weighted questions worth 5 down to 1. The overlay
// shows the section scores and their total with the pass rule, and after the end the weights
// panel shows the weighting of each TKP question opened from the strip.
#pragma once

#include <memory>

#include "civil/package.h"

namespace kelvora {

// Passed only when every section is strictly above its bound.
bool skdPassed(int twk, int tiu, int tkp);

class SkdScene : public PackageScene {
 public:
  using PackageScene::PackageScene;

  int ntkp() const { return ntkp_; }
  int tonilai() const { return tonilai_; }

 protected:
  void scoreQuestions() override;
  OverlaySpec overlay() const override;
  std::string finishAlertText() const override;
  void onQuestionShown(int n) override;  // keeps the weights panel

 private:
  int ntkp_ = 0, tonilai_ = 0;
  // The weights panel: heading, weights line, letters line; made when first needed.
  std::shared_ptr<kv::Text> tnk66, tn66, t66;
};

}  // namespace kelvora
