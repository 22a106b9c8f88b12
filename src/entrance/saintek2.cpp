/*
 * Builds the package 2 test, giving layout family B to both spec and FixedTest.
 */
#include "app/scenes.h"
#include "entrance/fixed.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::saintek2() {
  return std::make_unique<FixedTest>(
      fixedSpec("saintek2", "TPS - PAKET 2", "image/saintek/s2/", LayoutFamily::B, 2),
      LayoutFamily::B);
}

}  // namespace kelvora
