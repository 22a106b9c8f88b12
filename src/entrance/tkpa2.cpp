/*
 * Builds the package 2 two-section test, whose counts go to files ending in 2, such as
 * tkpasalah2.data.
 */
#include "app/scenes.h"
#include "entrance/tkpa_sections.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::tkpa2() {
  // Questions drawn taller than 465 units.
  static const std::map<int, double> kTaller = {{23, 666}, {31, 756}, {36, 756}, {38, 756},
                                                {45, 756}, {41, 795}, {44, 595}};
  // The map sorts by question number, so listing 41 after 45 changes nothing.
  return std::make_unique<TkpaTest>(
      fixedSpec("tkpa2", "TKA SAINTEK - PAKET 2", "image/tkpa/s2/", LayoutFamily::B, 2),
      LayoutFamily::B, 2, kTaller);
}

}  // namespace kelvora
