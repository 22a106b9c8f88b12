// sbmptn4: the screen of university-entrance package 4.
#include "app/scenes.h"
#include "entrance/package_screen.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::sbmptn4() { return entrance::packageScreen(4); }

}  // namespace kelvora
