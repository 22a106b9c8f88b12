#include "platform/render/damage.h"

#include <algorithm>
#include <unordered_map>

namespace kv::render {
namespace {

int64_t area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

void add(std::vector<SDL_Rect>& out, const SDL_Rect& r) {
  if (r.w > 0 && r.h > 0) out.push_back(r);
}

}  // namespace

// Joins overlapping regions until none overlap, then the pair whose union wastes least until
// at most max are left.
void mergeRegions(std::vector<SDL_Rect>& rs, size_t max) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rs.size() && !joined; ++i)
      for (size_t j = i + 1; j < rs.size(); ++j)
        if (SDL_HasIntersection(&rs[i], &rs[j])) {
          rs[i] = unite(rs[i], rs[j]);
          rs.erase(rs.begin() + j);
          joined = true;
          break;
        }
  }
  while (rs.size() > std::max<size_t>(max, 1)) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j) {
        int64_t waste = area(unite(rs[i], rs[j])) - area(rs[i]) - area(rs[j]);
        if (waste < best) best = waste, bi = i, bj = j;
      }
    rs[bi] = unite(rs[bi], rs[bj]);
    rs.erase(rs.begin() + bj);
    mergeRegions(rs, rs.size());  // the union may now overlap another
  }
}

std::vector<SDL_Rect> damage(const std::vector<DrawKey>& before, const std::vector<DrawKey>& after,
                             size_t maxRegions) {
  std::vector<SDL_Rect> out;
  // The common head and tail match as they are; the middle is matched greedily, each draw of
  // the new list taking the first equal draw of the old one after the last taken.
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head].hash == after[head].hash)
    ++head;
  size_t endB = before.size(), endA = after.size();
  while (endB > head && endA > head && before[endB - 1].hash == after[endA - 1].hash)
    --endB, --endA;

  std::unordered_map<uint64_t, std::vector<size_t>> where;
  for (size_t i = head; i < endB; ++i) where[before[i].hash].push_back(i);
  std::vector<char> kept(endB - head, 0);
  size_t next = head;
  for (size_t j = head; j < endA; ++j) {
    auto it = where.find(after[j].hash);
    if (it != where.end()) {
      auto k = std::lower_bound(it->second.begin(), it->second.end(), next);
      if (k != it->second.end()) {
        kept[*k - head] = 1;
        next = *k + 1;
        continue;
      }
    }
    add(out, after[j].bounds);
  }
  for (size_t i = head; i < endB; ++i)
    if (!kept[i - head]) add(out, before[i].bounds);
  mergeRegions(out, maxRegions);
  return out;
}

}  // namespace kv::render
