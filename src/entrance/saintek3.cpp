/*
 * Builds the package 3 test, giving layout family C to both spec and FixedTest.
 */
#include "app/scenes.h"
#include "entrance/fixed.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::saintek3() {
  return std::make_unique<FixedTest>(
      fixedSpec("saintek3", "TKD - PAKET 3", "image/saintek/s3/", LayoutFamily::C, 3),
      LayoutFamily::C);
}

}  // namespace kelvora
