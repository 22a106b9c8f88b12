// Small images that test fixtures and benchmarks write for themselves.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace kvtest {

struct Patch {
  SDL_Rect area;
  SDL_Color colour;
};

// An image of one colour, with patches of other colours painted over it, written as JPEG when
// the name ends in ".jpg", else as PNG; its folder is made. False when it could not be written.
inline bool writeImage(const std::string& path, int w, int h, SDL_Color base,
                       std::initializer_list<Patch> patches = {}) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, base.r, base.g, base.b, base.a));
  for (const Patch& p : patches)
    SDL_FillRect(s, &p.area,
                 SDL_MapRGBA(s->format, p.colour.r, p.colour.g, p.colour.b, p.colour.a));
  const bool jpg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  const int rc = jpg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

}  // namespace kvtest
