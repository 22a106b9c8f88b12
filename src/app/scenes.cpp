/*
 * Ties each scene name to the function that makes the scene. The table holds plain function
 * pointers, and registration hands them to the scene manager without calling one, so no scene is
 * built in this loop. A new scene needs its maker declared in the header, defined in its subsystem
 * and given a row here.
 */
#include "app/scenes.h"

#include <utility>

#include "platform/scene/scene.h"

namespace kelvora {

void registerScenes(kv::SceneManager& sm) {
  // Names are matched as text, so renaming a row means changing the strings that refer to it, such
  // as the "menuawal" exit in PackageScene. A name may differ from its function, as "skd1 - Copy"
  // does.
  static const std::pair<const char*, scenes::Maker> kScenes[] = {
      // The app shell.
      {"splash", scenes::splash},
      {"menuawal", scenes::menuawal},
      {"game18", scenes::game18},
      {"black", scenes::black},
      // The competence tests.
      {"teknis", scenes::teknis},
      {"manajerial", scenes::manajerial},
      {"sosio", scenes::sosio},
      // Civil-service packages.
      {"paket1", scenes::paket1},
      {"paket2", scenes::paket2},
      {"skd1", scenes::skd1},
      {"skd2", scenes::skd2},
      {"tpa1", scenes::tpa1},
      {"tpa2", scenes::tpa2},
      {"tbi1", scenes::tbi1},
      {"tbi2", scenes::tbi2},
      {"skd1 - Copy", scenes::skd1Copy},
      {"SKDex", scenes::SKDex},
      // University entrance: the tests.
      {"saintek1", scenes::saintek1},
      {"saintek2", scenes::saintek2},
      {"saintek3", scenes::saintek3},
      {"saintek4", scenes::saintek4},
      {"tkpa1", scenes::tkpa1},
      {"tkpa2", scenes::tkpa2},
      {"tkpa3", scenes::tkpa3},
      {"tkpa4", scenes::tkpa4},
      {"sbmptn1", scenes::sbmptn1},
      {"sbmptn2", scenes::sbmptn2},
      {"sbmptn3", scenes::sbmptn3},
      {"sbmptn4", scenes::sbmptn4},
      // University entrance: the menus and the target selection.
      {"menupil", scenes::menupil},
      {"saintek", scenes::saintek},
      {"about", scenes::about},
      {"tkpa", scenes::tkpa},
      {"pig", scenes::pig},
      {"pun", scenes::pun},
      {"pbiologi", scenes::pbiologi},
      {"pfisika", scenes::pfisika},
      {"pkimia", scenes::pkimia},
      {"un1", scenes::un1},
      {"un2", scenes::un2},
      {"promo", scenes::promo},
  };
  for (const auto& [name, make] : kScenes) sm.registerScene(name, make);
}

}  // namespace kelvora
