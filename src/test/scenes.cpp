/*
 * Registers a LiveTest factory per configuration; the captured pointers stay valid because the
 * configurations are statics.
 */
#include "test/scenes.h"

#include "platform/scene/scene.h"
#include "test/tests.h"

namespace kelvora {

void registerTestScenes(kv::SceneManager& sm) {
  for (const LiveTestConfig* c : {&teknis(), &manajerial(), &sosio()})
    sm.registerScene(c->scene, [c] { return std::make_unique<LiveTest>(*c); });
}

}  // namespace kelvora
