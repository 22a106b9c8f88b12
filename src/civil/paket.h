// The package menus: a package's three try-out tests (SKD, TPA, TBI), each behind a guide
// alert, and a way back to the main menu.
#pragma once

#include <string>

#include "platform/scene/scene.h"

namespace kelvora {

// One package menu, as a row of values.
struct PaketSpec {
  std::string title;     // "TRYOUT 1"
  std::string skdGuide;  // title of the SKD guide alert
  std::string skd, tpa, tbi;
};

class PaketMenu : public kv::Scene {
 public:
  explicit PaketMenu(PaketSpec spec) : spec_(std::move(spec)) {}
  kv::GroupPtr create() override;
  void clean() override {}  // no timers

 private:
  PaketSpec spec_;
};

}  // namespace kelvora
