// pbiologi: the biology packages; both lead to the biology subject scene with `paket` set.
#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::pbiologi() {
  return entrance::subjectPackages("image/menu/bpaket1.png", "image/menu/bpaket2.png", "mbiologi");
}

}  // namespace kelvora
