// un2: the subjects of national-exam package 2.
#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::un2() { return entrance::subjectMenu(2); }

}  // namespace kelvora
