/*
 * Builds the package 3 two-section test; of its taller questions, 80 falls in the second section,
 * the others in the first.
 */
#include "app/scenes.h"
#include "entrance/tkpa_sections.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::tkpa3() {
  // Questions drawn taller than 465 units.
  static const std::map<int, double> kTaller = {{27, 589}, {35, 589}, {42, 589}, {80, 589}};
  return std::make_unique<TkpaTest>(
      fixedSpec("tkpa3", "TKPA - PAKET 3", "image/tkpa/s3/", LayoutFamily::C, 3), LayoutFamily::C,
      3, kTaller);
}

}  // namespace kelvora
