// pfisika: the physics packages; both lead to the physics subject scene with `paket` set.
#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::pfisika() {
  return entrance::subjectPackages("image/menu/paket1.png", "image/menu/paket2.png", "mfisika");
}

}  // namespace kelvora
