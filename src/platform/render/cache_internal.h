// Shared between the resource cache and the renderer (not part of the platform's interface).
#pragma once

#include <cstdint>

namespace kv {

// Changes whenever cached images and fonts are dropped, so textures made from them go too.
uint64_t resourceCacheGeneration();

}  // namespace kv
