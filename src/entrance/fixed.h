// The fixed-layout test generation of the university-entrance tests: every place one formula
// for all screens, question images at one size, one point per correct answer, "Benar",
// "Kosong", "Salah", a key shown at once, exits by layout family, and in family C ad timers of
// the second ad SDK that outlive the scene.
#pragma once

#include <map>

#include "exam/scene.h"

namespace kelvora {

enum class LayoutFamily {
  A,  // laid out from the safe top, the live template's orange strip, the clock upper right
  B,  // laid out from the middle, blue strip, the clock lower left on its frame image
  C,  // B without header line or clock frame, title left, clock upper right, second ad SDK
};

class FixedTest : public TestScene {
 public:
  // tallerHeights: questions drawn taller than 465 units.
  FixedTest(TestSpec spec, LayoutFamily family, std::map<int, double> tallerHeights = {});

 protected:
  TestLayout layout(const kv::Metrics& m) const override;
  void drawFrame() override;
  StripStyle stripStyle() const override;
  QuestionImages questionImages() const override;
  OverlaySpec overlay() const override;
  void onKeyButton() override { revealKey(500); }
  void armAdSchedule() override;
  void adAction() override;
  bool adOnFinish() const override { return family_ == LayoutFamily::C; }
  bool adOnHome() const override { return family_ == LayoutFamily::C; }

  LayoutFamily family_;
  std::map<int, double> taller_;
};

// The exits of a family: A and B back to the hub, the continue button to the civil-service
// package menu of the same number; C to the entrance package menu every time.
TestExits fixedExits(LayoutFamily family, int package);

// A row of the TPS, TKD and TKPA tests: 150 minutes, images in folder, exits by family.
TestSpec fixedSpec(const char* scene, const char* title, const char* folder, LayoutFamily family,
                   int package);

}  // namespace kelvora
