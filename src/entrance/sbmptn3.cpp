// sbmptn3: the screen of university-entrance package 3.
#include "app/scenes.h"
#include "entrance/package_screen.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::sbmptn3() { return entrance::packageScreen(3); }

}  // namespace kelvora
