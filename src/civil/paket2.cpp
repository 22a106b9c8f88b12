/*
 * Supplies the second package's titles and scene names to the same menu template that serves the
 * first.
 */
#include "app/scenes.h"
#include "civil/paket.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::paket2() {
  return std::make_unique<PaketMenu>(PaketSpec{
      .title = "TRYOUT 2",
      .skdGuide = "Panduan",
      .skd = "skd2",
      .tpa = "tpa2",
      .tbi = "tbi2",
  });
}

}  // namespace kelvora
