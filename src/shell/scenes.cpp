/*
 * Registers the shell's four scene names with their factories, so a scene is built through its
 * name.
 */
#include "shell/scenes.h"

#include "platform/scene/scene.h"

namespace kelvora {

void registerShellScenes(kv::SceneManager& sm) {
  sm.registerScene("splash", newSplash);
  sm.registerScene("menuawal", newMenuawal);
  sm.registerScene("game18", newGame18);
  sm.registerScene("black", newBlack);
}

}  // namespace kelvora
