/*
 * Builds the package 4 test with family C, the same layout family as package 3.
 */
#include "app/scenes.h"
#include "entrance/fixed.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::saintek4() {
  return std::make_unique<FixedTest>(
      fixedSpec("saintek4", "TKD - PAKET 4", "image/saintek/s4/", LayoutFamily::C, 4),
      LayoutFamily::C);
}

}  // namespace kelvora
