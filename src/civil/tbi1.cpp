/*
 * Describes the first TBI test as one static row and runs it on the plain package template,
 * without a subclass.
 */
#include "app/scenes.h"
#include "civil/package.h"
#include "civil/tryouts.h"

namespace kelvora {

const PackageSpec& tbi1() {
  static const PackageSpec c{
      .scene = "tbi1",
      .title = "TRYOUT 1 - TBI",
      .key = "tbi1",
      .minutes = 20,
      .questionFolder = "image/tpa/tbi1/",
      .menu = "paket1",
      .entryAds = false,
  };
  return c;
}

std::unique_ptr<kv::Scene> scenes::tbi1() {
  // Qualified, because the unqualified name means the enclosing factory.
  return std::make_unique<PackageScene>(kelvora::tbi1());
}

}  // namespace kelvora
