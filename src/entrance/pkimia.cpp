// pkimia: the chemistry packages; both lead to the chemistry subject scene with `paket` set.
#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::pkimia() {
  return entrance::subjectPackages("image/menu/kpaket1.png", "image/menu/kpaket2.png", "mkimia");
}

}  // namespace kelvora
