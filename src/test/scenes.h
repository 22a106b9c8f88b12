#pragma once
namespace kv {
class SceneManager;
}
namespace kelvora {
// Registers the competence tests: teknis, manajerial, sosio.
void registerTestScenes(kv::SceneManager& sm);
}  // namespace kelvora
