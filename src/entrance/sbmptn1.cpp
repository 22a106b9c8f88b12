// sbmptn1: the screen of university-entrance package 1.
#include "app/scenes.h"
#include "entrance/package_screen.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::sbmptn1() { return entrance::packageScreen(1); }

}  // namespace kelvora
