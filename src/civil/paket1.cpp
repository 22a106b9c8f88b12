/*
 * Fills one menu template with the first package's values; each scene name is where a guide's
 * first button leads.
 */
#include "app/scenes.h"
#include "civil/paket.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::paket1() {
  return std::make_unique<PaketMenu>(PaketSpec{
      .title = "TRYOUT 1",
      .skdGuide = "Panduan SKD",
      .skd = "skd1",
      .tpa = "tpa1",
      .tbi = "tbi1",
  });
}

}  // namespace kelvora
