/*
 * Builds a bare scene straight from a row of values, with no strip background and no PackageSpec
 * behind it.
 */
#include "app/scenes.h"
#include "civil/bare.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::skd1Copy() {
  return std::make_unique<BareScene>(BareSpec{
      .scene = "skd1 - Copy",
      .title = "TRYOUT 1 - SKD",
      .stripBackground = std::nullopt,
      .bottomOnContentEdge = true,
      .pixelAlert = true,
  });
}

}  // namespace kelvora
