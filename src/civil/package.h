// The package test template: the civil-service try-out tests, told as their differences from
// the live template. Three height classes, bars fitted to 320, every question image centred,
// no explanation viewer, a pass message, an answer key that only a rewarded video unlocks, an
// ad schedule of its own and exits to the test's package menu.
#pragma once

#include <string>

#include "exam/scene.h"

namespace kelvora {

// One package test, as a row of values.
struct PackageSpec {
  std::string scene;           // e.g. "tpa1"
  std::string title;           // e.g. "TRYOUT 1 - TPA"
  std::string key;             // answer key in the app's data
  int minutes = 0;             // countdown at entry
  std::string questionFolder;  // question n is the folder, n, ".png"
  std::string menu;            // package menu of "Lanjut" and the continue button
  bool entryAds = false;       // loads a rewarded video at entry, an interstitial 1 s later
};

class PackageScene : public TestScene {
 public:
  explicit PackageScene(const PackageSpec& spec);

  // The section tallies: correct answers among questions 1 to 35 and 36 to 65.
  int b135() const { return b135_; }
  int b136() const { return b136_; }

 protected:
  TestLayout layout(const kv::Metrics& m) const override;
  StripStyle stripStyle() const override;
  QuestionImages questionImages() const override;
  void scoreQuestions() override;
  OverlaySpec overlay() const override;
  void onKeyButton() override;  // the rewarded key unlock
  void armAdSchedule() override;
  void adAction() override;
  bool adOnFinish() const override { return false; }

  // The pass message under the shown score: green when passed, red otherwise.
  void passMessage(OverlaySpec& s, bool passed, const std::string& yes,
                   const std::string& no) const;

  int b135_ = 0, b136_ = 0;
  int hasil135 = 0, hasil136 = 0;

 private:
  void watchVideo();
  void checkReward();

  bool entryAds_;
};

}  // namespace kelvora
