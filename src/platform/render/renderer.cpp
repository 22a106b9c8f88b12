// Draws the display tree, then the web views, the ads and the alerts, with SDL's renderer.
//
// Everything is placed through the object's transform to content units, then content to
// pixels. Axis-aligned rects and images go through SDL's fill and copy (fast on the software
// renderer); rotated, skewed or gradient shapes go through SDL_RenderGeometry.
#include "platform/render/renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "platform/ads/ads.h"
#include "platform/render/damage.h"
#include "platform/render/png_file.h"
#include "platform/render/render.h"
#include "platform/resources/resources.h"
#include "platform/webview/webview.h"
#include "platform/widgets/widgets.h"

namespace kv::render {
namespace {

// Clamps before scaling, so a value outside 0 to 1 cannot wrap round in the cast; 0.5 becomes
// 127.5, which lround takes to 128.
Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// The object's accumulated alpha scales the colour's own alpha only. Red, green and blue stay
// unmultiplied, which is what SDL_BLENDMODE_BLEND expects.
SDL_Color sdlColor(const Color& c, double alpha) {
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// Scales and mirrorings pass, because a and d are not looked at. A quarter turn does not, although
// its edges are still upright, and takes the geometry path.
bool axisAligned(const Affine& t) { return std::fabs(t.b) < 1e-9 && std::fabs(t.c) < 1e-9; }

SDL_FPoint apply(const Affine& t, double x, double y) {
  double ox, oy;
  t.apply(x, y, ox, oy);
  return {static_cast<float>(ox), static_cast<float>(oy)};
}

// The pixel rect of an axis-aligned box under an axis-aligned transform.
SDL_FRect pixelRect(const Affine& t, const Box& b) {
  // A mirrored transform swaps the two corners, so the smaller coordinate becomes the origin and
  // the size is taken as an absolute value. The mirroring itself is lost here; texturedQuad reads
  // it back from the signs of a and d.
  SDL_FPoint p0 = apply(t, b.x, b.y), p1 = apply(t, b.right(), b.bottom());
  return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
          std::fabs(p1.y - p0.y)};
}

Color lerp(const Color& a, const Color& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

const Color kWhite{1, 1, 1, 1};

}  // namespace

// ---------------------------------------------------------------------------------- overlays

std::string overlaySignature(Runtime& rt) {
  // A short text that differs whenever the banner, the full-screen ad, its countdown or the list
  // of open alerts differs. frame() compares it with the last one to notice changes in the
  // overlays.
  std::string s;
  Ads& ads = rt.ads();
  s += ads.bannerShown() ? "B" : "-";
  if (ads.onScreen()) {
    s += "|" + *ads.onScreen();
    if (*ads.onScreen() == "rewardedVideo") {
      // The whole seconds left, rounded up: 1.2 s after the start, left is 3.8 and the text ends
      // in ":4". The signature thus changes once a second and not on every frame, and stays at 0
      // after five seconds.
      double left = 5 - (rt.nowMs() - ads.onScreenSinceMs()) / 1000;
      s += ":" + std::to_string(static_cast<int>(std::max(0.0, std::ceil(left))));
    }
  }
  for (const Alert& a : rt.alerts().open()) s += "|a" + std::to_string(a.id);
  return s;
}

// ---------------------------------------------------------------------------------- renderer

namespace {

// FNV-1a over the bytes of what decides a draw's pixels.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of the value, so a type with padding could give different hashes for
  // equal values. push() therefore adds the fields of an Op one at a time.
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool covers(const SDL_Rect& outer, const SDL_Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

// Whole pixels for a pixel rect: its edges rounded, so that neighbours meet without a gap.
SDL_Rect snap(const SDL_FRect& f) {
  // The far edge is rounded, not the width. A box at 10.4 that is 5.3 wide runs from 10 to 16, and
  // its neighbour starting at 15.7 also starts at 16; rounding the width to 5 would leave a column
  // bare.
  int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
  int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Every pixel a pixel rect touches, with one more on each side for filtering.
SDL_Rect around(const SDL_FRect& f) {
  // For the box from 10.4 to 15.7 this gives 9 to 17: floor and ceil take in the partly covered
  // pixels, then one more is added on each side.
  int x0 = static_cast<int>(std::floor(f.x)) - 1, y0 = static_cast<int>(std::floor(f.y)) - 1;
  int x1 = static_cast<int>(std::ceil(f.x + f.w)) + 1,
      y1 = static_cast<int>(std::ceil(f.y + f.h)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  // Rects that do not meet give all zeros, so callers can test the size or multiply it into an
  // area without meeting a negative number.
  SDL_Rect r{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &r)) r = {0, 0, 0, 0};
  return r;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* r) : r_(r) {
  // Image and texture buffers of a megabyte or more come and go as the questions change. Mapped
  // each on its own, their memory goes back when they are freed; left to the heap's moving
  // threshold, it stays in the heap and the process only grows.
  static const bool apart = mallopt(M_MMAP_THRESHOLD, 256 << 10) == 1;
  (void)apart;
  // A renderer that cannot be queried counts as software. The order of the tests matters: info is
  // read only once the query has succeeded.
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
              std::string(info.name) == "software";
}

Renderer::~Renderer() {
  // The textures belong to the SDL renderer, which is not destroyed here and must still be alive
  // when this runs.
  for (auto* cache : {&images_, &scaled_, &labels_})
    for (auto& [k, e] : *cache)
      if (e.tex) SDL_DestroyTexture(e.tex);
  for (auto& [k, e] : texts_)
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
  if (target_) SDL_DestroyTexture(target_);
}

// Draws what changed since the last frame and returns true when pixels were drawn. The screen is
// first recorded as a list of ops, the list is compared with the previous one, and only the
// regions that differ are replayed. False means the picture already shown is still right.
bool Renderer::frame(Runtime& rt) {
  std::string overlay = overlaySignature(rt);
  const Metrics& m = rt.metrics();
  bool resized = m.pixelWidth != lastW_ || m.pixelHeight != lastH_;
  bool changed =
      forced_ || resized || rt.dirty() || rt.webViews().dirty() || overlay != lastOverlay_;
  if (!changed) return false;
  // With no previous list there is nothing to compare with, and after a resize the kept pixels
  // have the wrong size, so both draw everything.
  bool whole = forced_ || resized || last_.empty();
  rt.clearDirty();
  forced_ = false;
  lastOverlay_ = overlay;
  lastW_ = m.pixelWidth;
  lastH_ = m.pixelHeight;

  record(rt);
  std::vector<DrawKey> keys(ops_.size());
  // The keys outlive the ops: they become last_ for the next frame, while record() empties ops_
  // each time.
  for (size_t i = 0; i < ops_.size(); ++i) keys[i] = {ops_[i].hash, ops_[i].bounds};
  std::vector<SDL_Rect> regions;
  if (!whole) {
    regions = damage(last_, keys);
    // A draw whose pixels depend on where it is cut is drawn whole or not at all.
    for (bool grown = true; grown;) {
      // Growing a region over one such draw can make it touch another, and merging can do the
      // same, so passes repeat until one changes nothing. Regions only grow, and only as far as
      // the bounds of recorded ops, so the loop ends.
      grown = false;
      for (const Op& op : ops_) {
        if (!op.whole) continue;
        for (SDL_Rect& r : regions)
          if (SDL_HasIntersection(&r, &op.bounds) && !covers(r, op.bounds)) {
            SDL_UnionRect(&r, &op.bounds, &r);
            grown = true;
          }
      }
      if (grown) mergeRegions(regions);
    }
    // Regions are cut to the screen before they are summed. Past the kWholeFrameShare part of the
    // screen, one whole replay replaces the separate ones.
    int64_t area = 0;
    for (SDL_Rect& r : regions) {
      r = intersect(r, screen_);
      area += static_cast<int64_t>(r.w) * r.h;
    }
    if (area > kWholeFrameShare * screen_.w * screen_.h) whole = true;
    // Something was marked as changed but no visible pixel differs, for instance an object that
    // moved while clipped away. The new keys are kept, nothing is drawn and no frame is counted.
    if (!whole && area == 0) {
      last_ = std::move(keys);
      sweep();
      return false;
    }
  }
  // This can overrule the partial redraw: a target just created holds no earlier picture to patch,
  // and without a target nothing is kept between frames.
  if (beginTarget()) whole = true;
  if (whole) {
    replay(rt, screen_);
    stats_.pixelsDrawn = static_cast<uint64_t>(screen_.w) * screen_.h;
  } else {
    stats_.pixelsDrawn = 0;
    for (const SDL_Rect& r : regions) {
      // A region that lay wholly off the screen was cut to nothing above.
      if (r.w <= 0 || r.h <= 0) continue;
      replay(rt, r);
      stats_.pixelsDrawn += static_cast<uint64_t>(r.w) * r.h;
    }
    ++stats_.partialFrames;
  }
  endTarget();
  last_ = std::move(keys);
  ++stats_.frames;
  sweep();
  return true;
}

// Draws the whole screen without asking whether anything changed, and leaves the runtime's dirty
// flag as it is. last_ is still filled, so a later frame() can compare against this picture.
void Renderer::draw(Runtime& rt) {
  record(rt);
  beginTarget();
  replay(rt, screen_);
  endTarget();
  last_.clear();
  for (const Op& op : ops_) last_.push_back({op.hash, op.bounds});
  stats_.pixelsDrawn = static_cast<uint64_t>(screen_.w) * screen_.h;
  ++stats_.frames;
  sweep();
}

// Makes the kept texture the render target. True means its earlier contents cannot be relied on,
// so the caller must draw the whole screen. The software renderer uses no such texture and draws
// straight onto its own surface.
bool Renderer::beginTarget() {
  if (software_) return false;
  bool fresh = false;
  int tw = 0, th = 0;
  if (target_) SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
  if (!target_ || tw != screen_.w || th != screen_.h) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screen_.w,
                                screen_.h);
    fresh = true;
  }
  // Without a kept frame every frame is drawn whole, straight on the window.
  if (!target_ || SDL_SetRenderTarget(r_, target_) != 0) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    return true;
  }
  return fresh;
}

void Renderer::endTarget() {
  // The clip left by the last op is removed here, or it would go on cutting whatever is drawn
  // after the frame.
  SDL_RenderSetClipRect(r_, nullptr);
  if (target_) SDL_SetRenderTarget(r_, nullptr);
}

void Renderer::present() {
  if (target_) {
    // The target holds the finished picture, so it replaces the window's pixels instead of
    // blending with what is there.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, target_, nullptr, nullptr);
  }
  SDL_RenderPresent(r_);
}

void Renderer::finish() {
  // Waits for the drawing to be done. With a target, one pixel is read back: the read needs the
  // finished pixels, so it cannot return while draws into the target are still queued. Without
  // one, flushing SDL's queue is enough.
  if (!target_) {
    SDL_RenderFlush(r_);
    return;
  }
  SDL_SetRenderTarget(r_, target_);
  SDL_Rect one{0, 0, 1, 1};
  Uint32 pixel = 0;
  SDL_RenderReadPixels(r_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  SDL_SetRenderTarget(r_, nullptr);
}

bool Renderer::readPixels(SDL_Surface* into) {
  // The finished picture is in the target when there is one, so it has to be current for the read.
  // No rect is given, so the surface must be at least as large as the output; format and pitch
  // come from the surface itself.
  if (target_) SDL_SetRenderTarget(r_, target_);
  bool ok = SDL_RenderReadPixels(r_, nullptr, into->format->format, into->pixels, into->pitch) == 0;
  if (target_) SDL_SetRenderTarget(r_, nullptr);
  return ok;
}

void Renderer::record(Runtime& rt) {
  // Rebuilds ops_ from the runtime's present state, in painting order. Textures may be created on
  // the way, but nothing is drawn until replay(). The metrics are copied so that recording and
  // replaying use the same ones.
  m_ = rt.metrics();
  // The translation applies first, then the scale. With a scale of 2 and a screen origin at x =
  // -10, content x = 0 lands on pixel (0 + 10) * 2 = 20.
  pixel_ =
      Affine::scale(m_.scale, m_.scale) * Affine::translate(-m_.screenOriginX, -m_.screenOriginY);
  screen_ = {0, 0, m_.pixelWidth, m_.pixelHeight};
  // The resource cache has moved on, so the pixels behind a path may be others now. Reloaded
  // textures get new ids, which change the hashes of their draws and make damage() see them even
  // though path and place are the same.
  if (generation_ != resourceCacheGeneration()) {
    for (auto* cache : {&images_, &scaled_})
      for (auto& [k, e] : *cache)
        if (e.tex) SDL_DestroyTexture(e.tex);
    images_.clear();
    scaled_.clear();
    generation_ = resourceCacheGeneration();
  }
  // Textures used from here on are stamped with the new tick. A stamp equal to tick_ means that an
  // op of this frame may hold the texture, so it must be neither destroyed nor overwritten before
  // the replay.
  ++tick_;
  clips_.clear();
  ops_.clear();
  verts_.clear();
  idx_.clear();
  stats_.objectsDrawn = 0;

  fill(screen_, {0, 0, 0, 255});  // the letterbox margins and whatever nothing covers
  drawObject(rt.stage(), 1.0);

  // The open web views are rendered by one call, so they share one op whose bounds are the union
  // of their frames.
  SDL_Rect views{0, 0, 0, 0};
  for (const auto& v : rt.webViews().open()) {
    if (v->removed()) continue;
    SDL_Rect b = around(pixelRect(pixel_, v->frame()));
    if (views.w)
      SDL_UnionRect(&views, &b, &views);
    else
      views = b;
  }
  if (views.w) {
    // The contents of a web view cannot be hashed from here. This counter takes the place of a
    // texture id: it moves when the views are dirty, which changes the op's hash and has their
    // area redrawn.
    if (rt.webViews().dirty()) ++webVersion_;
    Op op;
    op.type = Op::Type::WebViews;
    op.bounds = intersect(views, screen_);
    push(op, webVersion_);
  }
  drawAds(rt);
  for (const Alert& a : rt.alerts().open()) drawAlert(a);
}

// Completes an op and appends it. The current clip is stored with it, since clips_ is gone by the
// replay, and bounds are cut to that clip. An op left with no area is dropped, so each op in ops_
// has some pixels to show.
void Renderer::push(Op op, uint64_t texId) {
  op.clip = clip();
  op.bounds = intersect(op.bounds, op.clip);
  if (op.bounds.w <= 0 || op.bounds.h <= 0) return;
  Hash h;
  // The texture goes in by id and not by pointer, because scaledTexture() can put a new image into
  // an old SDL texture. The bounds are left out, as DrawKey carries them beside the hash.
  h.add(op.type);
  h.add(op.opaque);
  h.add(op.flip);
  h.add(op.color);
  h.add(op.clip);
  h.add(op.dst);
  h.add(texId);
  // The vertices themselves are hashed, not their offset v0, which shifts whenever an earlier draw
  // gains or loses vertices. Otherwise one change would mark the geometry after it as changed too.
  if (op.vn) h.bytes(verts_.data() + op.v0, sizeof(SDL_Vertex) * op.vn);
  if (op.in) h.bytes(idx_.data() + op.i0, sizeof(int) * op.in);
  op.hash = h.h;
  ops_.push_back(op);
}

void Renderer::replay(Runtime& rt, const SDL_Rect& region) {
  // Nothing beneath the last draw that covers the region with opaque pixels shows.
  size_t first = 0;
  // Searches from the top down; when no op covers the region, the replay starts at op 0. The
  // bounds are already clipped, so an op covers the region only if its clip does too.
  for (size_t i = ops_.size(); i-- > 0;)
    if (ops_[i].opaque && covers(ops_[i].bounds, region)) {
      first = i;
      break;
    }
  // A size of -1 never comes out of intersect(), so the first op drawn always sets its clip.
  SDL_Rect current{0, 0, -1, -1};
  for (size_t i = first; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    if (!SDL_HasIntersection(&op.bounds, &region)) continue;
    // Never empty here: the op's bounds lie inside its clip and have just been found to meet the
    // region.
    SDL_Rect c = intersect(op.clip, region);
    if (!sameRect(c, current)) {
      SDL_RenderSetClipRect(r_, &c);
      current = c;
    }
    switch (op.type) {
      case Op::Type::Fill:
        SDL_SetRenderDrawBlendMode(
            r_, (op.opaque && !getenv("KVB")) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRect(r_, &op.dst);
        break;
      case Op::Type::Copy:
        SDL_SetTextureBlendMode(
            op.tex, (op.opaque && !getenv("KVB")) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Colour and alpha mods are state kept on the texture, and several ops can share one
        // texture with different tints, so they are set again for each copy.
        SDL_SetTextureColorMod(op.tex, op.color.r, op.color.g, op.color.b);
        SDL_SetTextureAlphaMod(op.tex, op.color.a);
        if (op.flip)
          SDL_RenderCopyEx(r_, op.tex, nullptr, &op.dst, 0, nullptr,
                           static_cast<SDL_RendererFlip>(op.flip));
        else
          SDL_RenderCopy(r_, op.tex, nullptr, &op.dst);
        break;
      case Op::Type::Geometry:
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        if (op.tex) SDL_SetTextureBlendMode(op.tex, SDL_BLENDMODE_BLEND);
        // The indices count from the op's own first vertex, hence the offset base pointer.
        // Pointers are taken only now because verts_ and idx_ may have moved while they grew
        // during recording.
        SDL_RenderGeometry(r_, op.tex, verts_.data() + op.v0, op.vn, idx_.data() + op.i0, op.in);
        break;
      case Op::Type::WebViews:
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        rt.webViews().render(r_, m_);
        // The web views draw with the same SDL renderer and may leave another clip set, so the
        // remembered one is forgotten and the next op sets its own.
        current = {0, 0, -1, -1};
        break;
    }
  }
}

// Frees textures that are no longer needed. It has to run after the replay, since the ops hold
// plain texture pointers.
void Renderer::sweep() {
  // A text's texture lasts as long as its Text object: the entry holds only a weak reference, and
  // goes once that has expired.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = labels_.begin(); it != labels_.end();) {
    // Ticks count recorded frames, not time: a label last used at tick 10 goes at tick 131, and
    // while nothing is recorded no label ages.
    if (it->second.lastUsed + 120 < tick_) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  // Image textures over the budget go least recently drawn first; this frame's stay.
  size_t bytes = 0;
  std::vector<std::pair<uint64_t, std::pair<std::map<std::string, Tex>*, std::string>>> idle;
  for (auto* cache : {&images_, &scaled_})
    for (auto& [k, e] : *cache) {
      bytes += static_cast<size_t>(e.w) * e.h * 4;
      if (e.lastUsed != tick_) idle.push_back({e.lastUsed, {cache, k}});
    }
  if (bytes > kTextureBudget) {
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, where] : idle) {
      // Stops as soon as the total fits. When this frame's own images exceed the budget, the loop
      // runs out of idle ones and the total stays above it.
      if (bytes <= kTextureBudget) break;
      auto it = where.first->find(where.second);
      bytes -= static_cast<size_t>(it->second.w) * it->second.h * 4;
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      where.first->erase(it);
    }
  }
  stats_.textureBytes = bytes;
}

// Records one object and, for groups and scroll views, its children in order, so later children
// lie on top.
void Renderer::drawObject(const DisplayObject& o, double alpha) {
  if (!o.visible()) return;
  // Alpha multiplies down the tree and is applied to each object singly: a child at 0.5 in a group
  // at 0.5 is drawn at 0.25. A group is not blended as one layer, so overlapping children show
  // through each other.
  alpha *= o.alpha();
  if (alpha <= 0) return;
  switch (o.kind()) {
    case Kind::Group:
      for (const ObjectPtr& c : static_cast<const Group&>(o).children()) drawObject(*c, alpha);
      return;
    case Kind::ScrollView: {
      const auto& sv = static_cast<const ScrollView&>(o);
      Box frame = sv.frameBox();
      pushClip(frame);
      // The view lies wholly outside the enclosing clip, so its children are skipped. Every way
      // out after pushClip() needs its popClip(), or the objects that follow would be cut to this
      // frame.
      if (!clips_.back().w || !clips_.back().h) {
        popClip();
        return;
      }
      // The view's own children: its background rect and its content.
      for (const ObjectPtr& c : sv.children()) drawObject(*c, alpha);
      popClip();
      return;
    }
    case Kind::WebView:
      return;  // drawn by the web views, above the stage
    default:
      break;
  }
  Affine t = pixel_ * o.contentTransform();
  // Nothing of it shows: no texture is made for it (a strip's cells scrolled away).
  Box px = t.mapBox(o.localBox());
  // Strokes reach past the object's box, so the box is widened by the stroke's width and four
  // pixels before it is judged to be out of sight.
  double margin = 4 + o.strokeWidth() * m_.scale;
  const SDL_Rect& c = clip();
  if (px.x - margin >= c.x + c.w || px.right() + margin <= c.x || px.y - margin >= c.y + c.h ||
      px.bottom() + margin <= c.y)
    return;
  ++stats_.objectsDrawn;
  switch (o.kind()) {
    case Kind::Rect:
    case Kind::RoundedRect:
      drawShape(o, t, alpha);
      break;
    case Kind::Image:
      drawImage(static_cast<const Image&>(o), t, alpha);
      break;
    case Kind::Text:
      drawText(static_cast<const Text&>(o), t, alpha);
      break;
    default:
      break;
  }
}

void Renderer::fill(const SDL_Rect& r, SDL_Color c) {
  if (!c.a || r.w <= 0 || r.h <= 0) return;
  Op op;
  op.type = Op::Type::Fill;
  // Only a fill at full alpha counts as opaque, which lets replay() skip everything beneath it.
  op.opaque = c.a == 255;
  op.color = c;
  op.dst = r;
  op.bounds = r;
  push(op, 0);
}

void Renderer::copy(const Tex& t, SDL_Rect dst, SDL_Color mod, int flip) {
  if (!t.tex || !mod.a || dst.w <= 0 || dst.h <= 0) return;
  Op op;
  op.type = Op::Type::Copy;
  op.opaque = t.opaque && mod.a == 255;
  // At its own size a texture maps pixel to pixel and can be cut anywhere. Stretched by the
  // software renderer it is marked whole, and frame() then grows any region that touches only part
  // of it.
  op.whole = software_ && (dst.w != t.w || dst.h != t.h);
  op.flip = flip;
  op.color = mod;
  op.tex = t.tex;
  op.dst = dst;
  op.bounds = dst;
  push(op, t.id);
}

// Records triangles. The arrays are copied into verts_ and idx_, so callers can reuse their
// buffers at once. The bounds come from the extreme vertices, widened by around().
void Renderer::geometry(const Tex* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  if (nv < 3 || ni < 3) return;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < nv; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  Op op;
  op.type = Op::Type::Geometry;
  op.tex = t ? t->tex : nullptr;
  op.bounds = around({x0, y0, x1 - x0, y1 - y0});
  op.v0 = static_cast<int>(verts_.size());
  op.vn = nv;
  op.i0 = static_cast<int>(idx_.size());
  op.in = ni;
  verts_.insert(verts_.end(), v, v + nv);
  idx_.insert(idx_.end(), idx, idx + ni);
  // The vertices must be stored before push(), which hashes them. If push() drops the op, the
  // count has not changed and both arrays are cut back to where they were.
  size_t before = ops_.size();
  push(op, t ? t->id : 0);
  if (ops_.size() == before) {  // wholly clipped away
    verts_.resize(op.v0);
    idx_.resize(op.i0);
  }
}

// A box of one colour, or shaded from top to bottom. When it is upright and flat it becomes a fill
// on whole pixels, which can be opaque; anything else becomes two triangles.
void Renderer::quad(const Affine& t, const Box& b, Color top, Color bottom) {
  if (b.empty()) return;
  if (axisAligned(t) && top == bottom) {
    fill(snap(pixelRect(t, b)), sdlColor(top, 1));
    return;
  }
  SDL_Color ct = sdlColor(top, 1), cb = sdlColor(bottom, 1);
  if (!ct.a && !cb.a) return;
  SDL_Vertex v[4] = {{apply(t, b.x, b.y), ct, {0, 0}},
                     {apply(t, b.right(), b.y), ct, {0, 0}},
                     {apply(t, b.right(), b.bottom()), cb, {0, 0}},
                     {apply(t, b.x, b.bottom()), cb, {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  geometry(nullptr, v, 4, idx, 6);
}

// A stroke centred on the box's edge.
void Renderer::strokeBox(const Affine& t, const Box& b, double w, Color c) {
  if (w <= 0 || c.a <= 0) return;
  // For a box of 100 by 50 at the origin and w = 4, outer is 104 by 54 from -2 and inner is 96 by
  // 46 from 2.
  Box outer{b.x - w / 2, b.y - w / 2, b.w + w, b.h + w};
  Box inner{b.x + w / 2, b.y + w / 2, b.w - w, b.h - w};
  // The stroke is so wide that it closes over the middle, and four strips would overlap, so one
  // box is filled.
  if (inner.empty()) {
    quad(t, outer, c, c);
    return;
  }
  // Top and bottom strips take the full width and the sides only the inner height. No corner is
  // painted twice, which would show as darker squares in a translucent stroke.
  quad(t, {outer.x, outer.y, outer.w, w}, c, c);
  quad(t, {outer.x, inner.bottom(), outer.w, w}, c, c);
  quad(t, {outer.x, inner.y, w, inner.h}, c, c);
  quad(t, {inner.right(), inner.y, w, inner.h}, c, c);
}

// Fills out with the outline of a rounded box, 4 * (segs + 1) points whatever the radius;
// drawShape() relies on that count to pair two outlines point by point. The box must not have
// negative sides, since the upper limit of the clamp would fall below its lower one.
void Renderer::roundedPath(const Box& b, double r, int segs, std::vector<SDL_FPoint>& out) const {
  out.clear();
  // No more than half the shorter side: a radius of 15 on a box of 40 by 20 becomes 10, so the
  // arcs meet without crossing.
  r = std::clamp(r, 0.0, std::min(b.w, b.h) / 2);
  const double cx[4] = {b.x + r, b.right() - r, b.right() - r, b.x + r};
  const double cy[4] = {b.y + r, b.y + r, b.bottom() - r, b.bottom() - r};
  for (int k = 0; k < 4; ++k) {
    double a0 = M_PI + k * M_PI / 2;  // clockwise on screen, from the top-left corner
    for (int i = 0; i <= segs; ++i) {
      double a = a0 + (M_PI / 2) * i / segs;
      out.push_back({static_cast<float>(cx[k] + r * std::cos(a)),
                     static_cast<float>(cy[k] + r * std::sin(a))});
    }
  }
}

// Fills a rounded box as a fan of triangles around its centre, which works because the outline is
// convex. The box must not be empty: its height divides the gradient position.
void Renderer::roundedFan(const Affine& t, const Box& b, double radius, int segs, Color top,
                          Color bottom) {
  roundedPath(b, radius, segs, path_);
  tmpVerts_.clear();
  tmpIdx_.clear();
  tmpVerts_.push_back(
      {apply(t, b.centerX(), b.centerY()), sdlColor(lerp(top, bottom, 0.5), 1), {0, 0}});
  for (const SDL_FPoint& p : path_) {
    // The position is measured in the box's own units before the transform, so the gradient turns
    // with a rotated object.
    double f = (p.y - b.y) / b.h;
    tmpVerts_.push_back({apply(t, p.x, p.y), sdlColor(lerp(top, bottom, f), 1), {0, 0}});
  }
  int n = static_cast<int>(path_.size());
  for (int i = 0; i < n; ++i) {
    tmpIdx_.push_back(0);
    tmpIdx_.push_back(1 + i);
    // The modulo joins the last outline point to the first; the added 1 skips the centre, which is
    // vertex 0.
    tmpIdx_.push_back(1 + (i + 1) % n);
  }
  geometry(nullptr, tmpVerts_.data(), static_cast<int>(tmpVerts_.size()), tmpIdx_.data(),
           static_cast<int>(tmpIdx_.size()));
}

void Renderer::drawShape(const DisplayObject& o, const Affine& t, double alpha) {
  Box box = o.localBox();
  Color top = o.gradientTop(), bottom = o.gradientBottom();
  top.a *= alpha;
  bottom.a *= alpha;
  std::optional<Color> stroke = o.stroke();
  if (stroke) stroke->a *= alpha;
  double sw = o.strokeWidth();

  if (o.kind() == Kind::Rect) {
    if (top.a > 0 || bottom.a > 0) quad(t, box, top, bottom);
    if (stroke) strokeBox(t, box, sw, *stroke);
    return;
  }

  double radius = static_cast<const RoundedRect&>(o).cornerRadius();
  // The square root of the determinant is the mean scale of the transform, whatever its rotation.
  // A radius of 12 at scale 2 gives 24 / 3 + 2 = 10 segments a corner; small corners get 3 and
  // huge ones stop at 16.
  double pixelScale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  int segs = std::clamp(static_cast<int>(radius * pixelScale / 3) + 2, 3, 16);
  if (!box.empty() && (top.a > 0 || bottom.a > 0)) roundedFan(t, box, radius, segs, top, bottom);
  if (stroke && sw > 0 && stroke->a > 0) {
    Box outer{box.x - sw / 2, box.y - sw / 2, box.w + sw, box.h + sw};
    Box inner{box.x + sw / 2, box.y + sw / 2, box.w - sw, box.h - sw};
    roundedPath(outer, radius + sw / 2, segs, path_);
    if (inner.w <= 0 || inner.h <= 0) {
      // All stroke: a filled outer outline.
      inner = {box.centerX(), box.centerY(), 0, 0};
    }
    // Both outlines use the same segs and so have equal numbers of points. The inner radius
    // shrinks by half the stroke and stops at 0, where the corner becomes square.
    roundedPath(inner, std::max(radius - sw / 2, 0.0), segs, path2_);
    SDL_Color c = sdlColor(*stroke, 1);
    tmpVerts_.clear();
    tmpIdx_.clear();
    int n = static_cast<int>(path_.size());
    for (int i = 0; i < n; ++i) {
      // Outer and inner points alternate: point i of the outer outline is vertex 2 * i, its inner
      // partner 2 * i + 1.
      tmpVerts_.push_back({apply(t, path_[i].x, path_[i].y), c, {0, 0}});
      tmpVerts_.push_back({apply(t, path2_[i].x, path2_[i].y), c, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
      int a = 2 * i, b = 2 * ((i + 1) % n);
      // Two triangles fill the piece of the ring between one pair of points and the next; the last
      // pair joins up with the first.
      int q[6] = {a, b, a + 1, b, b + 1, a + 1};
      tmpIdx_.insert(tmpIdx_.end(), q, q + 6);
    }
    geometry(nullptr, tmpVerts_.data(), static_cast<int>(tmpVerts_.size()), tmpIdx_.data(),
             static_cast<int>(tmpIdx_.size()));
  }
}

// The surface stays the caller's to free. A null surface or a failed creation gives a Tex without
// a texture. Each success takes a fresh id, which stands for the pixels in the draw hashes.
Renderer::Tex Renderer::makeTexture(SDL_Surface* s, bool opaque) {
  Tex t;
  t.tex = s ? SDL_CreateTextureFromSurface(r_, s) : nullptr;
  if (!t.tex) return t;
  SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
  t.w = s->w;
  t.h = s->h;
  t.opaque = opaque;
  t.id = nextTexId_++;
  t.lastUsed = tick_;
  return t;
}

Renderer::Tex* Renderer::imageTexture(const std::string& path) {
  auto it = images_.find(path);
  if (it == images_.end()) {
    SDL_Surface* s = imageSurface(path);
    // A failed load is stored as well, so a missing image is not looked up again on every frame.
    // The surface belongs to the resource cache and is not freed here, and having no alpha mask is
    // what makes an image opaque.
    it = images_.emplace(path, makeTexture(s, s && !s->format->Amask)).first;
    // The accelerated renderer keeps its own copy of the pixels.
    if (!software_ && it->second.tex) releaseImageSurface(path);
  }
  it->second.lastUsed = tick_;
  return it->second.tex ? &it->second : nullptr;
}

// The image scaled once to the size it is drawn at, so that the software renderer copies it
// pixel for pixel instead of stretching it again on every frame.
Renderer::Tex* Renderer::scaledTexture(const std::string& path, int w, int h) {
  // One entry for each path and size, so the same image drawn at two sizes has two textures.
  std::string key = path + '\n' + std::to_string(w) + 'x' + std::to_string(h);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    Tex t;
    SDL_Surface* src = imageSurface(path);
    // Stretched straight into the texture's own pixels: a screen-sized image is one buffer,
    // and the buffer of one of that size and kind not on screen (the question before) is
    // taken over rather than a new one made.
    const Uint32 format = src ? src->format->format : 0;
    SDL_Texture* tex = nullptr;
    for (auto old = scaled_.begin(); src && old != scaled_.end(); ++old) {
      Uint32 f = 0;
      const Tex& o = old->second;
      // A texture stamped with this tick may already be in an op, and overwriting it would change
      // that draw too. The format must match because the source is stretched without conversion.
      if (o.tex && o.lastUsed != tick_ && o.w == w && o.h == h &&
          SDL_QueryTexture(o.tex, &f, nullptr, nullptr, nullptr) == 0 && f == format) {
        // The old entry is erased and the texture is now held by tex alone, which must end up in
        // the new entry or be destroyed below.
        tex = o.tex;
        scaled_.erase(old);
        break;
      }
    }
    if (!tex && src && w <= 16384 && h <= 16384)
      tex = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
      // A surface laid over the locked pixels, so the stretch writes directly into the texture.
      // Freeing it leaves the pixels alone, and the unlock after it hands them to SDL.
      SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
      bool stretched = into && SDL_SoftStretchLinear(src, nullptr, into, nullptr) == 0;
      if (into) SDL_FreeSurface(into);
      SDL_UnlockTexture(tex);
      if (stretched) {
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        t = {tex, w, h, !src->format->Amask, nextTexId_++, tick_};
        // The entry owns the texture now; clearing tex keeps the clean-up below from destroying
        // it. After a failed step tex is still set and is destroyed, and the empty entry makes
        // drawImage() fall back to the unscaled image.
        tex = nullptr;
      }
    }
    if (tex) SDL_DestroyTexture(tex);
    it = scaled_.emplace(key, t).first;
  }
  it->second.lastUsed = tick_;
  return it->second.tex ? &it->second : nullptr;
}

// A texture over a box: a copy when it stays axis-aligned, geometry otherwise.
void Renderer::texturedQuad(const Tex& tex, const Affine& t, const Box& b, SDL_Color c) {
  if (!c.a || b.empty()) return;
  if (axisAligned(t)) {
    SDL_Rect dst = snap(pixelRect(t, b));
    // Within a pixel of its own size, a texture is copied pixel for pixel.
    if (std::abs(dst.w - tex.w) <= 1 && std::abs(dst.h - tex.h) <= 1) {
      // Rounding the edges makes the size depend on the position: a texture 101 wide may get a
      // rect of 100. It is put back to 101, which avoids a stretch over one pixel.
      dst.w = tex.w;
      dst.h = tex.h;
    }
    // pixelRect() has dropped the signs of the scale, so mirroring is passed on as flip flags;
    // both together turn the image by 180 degrees.
    int flip = (t.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (t.d < 0 ? SDL_FLIP_VERTICAL : 0);
    copy(tex, dst, c, flip);
    return;
  }
  SDL_Vertex v[4] = {{apply(t, b.x, b.y), c, {0, 0}},
                     {apply(t, b.right(), b.y), c, {1, 0}},
                     {apply(t, b.right(), b.bottom()), c, {1, 1}},
                     {apply(t, b.x, b.bottom()), c, {0, 1}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  geometry(&tex, v, 4, idx, 6);
}

void Renderer::drawImage(const Image& o, const Affine& t, double alpha) {
  Box box = o.localBox();
  Tex* tex = nullptr;
  if (software_ && axisAligned(t)) {
    // Copied pixel for pixel at the size it is drawn at; the image itself only at its own size.
    SDL_Rect dst = snap(pixelRect(t, box));
    ImageInfo info = imageInfo(o.path());
    // An image already at its own size needs no scaled copy. Otherwise the copy is made for the
    // snapped pixel size, so that texturedQuad() finds an exact match.
    if (info.found && dst.w > 0 && dst.h > 0 && (dst.w != info.width || dst.h != info.height))
      tex = scaledTexture(o.path(), dst.w, dst.h);
  }
  if (!tex) tex = imageTexture(o.path());
  if (tex)
    texturedQuad(*tex, t, box, sdlColor(o.fill(), alpha));
  else
    drawPlaceholder(box, t, alpha);
  // The stroke goes on last and is drawn around a placeholder as well.
  if (o.stroke()) {
    Color s = *o.stroke();
    s.a *= alpha;
    strokeBox(t, box, o.strokeWidth(), s);
  }
}

// A missing image: magenta and grey checks with a dark border, at the size asked for.
void Renderer::drawPlaceholder(const Box& box, const Affine& t, double alpha) {
  if (box.empty()) return;
  Color grey{0.75, 0.75, 0.75, alpha}, magenta{1, 0, 1, alpha}, border{0.2, 0.2, 0.2, alpha};
  quad(t, box, grey, grey);
  // Cells of 10 units, larger on a placeholder so big that it would take thousands of them.
  const double cell = std::max(10.0, std::max(box.w, box.h) / 64);
  int cols = static_cast<int>(std::ceil(box.w / cell)),
      rows = static_cast<int>(std::ceil(box.h / cell));
  for (int j = 0; j < rows; ++j)
    for (int i = j % 2; i < cols; i += 2) {
      double x = box.x + i * cell, y = box.y + j * cell;
      // The last column and row are cut to what is left of the box.
      quad(t, {x, y, std::min(cell, box.right() - x), std::min(cell, box.bottom() - y)}, magenta,
           magenta);
    }
  // The border is two units wide, or half the box when that is less, and is moved in by half its
  // width so that its outer edge lies on the box's edge.
  double bw = std::min({2.0, box.w / 2, box.h / 2});
  strokeBox(t, {box.x + bw / 2, box.y + bw / 2, box.w - bw, box.h - bw}, bw, border);
}

void Renderer::drawText(const Text& o, const Affine& t, double alpha) {
  // The size follows the content scale only. A scale set on the object does not rasterise the text
  // again; its texture is stretched when drawn.
  int px = static_cast<int>(std::lround(o.fontSize() * m_.scale));
  if (px < 1) return;
  TextEntry& e = texts_[o.serial()];
  // A new entry has no owner, so it is rasterised as well. A change of alpha higher in the tree
  // touches none of these three and reuses the texture.
  if (!e.owner.lock() || e.revision != o.revision() || e.pixelSize != px) {
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    e = TextEntry{};
    e.owner = o.weak_from_this();
    e.revision = o.revision();
    e.pixelSize = px;
    std::string utf8 = toUtf8(o.text());
    TTF_Font* f = utf8.empty() ? nullptr : font(o.font(), px);
    // Rasterised in its colour, so that it is copied without a colour change.
    SDL_Color c = sdlColor(o.fill(), 1);
    // Rasterised fully solid; the fill's alpha and the object's are applied together when the
    // texture is copied.
    c.a = 255;
    if (SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, utf8.c_str(), c) : nullptr) {
      e.t = makeTexture(s, false);
      SDL_FreeSurface(s);
    }
    ++stats_.textRenders;
  }
  // Empty text, a missing font or a failed rasterisation. The entry stays, so it is tried again
  // only when the text or its pixel size changes.
  if (!e.t.tex) return;
  // The rasterised line keeps its own pixel size; it sits on the measured box by the anchor.
  Box box = o.localBox();
  double tw = e.t.w / m_.scale, th = e.t.h / m_.scale;
  Box tb{box.x + (box.w - tw) * o.anchorX(), box.y + (box.h - th) * o.anchorY(), tw, th};
  SDL_Color c{255, 255, 255, byte(o.fill().a * alpha)};
  texturedQuad(e.t, t, tb, c);
}

// ---------------------------------------------------------------------------------- clip

void Renderer::pushClip(const Box& b) {
  // The box is in content units. Its edges are rounded as snap() does, so a clip and a rect with
  // the same edge end on the same pixel.
  SDL_FRect f = pixelRect(pixel_, b);
  int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
  int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
  const SDL_Rect& outer = clip();
  x0 = std::max(x0, outer.x);
  y0 = std::max(y0, outer.y);
  x1 = std::min(x1, outer.x + outer.w);
  y1 = std::min(y1, outer.y + outer.h);
  // Cut to the enclosing clip, so a nested view cannot draw outside its parent. Where the two do
  // not meet the size is 0 and not negative.
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void Renderer::popClip() { clips_.pop_back(); }

// ---------------------------------------------------------------------------------- overlays

Renderer::Tex* Renderer::labelTexture(const std::string& utf8, const std::string& fontName, int px,
                                      SDL_Color c) {
  // The alpha is not part of the key: the label is rasterised solid and label() applies the alpha,
  // so one texture serves every opacity.
  std::string key = fontName + '\n' + std::to_string(px) + '\n' + std::to_string(c.r) + ',' +
                    std::to_string(c.g) + ',' + std::to_string(c.b) + '\n' + utf8;
  auto it = labels_.find(key);
  if (it == labels_.end()) {
    Tex t;
    TTF_Font* f = utf8.empty() ? nullptr : font(fontName, px);
    if (SDL_Surface* s =
            f ? TTF_RenderUTF8_Blended(f, utf8.c_str(), {c.r, c.g, c.b, 255}) : nullptr) {
      t = makeTexture(s, false);
      SDL_FreeSurface(s);
    }
    it = labels_.emplace(key, t).first;
  }
  it->second.lastUsed = tick_;
  // Never null, unlike the image lookups: a failed label returns its stored entry, and the caller
  // has to test its tex.
  return &it->second;
}

void Renderer::fillBox(const Box& b, Color c) { quad(pixel_, b, c, c); }

void Renderer::fillRounded(const Box& b, double radius, Color c) {
  // The test guards the division by the box's height in roundedFan().
  if (!b.empty()) roundedFan(pixel_, b, radius, 8, c, c);
}

void Renderer::label(const std::string& utf8, const std::string& fontName, double size, Color c,
                     double x, double y, double align) {
  SDL_Color sc = sdlColor(c, 1);
  Tex* e = labelTexture(utf8, fontName, static_cast<int>(std::lround(size * m_.scale)), sc);
  if (!e->tex) return;
  SDL_FPoint p = apply(pixel_, x, y);
  // align is the part of the width that lies left of x: a label 80 pixels wide at pixel 200 starts
  // at 160 with 0.5 and at 200 with 0. y is the top edge, and the texture keeps its own size.
  SDL_Rect dst{static_cast<int>(std::lround(p.x - align * e->w)),
               static_cast<int>(std::lround(p.y)), e->w, e->h};
  copy(*e, dst, {255, 255, 255, sc.a}, 0);
}

void Renderer::drawAds(Runtime& rt) {
  Ads& ads = rt.ads();
  const Color white{1, 1, 1, 1}, dim{0.75, 0.78, 0.85, 1};
  if (ads.bannerShown()) {
    Ads::Rect r = ads.bannerBox();
    Box b{r.x, r.y, r.w, r.h};
    fillBox(b, {0.13, 0.14, 0.17, 1});
    // Moved in by half the stroke's width, so the one-unit border stays within the banner.
    strokeBox(pixel_, {b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, 1, {0.45, 0.48, 0.55, 1});
    double lh = measureText(kSystemFontBold, 13, "Ag").height;
    label("Test ad \xC2\xB7 banner", kSystemFontBold, 13, white, b.centerX(), b.centerY() - lh / 2);
  }
  if (!ads.onScreen()) return;
  const std::string& kind = *ads.onScreen();
  Box screen{m_.screenOriginX, m_.screenOriginY, m_.actualContentWidth, m_.actualContentHeight};
  // Opaque over the whole screen, margins included, so the stage and the banner vanish behind a
  // full-screen ad.
  fillBox(screen, {0.08, 0.1, 0.16, 1});
  double cx = screen.centerX(), cy = screen.centerY();
  label("Test ad", kSystemFontBold, 30, white, cx, cy - 60);
  if (kind == "rewardedVideo") {
    label("Rewarded video", kSystemFontBold, 16, dim, cx, cy - 12);
    // The same sum as in overlaySignature(), and the two must agree: frame() redraws the countdown
    // only when the signature changes. After 4.2 s left is 0.8 and "1 s" shows; from 5 s on it is
    // "Video finished".
    double left = 5 - (rt.nowMs() - ads.onScreenSinceMs()) / 1000;
    int secs = static_cast<int>(std::max(0.0, std::ceil(left)));
    std::string s = secs > 0 ? std::to_string(secs) + " s" : "Video finished";
    label(s, kSystemFontBold, 22, white, cx, cy + 16);
  } else {
    label(kind == "interstitial" ? "Interstitial" : kind, kSystemFontBold, 16, dim, cx, cy - 12);
  }
  Ads::Rect c = ads.closeButtonBox();
  Box cb{c.x, c.y, c.w, c.h};
  fillRounded(cb, std::min(cb.w, cb.h) / 2, {1, 1, 1, 0.9});
  double lh = measureText(kSystemFontBold, 16, "X").height;
  label("X", kSystemFontBold, 16, {0.1, 0.1, 0.1, 1}, cb.centerX(), cb.centerY() - lh / 2);
}

void Renderer::drawAlert(const Alert& a) {
  AlertLayout L = kv::layoutAlert(a, m_);
  Box screen{m_.screenOriginX, m_.screenOriginY, m_.actualContentWidth, m_.actualContentHeight};
  // Each open alert lays its own veil, so a second one darkens the first alert's card along with
  // the rest.
  fillBox(screen, {0, 0, 0, 0.45});
  fillRounded(L.card, 12, {1, 1, 1, 1});
  double cx = L.card.centerX();
  for (size_t i = 0; i < L.titleLines.size(); ++i)
    label(L.titleLines[i], kSystemFontBold, AlertLayout::kTitleSize, {0.07, 0.07, 0.07, 1}, cx,
          L.titleTop + i * L.titleLineHeight);
  for (size_t i = 0; i < L.messageLines.size(); ++i)
    label(L.messageLines[i], AlertLayout::messageFont(), AlertLayout::kMessageSize,
          {0.2, 0.2, 0.2, 1}, cx, L.messageTop + i * L.messageLineHeight);
  if (L.buttons.empty()) return;
  // One device pixel in content units: at scale 2 it is 0.5, which pixel_ turns back into 1.
  double hair = 1 / m_.scale;
  const Color line{0.78, 0.78, 0.8, 1}, blue{0.0, 0.45, 0.9, 1};
  fillBox({L.buttonRow.x, L.buttonRow.y, L.buttonRow.w, hair}, line);
  for (size_t i = 0; i < L.buttons.size(); ++i) {
    const Box& b = L.buttons[i];
    if (i > 0) fillBox({b.x, b.y, hair, b.h}, line);
    // Button boxes and button texts are matched by index, so the layout must not give more boxes
    // than the alert has texts.
    std::string text = toUtf8(a.buttons[i]);
    // Shrinks one unit at a time until the text leaves 8 units of the button free. It stops at 9
    // or just under, so a very long text can still be wider than its button.
    double size = AlertLayout::kButtonSize;
    while (size > 9 && measureText(kSystemFontBold, size, text).width > b.w - 8) size -= 1;
    // The height of a fixed sample, not of the text itself, so labels of the same size sit at the
    // same height whatever letters they contain.
    double lh = measureText(kSystemFontBold, size, "Ag").height;
    label(text, kSystemFontBold, size, blue, b.centerX(), b.centerY() - lh / 2);
  }
}

// ---------------------------------------------------------------------------------- offscreen

Offscreen::Offscreen(int w, int h) {
  // At least one pixel each way, so that empty metrics still give a surface. The format carries no
  // alpha, so the picture is opaque.
  surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGB888);
  // A failed step leaves the later members unset, and the destructor and flush() test for that.
  if (!surface_) return;
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) return;
  renderer_ = std::make_unique<Renderer>(sdl_);
}

Offscreen::~Offscreen() {
  // In this order: the Renderer's textures belong to sdl_, and sdl_ draws into surface_, so each
  // goes before what it depends on.
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::flush() {
  // SDL queues draw calls, and the surface has its final pixels only once the queue has run.
  // Anything that reads the surface directly must flush first.
  if (sdl_) SDL_RenderFlush(sdl_);
}

}  // namespace kv::render

namespace kv {

bool writeScreenshot(Runtime& rt, const std::string& pngPath) {
  const Metrics& m = rt.metrics();
  // A renderer of its own with empty caches, at the device's pixel size. It is gone on return, so
  // a screenshot leaves the window's renderer and its kept frame untouched.
  render::Offscreen off(m.pixelWidth, m.pixelHeight);
  if (!off.ok()) return false;
  off.renderer().draw(rt);
  off.flush();
  return savePng(off.surface(), pngPath);
}

}  // namespace kv
