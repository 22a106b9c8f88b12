#pragma once
namespace kv { class SceneManager; }
namespace kelvora {
// Registers splash, menuawal, game18, black.
void registerShellScenes(kv::SceneManager& sm);
}
