#include "app/scenes.h"

#include <utility>

#include "platform/scene/scene.h"

namespace kelvora {

void registerScenes(kv::SceneManager& sm) {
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
      // University entrance.
  };
  for (const auto& [name, make] : kScenes) sm.registerScene(name, make);
}

}  // namespace kelvora
