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
#include "platform/render/damage.h"
#include "platform/runtime/runtime.h"

namespace kv::render {

class Renderer {
 public:
  // On a software renderer, images are kept scaled to their drawn size; on an accelerated one
  // the frame is kept in a texture of the screen's size, so that a frame can redraw a part.
  explicit Renderer(SDL_Renderer* r);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the whole screen: stage, web views, ads, alerts.
  void draw(Runtime& rt);
  // Draws only when something changed since the last drawn frame (display tree, web views,
  // the ad and alert layers, the screen size), and then only the regions whose pixels changed;
  // clears the runtime's dirty flag. True when it drew.
  bool frame(Runtime& rt);
  // Forces the next frame() to draw the whole screen (window exposed).
  void invalidate() { forced_ = true; }
  // Shows the last drawn frame on the renderer's window.
  void present();
  // Waits until the last frame's pixels are all drawn (benchmarks).
  void finish();
  // Reads the last drawn frame into a surface of the screen's size. False when it could not.
  bool readPixels(SDL_Surface* into);
  bool software() const { return software_; }

  // A frame whose changed regions cover more than this share of the screen is drawn whole.
  static constexpr double kWholeFrameShare = 0.5;
  // Image textures kept while off screen, in bytes; the least recently drawn go first, and
  // nothing drawn in the last frame goes.
  static constexpr size_t kTextureBudget = size_t{8} << 20;

  struct Stats {
    uint64_t frames = 0;        // draws done
    uint64_t objectsDrawn = 0;  // in the last draw
    uint64_t textRenders = 0;   // texts rasterised, over the renderer's life
    uint64_t pixelsDrawn = 0;   // in the last draw: the screen, or its changed regions
    uint64_t partialFrames = 0;
    size_t textureBytes = 0;  // image textures held now
  };
  const Stats& stats() const { return stats_; }

  // Helpers for the overlays, in content units through the current metrics.
  void fillBox(const Box& b, Color c);
  void fillRounded(const Box& b, double radius, Color c);
  // A one-line label; align 0 = left edge at x, 0.5 = centred on x, 1 = right edge at x;
  // y is the top of the line.
  void label(const std::string& utf8, const std::string& font, double size, Color c, double x,
             double y, double align = 0.5);

 private:
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool opaque = false;
    uint64_t id = 0;  // never reused, so a draw names its pixels by it
    uint64_t lastUsed = 0;
  };
  struct TextEntry {
    std::weak_ptr<const DisplayObject> owner;
    uint64_t revision = 0;
    int pixelSize = 0;
    Tex t;
  };
  // One draw of the frame, recorded first so that it can be compared with the last frame's.
  struct Op {
    enum class Type : uint8_t { Fill, Copy, Geometry, WebViews } type = Type::Fill;
    bool opaque = false;  // covers its bounds with opaque pixels
    bool whole = false;   // its pixels depend on where it is cut: drawn whole or not at all
    int flip = 0;
    SDL_Color color{255, 255, 255, 255};
    SDL_Rect clip{}, bounds{}, dst{};
    SDL_Texture* tex = nullptr;
    int v0 = 0, vn = 0, i0 = 0, in = 0;  // geometry: ranges of verts_ and idx_
    uint64_t hash = 0;
  };

  void record(Runtime& rt);
  void replay(Runtime& rt, const SDL_Rect& region);
  // Draws into the kept frame; true when it is new (so the frame must be drawn whole).
  bool beginTarget();
  void endTarget();
  void push(Op op, uint64_t texId);

  void drawObject(const DisplayObject& o, double alpha);
  void drawShape(const DisplayObject& o, const Affine& t, double alpha);
  void drawImage(const Image& o, const Affine& t, double alpha);
  void drawPlaceholder(const Box& box, const Affine& t, double alpha);
  void drawText(const Text& o, const Affine& t, double alpha);
  void drawAds(Runtime& rt);
  void drawAlert(const Alert& a);

  void fill(const SDL_Rect& r, SDL_Color c);
  void copy(const Tex& t, SDL_Rect dst, SDL_Color mod, int flip);
  void geometry(const Tex* t, const SDL_Vertex* v, int nv, const int* idx, int ni);
  void texturedQuad(const Tex& tex, const Affine& t, const Box& b, SDL_Color c);
  void quad(const Affine& t, const Box& b, Color top, Color bottom);
  void strokeBox(const Affine& t, const Box& b, double width, Color c);
  void roundedPath(const Box& b, double r, int segs, std::vector<SDL_FPoint>& out) const;
  // A rounded box filled as a fan from its centre, shaded from top to bottom.
  void roundedFan(const Affine& t, const Box& b, double radius, int segs, Color top, Color bottom);
  void pushClip(const Box& contentBox);
  void popClip();
  const SDL_Rect& clip() const { return clips_.empty() ? screen_ : clips_.back(); }
  Tex* imageTexture(const std::string& path);
  Tex* scaledTexture(const std::string& path, int w, int h);
  Tex makeTexture(SDL_Surface* s, bool opaque);
  Tex* labelTexture(const std::string& utf8, const std::string& font, int px, SDL_Color c);
  void sweep();

  SDL_Renderer* r_;
  bool software_ = false;
  SDL_Texture* target_ = nullptr;  // the kept frame, accelerated renderers only
  Metrics m_;
  Affine pixel_;  // content -> pixel
  SDL_Rect screen_{};
  std::vector<SDL_Rect> clips_;
  std::map<std::string, Tex> images_, scaled_, labels_;
  std::map<uint64_t, TextEntry> texts_;
  uint64_t generation_ = 0, nextTexId_ = 1, webVersion_ = 0, tick_ = 0;
  bool forced_ = true;
  std::string lastOverlay_;
  int lastW_ = 0, lastH_ = 0;
  Stats stats_;
  std::vector<Op> ops_;
  std::vector<DrawKey> last_;  // the last drawn frame's draws
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  std::vector<SDL_Vertex> tmpVerts_;
  std::vector<int> tmpIdx_;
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
