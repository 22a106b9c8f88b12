// Draws the display tree, then the web views, the ads and the alerts, with SDL's renderer.
//
// Everything is placed through the object's transform to content units, then content to
// pixels. Axis-aligned rects and images go through SDL's fill and copy (fast on the software
// renderer); rotated, skewed or gradient shapes go through SDL_RenderGeometry.
#include "platform/render/renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/ads/ads.h"
#include "platform/render/png_file.h"
#include "platform/render/render.h"
#include "platform/resources/resources.h"
#include "platform/webview/webview.h"
#include "platform/widgets/widgets.h"

namespace kv::render {
namespace {

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

SDL_Color sdlColor(const Color& c, double alpha) {
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

bool axisAligned(const Affine& t) { return std::fabs(t.b) < 1e-9 && std::fabs(t.c) < 1e-9; }

SDL_FPoint apply(const Affine& t, double x, double y) {
  double ox, oy;
  t.apply(x, y, ox, oy);
  return {static_cast<float>(ox), static_cast<float>(oy)};
}

// The pixel rect of an axis-aligned box under an axis-aligned transform.
SDL_FRect pixelRect(const Affine& t, const Box& b) {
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
  std::string s;
  Ads& ads = rt.ads();
  s += ads.bannerShown() ? "B" : "-";
  if (ads.onScreen()) {
    s += "|" + *ads.onScreen();
    if (*ads.onScreen() == "rewardedVideo") {
      double left = 5 - (rt.nowMs() - ads.onScreenSinceMs()) / 1000;
      s += ":" + std::to_string(static_cast<int>(std::max(0.0, std::ceil(left))));
    }
  }
  for (const Alert& a : rt.alerts().open()) s += "|a" + std::to_string(a.id);
  return s;
}

// ---------------------------------------------------------------------------------- renderer

Renderer::Renderer(SDL_Renderer* r) : r_(r) {}

Renderer::~Renderer() {
  for (auto& [k, e] : images_)
    if (e.tex) SDL_DestroyTexture(e.tex);
  for (auto& [k, e] : texts_)
    if (e.tex) SDL_DestroyTexture(e.tex);
  for (auto& [k, e] : labels_)
    if (e.tex) SDL_DestroyTexture(e.tex);
}

bool Renderer::frame(Runtime& rt) {
  std::string overlay = overlaySignature(rt);
  const Metrics& m = rt.metrics();
  bool changed = forced_ || rt.dirty() || rt.webViews().dirty() || overlay != lastOverlay_ ||
                 m.pixelWidth != lastW_ || m.pixelHeight != lastH_;
  if (!changed) return false;
  draw(rt);
  rt.clearDirty();
  forced_ = false;
  lastOverlay_ = overlay;
  lastW_ = m.pixelWidth;
  lastH_ = m.pixelHeight;
  return true;
}

void Renderer::draw(Runtime& rt) {
  m_ = rt.metrics();
  pixel_ =
      Affine::scale(m_.scale, m_.scale) * Affine::translate(-m_.screenOriginX, -m_.screenOriginY);
  if (generation_ != resourceCacheGeneration()) {
    for (auto& [k, e] : images_)
      if (e.tex) SDL_DestroyTexture(e.tex);
    images_.clear();
    generation_ = resourceCacheGeneration();
  }
  clips_.clear();
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  stats_.objectsDrawn = 0;

  drawObject(rt.stage(), 1.0);

  rt.webViews().render(r_, m_);
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  drawAds(rt);
  for (const Alert& a : rt.alerts().open()) drawAlert(a);

  ++stats_.frames;
  sweep();
}

void Renderer::sweep() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.lastUsed + 120 < stats_.frames) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::drawObject(const DisplayObject& o, double alpha) {
  if (!o.visible()) return;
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
  ++stats_.objectsDrawn;
  Affine t = pixel_ * o.contentTransform();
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

void Renderer::quad(const Affine& t, const Box& b, Color top, Color bottom) {
  if (b.empty()) return;
  if (axisAligned(t) && top == bottom) {
    SDL_FRect r = pixelRect(t, b);
    SDL_Color c = sdlColor(top, 1);
    if (!c.a) return;
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r_, &r);
    return;
  }
  SDL_Color ct = sdlColor(top, 1), cb = sdlColor(bottom, 1);
  SDL_Vertex v[4] = {{apply(t, b.x, b.y), ct, {0, 0}},
                     {apply(t, b.right(), b.y), ct, {0, 0}},
                     {apply(t, b.right(), b.bottom()), cb, {0, 0}},
                     {apply(t, b.x, b.bottom()), cb, {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

// A stroke centred on the box's edge.
void Renderer::strokeBox(const Affine& t, const Box& b, double w, Color c) {
  if (w <= 0 || c.a <= 0) return;
  Box outer{b.x - w / 2, b.y - w / 2, b.w + w, b.h + w};
  Box inner{b.x + w / 2, b.y + w / 2, b.w - w, b.h - w};
  if (inner.empty()) {
    quad(t, outer, c, c);
    return;
  }
  quad(t, {outer.x, outer.y, outer.w, w}, c, c);
  quad(t, {outer.x, inner.bottom(), outer.w, w}, c, c);
  quad(t, {outer.x, inner.y, w, inner.h}, c, c);
  quad(t, {inner.right(), inner.y, w, inner.h}, c, c);
}

void Renderer::roundedPath(const Box& b, double r, int segs, std::vector<SDL_FPoint>& out) const {
  out.clear();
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

void Renderer::roundedFan(const Affine& t, const Box& b, double radius, int segs, Color top,
                          Color bottom) {
  roundedPath(b, radius, segs, path_);
  verts_.clear();
  idx_.clear();
  verts_.push_back(
      {apply(t, b.centerX(), b.centerY()), sdlColor(lerp(top, bottom, 0.5), 1), {0, 0}});
  for (const SDL_FPoint& p : path_) {
    double f = (p.y - b.y) / b.h;
    verts_.push_back({apply(t, p.x, p.y), sdlColor(lerp(top, bottom, f), 1), {0, 0}});
  }
  int n = static_cast<int>(path_.size());
  for (int i = 0; i < n; ++i) {
    idx_.push_back(0);
    idx_.push_back(1 + i);
    idx_.push_back(1 + (i + 1) % n);
  }
  SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                     static_cast<int>(idx_.size()));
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
    roundedPath(inner, std::max(radius - sw / 2, 0.0), segs, path2_);
    SDL_Color c = sdlColor(*stroke, 1);
    verts_.clear();
    idx_.clear();
    int n = static_cast<int>(path_.size());
    for (int i = 0; i < n; ++i) {
      verts_.push_back({apply(t, path_[i].x, path_[i].y), c, {0, 0}});
      verts_.push_back({apply(t, path2_[i].x, path2_[i].y), c, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
      int a = 2 * i, b = 2 * ((i + 1) % n);
      int q[6] = {a, b, a + 1, b, b + 1, a + 1};
      idx_.insert(idx_.end(), q, q + 6);
    }
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
  }
}

SDL_Texture* Renderer::imageTexture(const std::string& path) {
  auto it = images_.find(path);
  if (it != images_.end()) return it->second.tex;
  SDL_Surface* s = imageSurface(path);
  SDL_Texture* tex = s ? SDL_CreateTextureFromSurface(r_, s) : nullptr;
  if (tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  images_[path] = {tex, generation_};
  return tex;
}

namespace {

// A texture over a box: copy when it stays axis-aligned, geometry otherwise.
void texturedQuad(SDL_Renderer* r, SDL_Texture* tex, const Affine& t, const Box& b, SDL_Color c) {
  if (!c.a || b.empty()) return;
  if (axisAligned(t)) {
    SDL_FRect dst = pixelRect(t, b);
    int flip = (t.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (t.d < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip)
      SDL_RenderCopyExF(r, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else
      SDL_RenderCopyF(r, tex, nullptr, &dst);
    return;
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_Vertex v[4] = {{apply(t, b.x, b.y), c, {0, 0}},
                     {apply(t, b.right(), b.y), c, {1, 0}},
                     {apply(t, b.right(), b.bottom()), c, {1, 1}},
                     {apply(t, b.x, b.bottom()), c, {0, 1}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, tex, v, 4, idx, 6);
}

}  // namespace

void Renderer::drawImage(const Image& o, const Affine& t, double alpha) {
  Box box = o.localBox();
  SDL_Texture* tex = imageTexture(o.path());
  if (tex)
    texturedQuad(r_, tex, t, box, sdlColor(o.fill(), alpha));
  else
    drawPlaceholder(box, t, alpha);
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
      quad(t, {x, y, std::min(cell, box.right() - x), std::min(cell, box.bottom() - y)}, magenta,
           magenta);
    }
  double bw = std::min({2.0, box.w / 2, box.h / 2});
  strokeBox(t, {box.x + bw / 2, box.y + bw / 2, box.w - bw, box.h - bw}, bw, border);
}

void Renderer::drawText(const Text& o, const Affine& t, double alpha) {
  int px = static_cast<int>(std::lround(o.fontSize() * m_.scale));
  if (px < 1) return;
  TextEntry& e = texts_[o.serial()];
  if (!e.owner.lock() || e.revision != o.revision() || e.pixelSize != px) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    e = TextEntry{};
    e.owner = o.weak_from_this();
    e.revision = o.revision();
    e.pixelSize = px;
    std::string utf8 = toUtf8(o.text());
    TTF_Font* f = utf8.empty() ? nullptr : font(o.font(), px);
    if (f) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (s) {
        e.tex = SDL_CreateTextureFromSurface(r_, s);
        e.w = s->w;
        e.h = s->h;
        SDL_FreeSurface(s);
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
    }
    ++stats_.textRenders;
  }
  if (!e.tex) return;
  // The rasterised line keeps its own pixel size; it sits on the measured box by the anchor.
  Box box = o.localBox();
  double tw = e.w / m_.scale, th = e.h / m_.scale;
  Box tb{box.x + (box.w - tw) * o.anchorX(), box.y + (box.h - th) * o.anchorY(), tw, th};
  texturedQuad(r_, e.tex, t, tb, sdlColor(o.fill(), alpha));
}

// ---------------------------------------------------------------------------------- clip

void Renderer::pushClip(const Box& b) {
  SDL_FRect f = pixelRect(pixel_, b);
  int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
  int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
  SDL_Rect outer = clips_.empty() ? SDL_Rect{0, 0, m_.pixelWidth, m_.pixelHeight} : clips_.back();
  x0 = std::max(x0, outer.x);
  y0 = std::max(y0, outer.y);
  x1 = std::min(x1, outer.x + outer.w);
  y1 = std::min(y1, outer.y + outer.h);
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  clips_.push_back(r);
  if (r.w && r.h) SDL_RenderSetClipRect(r_, &r);
}

void Renderer::popClip() {
  clips_.pop_back();
  if (clips_.empty())
    SDL_RenderSetClipRect(r_, nullptr);
  else
    SDL_RenderSetClipRect(r_, &clips_.back());
}

// ---------------------------------------------------------------------------------- overlays

Renderer::LabelEntry* Renderer::labelTexture(const std::string& utf8, const std::string& fontName,
                                             int px) {
  std::string key = fontName + '\n' + std::to_string(px) + '\n' + utf8;
  auto it = labels_.find(key);
  if (it == labels_.end()) {
    LabelEntry e;
    TTF_Font* f = utf8.empty() ? nullptr : font(fontName, px);
    if (SDL_Surface* s =
            f ? TTF_RenderUTF8_Blended(f, utf8.c_str(), {255, 255, 255, 255}) : nullptr) {
      e.tex = SDL_CreateTextureFromSurface(r_, s);
      e.w = s->w;
      e.h = s->h;
      SDL_FreeSurface(s);
      if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    }
    it = labels_.emplace(key, e).first;
  }
  it->second.lastUsed = stats_.frames;
  return &it->second;
}

void Renderer::fillBox(const Box& b, Color c) { quad(pixel_, b, c, c); }

void Renderer::fillRounded(const Box& b, double radius, Color c) {
  if (!b.empty()) roundedFan(pixel_, b, radius, 8, c, c);
}

void Renderer::label(const std::string& utf8, const std::string& fontName, double size, Color c,
                     double x, double y, double align) {
  LabelEntry* e = labelTexture(utf8, fontName, static_cast<int>(std::lround(size * m_.scale)));
  if (!e->tex) return;
  SDL_FPoint p = apply(pixel_, x, y);
  SDL_FRect dst{p.x - static_cast<float>(align * e->w), p.y, static_cast<float>(e->w),
                static_cast<float>(e->h)};
  SDL_Color sc = sdlColor(c, 1);
  SDL_SetTextureColorMod(e->tex, sc.r, sc.g, sc.b);
  SDL_SetTextureAlphaMod(e->tex, sc.a);
  SDL_RenderCopyF(r_, e->tex, nullptr, &dst);
}

void Renderer::drawAds(Runtime& rt) {
  Ads& ads = rt.ads();
  const Color white{1, 1, 1, 1}, dim{0.75, 0.78, 0.85, 1};
  if (ads.bannerShown()) {
    Ads::Rect r = ads.bannerBox();
    Box b{r.x, r.y, r.w, r.h};
    fillBox(b, {0.13, 0.14, 0.17, 1});
    strokeBox(pixel_, {b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, 1, {0.45, 0.48, 0.55, 1});
    double lh = measureText(kSystemFontBold, 13, "Ag").height;
    label("Test ad \xC2\xB7 banner", kSystemFontBold, 13, white, b.centerX(), b.centerY() - lh / 2);
  }
  if (!ads.onScreen()) return;
  const std::string& kind = *ads.onScreen();
  Box screen{m_.screenOriginX, m_.screenOriginY, m_.actualContentWidth, m_.actualContentHeight};
  fillBox(screen, {0.08, 0.1, 0.16, 1});
  double cx = screen.centerX(), cy = screen.centerY();
  label("Test ad", kSystemFontBold, 30, white, cx, cy - 60);
  if (kind == "rewardedVideo") {
    label("Rewarded video", kSystemFontBold, 16, dim, cx, cy - 12);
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
  double hair = 1 / m_.scale;
  const Color line{0.78, 0.78, 0.8, 1}, blue{0.0, 0.45, 0.9, 1};
  fillBox({L.buttonRow.x, L.buttonRow.y, L.buttonRow.w, hair}, line);
  for (size_t i = 0; i < L.buttons.size(); ++i) {
    const Box& b = L.buttons[i];
    if (i > 0) fillBox({b.x, b.y, hair, b.h}, line);
    std::string text = toUtf8(a.buttons[i]);
    double size = AlertLayout::kButtonSize;
    while (size > 9 && measureText(kSystemFontBold, size, text).width > b.w - 8) size -= 1;
    double lh = measureText(kSystemFontBold, size, "Ag").height;
    label(text, kSystemFontBold, size, blue, b.centerX(), b.centerY() - lh / 2);
  }
}

// ---------------------------------------------------------------------------------- offscreen

Offscreen::Offscreen(int w, int h) {
  surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGB888);
  if (!surface_) return;
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) return;
  renderer_ = std::make_unique<Renderer>(sdl_);
}

Offscreen::~Offscreen() {
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::flush() {
  if (sdl_) SDL_RenderFlush(sdl_);
}

}  // namespace kv::render

namespace kv {

bool writeScreenshot(Runtime& rt, const std::string& pngPath) {
  const Metrics& m = rt.metrics();
  render::Offscreen off(m.pixelWidth, m.pixelHeight);
  if (!off.ok()) return false;
  off.renderer().draw(rt);
  off.flush();
  return savePng(off.surface(), pngPath);
}

}  // namespace kv
