#include "test/scenes.h"

namespace kelvora {
void registerTestScenes(kv::SceneManager&) {}
}
