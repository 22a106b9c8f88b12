/*
 * Describes the first TPA test as a static row that callers share by reference, and builds a plain
 * package scene from it.
 */
#include "app/scenes.h"
#include "civil/package.h"
#include "civil/tryouts.h"

namespace kelvora {

const PackageSpec& tpa1() {
  static const PackageSpec c{
      .scene = "tpa1",
      .title = "TRYOUT 1 - TPA",
      .key = "tpa1",
      .minutes = 40,
      .questionFolder = "image/tpa/tpa1/",
      .menu = "paket1",
      .entryAds = false,
  };
  return c;
}

std::unique_ptr<kv::Scene> scenes::tpa1() {
  // kelvora:: reaches the row, which this factory's name hides.
  return std::make_unique<PackageScene>(kelvora::tpa1());
}

}  // namespace kelvora
