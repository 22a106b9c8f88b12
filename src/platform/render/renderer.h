// The renderer behind the window and the screenshots. Used by the window, the screenshots,
// their tests and the bench.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"

namespace kv::render {

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* r);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the whole screen: stage, web views, ads, alerts. Does not present.
  void draw(Runtime& rt);
  // Draws only when something changed since the last drawn frame (display tree, web views,
  // the ad and alert layers, the screen size); clears the runtime's dirty flag. True when it
  // drew.
  bool frame(Runtime& rt);
  // Forces the next frame() to draw (window exposed).
  void invalidate() { forced_ = true; }

  struct Stats {
    uint64_t frames = 0;        // draws done
    uint64_t objectsDrawn = 0;  // in the last draw
    uint64_t textRenders = 0;   // texts rasterised, over the renderer's life
  };
  const Stats& stats() const { return stats_; }

 private:
  struct TextEntry {
    std::weak_ptr<const DisplayObject> owner;
    uint64_t revision = 0;
    int pixelSize = 0;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  struct LabelEntry {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  struct ImageEntry {
    SDL_Texture* tex = nullptr;
    uint64_t generation = 0;
  };

  void drawObject(const DisplayObject& o, double alpha);
  void drawShape(const DisplayObject& o, const Affine& t, double alpha);
  void drawImage(const Image& o, const Affine& t, double alpha);
  void drawPlaceholder(const Box& box, const Affine& t, double alpha);
  void drawText(const Text& o, const Affine& t, double alpha);
  void drawAds(Runtime& rt);
  void drawAlert(const Alert& a);

 public:
  // Helpers for the overlays, in content units through the current metrics.
  void fillBox(const Box& b, Color c);
  void fillRounded(const Box& b, double radius, Color c);
  // A one-line label; align 0 = left edge at x, 0.5 = centred on x, 1 = right edge at x;
  // y is the top of the line.
  void label(const std::string& utf8, const std::string& font, double size, Color c, double x,
             double y, double align = 0.5);

 private:
  void quad(const Affine& t, const Box& b, Color top, Color bottom);
  void strokeBox(const Affine& t, const Box& b, double width, Color c);
  void roundedPath(const Box& b, double r, int segs, std::vector<SDL_FPoint>& out) const;
  // A rounded box filled as a fan from its centre, shaded from top to bottom.
  void roundedFan(const Affine& t, const Box& b, double radius, int segs, Color top, Color bottom);
  void pushClip(const Box& contentBox);
  void popClip();
  SDL_Texture* imageTexture(const std::string& path);
  LabelEntry* labelTexture(const std::string& utf8, const std::string& font, int px);
  void sweep();

  SDL_Renderer* r_;
  Metrics m_;
  Affine pixel_;  // content -> pixel
  std::vector<SDL_Rect> clips_;
  std::map<std::string, ImageEntry> images_;
  std::map<uint64_t, TextEntry> texts_;
  std::map<std::string, LabelEntry> labels_;
  uint64_t generation_ = 0;
  bool forced_ = true;
  std::string lastOverlay_;
  int lastW_ = 0, lastH_ = 0;
  Stats stats_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  std::vector<SDL_FPoint> path_, path2_;
};

// A screen in memory: an RGB surface with a software renderer on it.
class Offscreen {
 public:
  Offscreen(int w, int h);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;
  bool ok() const { return renderer_ != nullptr; }
  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* sdl() const { return sdl_; }
  Renderer& renderer() { return *renderer_; }
  // Finishes pending drawing so the surface holds the frame.
  void flush();

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

// A string of what the ad and alert layers show, so a frame redraws when it changes.
std::string overlaySignature(Runtime& rt);

}  // namespace kv::render
