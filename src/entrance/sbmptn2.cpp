// sbmptn2: the screen of university-entrance package 2.
#include "app/scenes.h"
#include "entrance/package_screen.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::sbmptn2() { return entrance::packageScreen(2); }

}  // namespace kelvora
