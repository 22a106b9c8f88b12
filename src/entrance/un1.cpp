// un1: the subjects of national-exam package 1.
#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::un1() { return entrance::subjectMenu(1); }

}  // namespace kelvora
