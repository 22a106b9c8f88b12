// Which pixels a frame must redraw: the draw list of the last frame against this one's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kv::render {

// One draw of a frame: a hash of everything that decides its pixels, and the pixels it may
// touch.
struct DrawKey {
  uint64_t hash = 0;
  SDL_Rect bounds{};
};

inline constexpr size_t kMaxRegions = 6;

// The regions whose pixels may differ between the frames drawn from two draw lists: the bounds
// of every draw that is in one list but not in the other in the same order. The draws kept in
// both, in the same order, give the same pixels outside those bounds. Regions that overlap are
// merged; past maxRegions, the closest ones are joined.
std::vector<SDL_Rect> damage(const std::vector<DrawKey>& before, const std::vector<DrawKey>& after,
                             size_t maxRegions = kMaxRegions);
// Merges regions as damage() does: none left overlapping, at most max of them.
void mergeRegions(std::vector<SDL_Rect>& regions, size_t max = kMaxRegions);

}  // namespace kv::render
