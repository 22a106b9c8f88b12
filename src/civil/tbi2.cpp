/*
 * Describes the second TBI test; its menu value leads back to the second package, and the plain
 * template does the rest.
 */
#include "app/scenes.h"
#include "civil/package.h"
#include "civil/tryouts.h"

namespace kelvora {

const PackageSpec& tbi2() {
  static const PackageSpec c{
      .scene = "tbi2",
      .title = "TRYOUT 2 - TBI",
      .key = "tbi2",
      .minutes = 20,
      .questionFolder = "image/tpa/tbi2/",
      .menu = "paket2",
      .entryAds = false,
  };
  return c;
}

std::unique_ptr<kv::Scene> scenes::tbi2() {
  // The namespace prefix picks the settings row over this factory.
  return std::make_unique<PackageScene>(kelvora::tbi2());
}

}  // namespace kelvora
