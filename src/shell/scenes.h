// The scenes of the app shell.
#pragma once

#include <memory>

namespace kv {
class SceneManager;
class Scene;
}  // namespace kv

namespace kelvora {

// Registers splash, menuawal, game18, black.
void registerShellScenes(kv::SceneManager& sm);

// The scene modules, one per file named after the scene.
std::unique_ptr<kv::Scene> newSplash();
std::unique_ptr<kv::Scene> newMenuawal();
std::unique_ptr<kv::Scene> newGame18();
std::unique_ptr<kv::Scene> newBlack();

}  // namespace kelvora
