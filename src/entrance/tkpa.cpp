// tkpa: the TKPA menu, straight to the four TKPA tests.
#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::tkpa() {
  using namespace entrance;
  return menuScene({.column = {{"image/menu/p1.png", goTo("tkpa1")},
                               {"image/menu/p2.png", goTo("tkpa2")},
                               {"image/menu/p3.png", goTo("tkpa3")},
                               {"image/menu/p4.png", goTo("tkpa4")}},
                    .icons = {{kBack, kBackX, goTo("menupil")}, {kAbout, kAboutX, fabout}}});
}

}  // namespace kelvora
