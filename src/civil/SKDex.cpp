/*
 * Builds a bare test scene with no title, a translucent teal strip and no pixel-size alert.
 */
#include "app/scenes.h"
#include "civil/bare.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::SKDex() {
  return std::make_unique<BareScene>(BareSpec{
      .scene = "SKDex",
      .title = "",
      .stripBackground = kv::Color{0.2, 0.7, 0.7, 0.4},
      .bottomOnContentEdge = false,
      .pixelAlert = false,
  });
}

}  // namespace kelvora
