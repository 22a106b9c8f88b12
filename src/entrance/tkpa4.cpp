/*
 * Builds the package 4 two-section test, whose taller questions all lie in the first section.
 */
#include "app/scenes.h"
#include "entrance/tkpa_sections.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::tkpa4() {
  // Questions drawn taller than 465 units.
  static const std::map<int, double> kTaller = {{31, 550}, {33, 550}, {35, 760},
                                                {39, 673}, {42, 673}, {45, 934}};
  // The static map is built once; each new test gets its own copy.
  return std::make_unique<TkpaTest>(
      fixedSpec("tkpa4", "TKPA - PAKET 4", "image/tkpa/s4/", LayoutFamily::C, 4), LayoutFamily::C,
      4, kTaller);
}

}  // namespace kelvora
