/*
 * Builds the package 1 two-section test; the package number passed to TkpaTest ends its score file
 * names, as in tkpabenar1.data.
 */
#include "app/scenes.h"
#include "entrance/tkpa_sections.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::tkpa1() {
  // Questions drawn taller than 465 units.
  static const std::map<int, double> kTaller = {{31, 654}, {34, 573}, {40, 1346}};
  return std::make_unique<TkpaTest>(
      fixedSpec("tkpa1", "TKA SAINTEK - PAKET 1", "image/tkpa/s1/", LayoutFamily::B, 1),
      LayoutFamily::B, 1, kTaller);
}

}  // namespace kelvora
