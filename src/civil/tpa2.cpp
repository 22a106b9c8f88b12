/*
 * Describes the second TPA test in a single shared row and passes it to the plain package
 * template.
 */
#include "app/scenes.h"
#include "civil/package.h"
#include "civil/tryouts.h"

namespace kelvora {

const PackageSpec& tpa2() {
  static const PackageSpec c{
      .scene = "tpa2",
      .title = "TRYOUT 2 - TPA",
      .key = "tpa2",
      .minutes = 40,
      .questionFolder = "image/tpa/tpa2/",
      .menu = "paket2",
      .entryAds = false,
  };
  return c;
}

std::unique_ptr<kv::Scene> scenes::tpa2() {
  // The prefix is required, as the factory of the same name is found first.
  return std::make_unique<PackageScene>(kelvora::tpa2());
}

}  // namespace kelvora
