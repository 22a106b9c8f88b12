/*
 * Keeps the second SKD test's settings in a function-local static, made on the first call, and
 * hands them to its scene.
 */
#include "app/scenes.h"
#include "civil/skd.h"
#include "civil/tryouts.h"

namespace kelvora {

const PackageSpec& skd2() {
  static const PackageSpec c{
      .scene = "skd2",
      .title = "TRYOUT 2 - SKD",
      .key = "skd2",
      .minutes = 100,
      .questionFolder = "image/skd/s2/",
      .menu = "paket2",
      .entryAds = false,
  };
  return c;
}

// Without kelvora:: the name would resolve to this factory itself.
std::unique_ptr<kv::Scene> scenes::skd2() { return std::make_unique<SkdScene>(kelvora::skd2()); }

}  // namespace kelvora
