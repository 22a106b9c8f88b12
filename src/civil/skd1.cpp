/*
 * Holds the first SKD test's settings in one static row, so the returned reference stays valid,
 * and builds its scene from it.
 */
#include "app/scenes.h"
#include "civil/skd.h"
#include "civil/tryouts.h"

namespace kelvora {

const PackageSpec& skd1() {
  static const PackageSpec c{
      .scene = "skd1",
      .title = "TRYOUT 1 - SKD",
      .key = "skd1",
      .minutes = 100,
      .questionFolder = "image/skd/s1/",
      .menu = "paket1",
      .entryAds = true,
  };
  return c;
}

// The qualifier is needed: plain skd1 here would find this factory, not the row.
std::unique_ptr<kv::Scene> scenes::skd1() { return std::make_unique<SkdScene>(kelvora::skd1()); }

}  // namespace kelvora
