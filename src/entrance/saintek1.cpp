/*
 * Builds the package 1 test, giving layout family A to both spec and FixedTest.
 */
#include "app/scenes.h"
#include "entrance/fixed.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::saintek1() {
  return std::make_unique<FixedTest>(
      fixedSpec("saintek1", "TPS - PAKET 1", "image/saintek/s1/", LayoutFamily::A, 1),
      LayoutFamily::A);
}

}  // namespace kelvora
