// saintek: the entrance package menu. Four package screens, the info page and the target
// selection; its back button ends the app without asking.
#include "app/scenes.h"
#include "entrance/menu.h"
#include "platform/native/native.h"

namespace kelvora {

std::unique_ptr<kv::Scene> scenes::saintek() {
  using namespace entrance;
  return menuScene({.column = {{"image/menu/p1.png", goTo("sbmptn1")},
                               {"image/menu/p2.png", goTo("sbmptn2")},
                               {"image/menu/p3.png", goTo("sbmptn3")},
                               {"image/menu/p4.png", goTo("sbmptn4")}},
                    .icons = {{kBack, kBackX, [] { kv::rt().system().quit(); }},
                              {kAbout, kAboutX, goTo("about")},
                              {"image/pig.png", kTargetX, goTo("pig")}}});
}

}  // namespace kelvora
