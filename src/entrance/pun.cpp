// pun: the national-exam packages, each to its subject menu.
#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::pun() {
  using namespace entrance;
  return menuScene({.column = {{"image/menu/unpaket1.png", goTo("un1")},
                               {"image/menu/unpaket2.png", goTo("un2")}},
                    .icons = {{kBack, kBackX, goTo("menupil")}, {kAbout, kAboutX, fabout}}});
}

}  // namespace kelvora
