/*
 * Turns shapes, text and other canvases into pixels in a float buffer and writes that buffer out
 * as PNG or JPEG. A shape is a function returning signed distance; fill and soft turn the distance
 * at a pixel centre into coverage, ask the Paint for its colour there and pass both to blend,
 * which clips and composites. Text takes the same way through blend, with glyph alpha as the
 * coverage. Colours stay in straight alpha until blend premultiplies them, and save converts back.
 * SDL_ttf has to be initialised before text is measured or drawn.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>

namespace kvgen {

// Bits above the low 24 are ignored: 0x1180bf gives 17/255, 128/255 and 191/255.
Color rgb(uint32_t hex, float alpha) {
  return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, alpha};
}
// Does not clamp t itself; Paint::at limits it to 0..1 first.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
Color withAlpha(Color c, float a) {
  c.a = a;
  return c;
}

Paint Paint::linear(Color a, Color b, float x0, float y0, float x1, float y1) {
  Paint p(a);
  p.c1 = b;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  p.gradient = true;
  return p;
}

Color Paint::at(float x, float y) const {
  if (!gradient) return c0;
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  // Projects the point onto the gradient axis as a fraction of its length: from (0, 0) to (0,
  // 100), y = 25 gives 2500 / 10000 = 0.25. When both ends coincide, t is 0 and the paint is plain
  // c0.
  float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
  return mix(c0, c1, std::clamp(t, 0.f, 1.f));
}

namespace sdf {
Sdf circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf roundRect(float x, float y, float w, float h, float r) {
  float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
  // A radius beyond half the shorter side is cut down, so 100x20 with r = 30 uses 10 and becomes a
  // pill.
  r = std::min({r, hx, hy});
  return [=](float px, float py) {
    // Distance past an inner box shrunk by r on each side; taking r off again rounds the corners.
    // With 100x20 at the origin and r = 10, the point (105, 10) has qx = 55 - 40 = 15 and qy = 0,
    // so the result is 15 - 10 = 5.
    float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
  };
}
Sdf segment(float x0, float y0, float x1, float y1, float hw) {
  return [=](float px, float py) {
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    // Clamping to the nearest point of the segment gives round caps; a zero-length segment becomes
    // a disc of radius hw.
    float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.f, 1.f) : 0;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - hw;
  };
}
Sdf polygon(std::vector<std::pair<float, float>> v) {
  return [v](float px, float py) {
    float d = 1e30f;
    bool inside = false;
    size_t n = v.size();
    // j trails i by one and starts at the last vertex, so the closing edge is included. With no
    // vertices the loop is skipped and every point is far outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
      float wx = px - v[i].first, wy = py - v[i].second;
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
      // Even-odd crossing test. A vertex exactly at py counts as not above, so an edge pair
      // sharing it is not counted twice, and horizontal edges have a == b, which keeps the
      // division below from a zero divisor.
      bool a = v[i].second > py, b = v[j].second > py;
      if (a != b &&
          px < (v[j].first - v[i].first) * (py - v[i].second) / (v[j].second - v[i].second) +
                   v[i].first)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}
Sdf unite(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf subtract(Sdf a, Sdf b) {
  // Combining with max or min keeps the sign right, but the size can fall short of the true
  // distance near corners, which shows mostly in wide soft edges.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf stroke(Sdf a, float hw) {
  // The band is centred on the outline, reaching hw to both sides of it, so its outer edge lies hw
  // beyond the original shape.
  return [=](float x, float y) { return std::fabs(a(x, y)) - hw; };
}
Sdf rotate(Sdf a, float cx, float cy, float deg) {
  // The sample point is turned by -deg, which turns the shape by +deg. As y grows downwards,
  // positive angles look clockwise: at 90, a point 10 below the centre samples the shape 10 to the
  // right of it.
  float c = std::cos(-deg * float(M_PI) / 180), s = std::sin(-deg * float(M_PI) / 180);
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return a(cx + dx * c - dy * s, cy + dx * s + dy * c);
  };
}
}  // namespace sdf

// The cast to size_t comes first so that the product is not computed in int.
Canvas::Canvas(int w, int h, Color bg) : w_(w), h_(h), px_(size_t(w) * h * 4) {
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    px_[i * 4 + 0] = bg.r * bg.a;
    px_[i * 4 + 1] = bg.g * bg.a;
    px_[i * 4 + 2] = bg.b * bg.a;
    px_[i * 4 + 3] = bg.a;
  }
}

void Canvas::blend(int x, int y, Color c, float cov) {
  // Clipping here lets text hang over the canvas edges without checks of its own.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float a = c.a * cov;
  if (a <= 0) return;
  float* p = &px_[(size_t(y) * w_ + x) * 4];
  // Source-over on premultiplied values: half-opaque white on opaque black gives 0.5 per channel
  // and alpha 0.5 + 1 * 0.5 = 1.
  float k = 1 - a;
  p[0] = c.r * a + p[0] * k;
  p[1] = c.g * a + p[1] * k;
  p[2] = c.b * a + p[2] * k;
  p[3] = a + p[3] * k;
}

namespace {
// Rounds outwards and adds two pixels so the antialiased rim is not cut off. x1 and y1 are
// exclusive; a box wholly off the canvas gives an empty range and the loops do nothing.
void clampBox(Box b, int w, int h, int& x0, int& y0, int& x1, int& y1) {
  x0 = std::max(0, int(std::floor(b.x0)) - 2);
  y0 = std::max(0, int(std::floor(b.y0)) - 2);
  x1 = std::min(w, int(std::ceil(b.x1)) + 2);
  y1 = std::min(h, int(std::ceil(b.y1)) + 2);
}
}  // namespace

void Canvas::fill(const Sdf& shape, const Box& box, const Paint& paint) {
  int x0, y0, x1, y1;
  clampBox(box, w_, h_, x0, y0, x1, y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float d = shape(x + 0.5f, y + 0.5f);
      // The edge is one pixel wide: full coverage at d = -0.5, half at 0, none from 0.5.
      float cov = std::clamp(0.5f - d, 0.f, 1.f);
      if (cov > 0) blend(x, y, paint.at(x + 0.5f, y + 0.5f), cov);
    }
}

void Canvas::soft(const Sdf& shape, const Box& box, const Paint& paint, float blur) {
  int x0, y0, x1, y1;
  // The falloff reaches blur pixels outside the shape, so callers pass the box of the shape
  // itself.
  clampBox({box.x0 - blur, box.y0 - blur, box.x1 + blur, box.y1 + blur}, w_, h_, x0, y0, x1, y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float d = shape(x + 0.5f, y + 0.5f);
      // Falls from 1 at d = -blur to 0 at d = +blur, then is smoothed: with blur 10 and d = 5, t
      // is 0.25 and the coverage about 0.16. blur is a divisor, so it has to be above zero.
      float t = std::clamp(0.5f - d / (2 * blur), 0.f, 1.f);
      float cov = t * t * (3 - 2 * t);
      if (cov > 0) blend(x, y, paint.at(x + 0.5f, y + 0.5f), cov);
    }
}

void Canvas::fillAll(const Paint& paint) {
  // Composites over what is there, so a translucent paint tints the canvas instead of replacing
  // it.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) blend(x, y, paint.at(x + 0.5f, y + 0.5f), 1);
}

void Canvas::rect(float x, float y, float w, float h, const Paint& p) {
  fill(sdf::roundRect(x, y, w, h, 0), {x, y, x + w, y + h}, p);
}
void Canvas::roundRect(float x, float y, float w, float h, float r, const Paint& p) {
  fill(sdf::roundRect(x, y, w, h, r), {x, y, x + w, y + h}, p);
}
void Canvas::circle(float cx, float cy, float r, const Paint& p) {
  fill(sdf::circle(cx, cy, r), {cx - r, cy - r, cx + r, cy + r}, p);
}
void Canvas::ring(float cx, float cy, float r, float width, const Paint& p) {
  float o = r + width / 2;
  fill(sdf::stroke(sdf::circle(cx, cy, r), width / 2), {cx - o, cy - o, cx + o, cy + o}, p);
}
void Canvas::line(float x0, float y0, float x1, float y1, float width, const Paint& p) {
  float hw = width / 2;
  fill(sdf::segment(x0, y0, x1, y1, hw),
       {std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw},
       p);
}
void Canvas::shadow(float x, float y, float w, float h, float r, float blur, Color c) {
  soft(sdf::roundRect(x, y, w, h, r), {x, y, x + w, y + h}, c, blur);
}

// ---- text

namespace {
std::mutex& ttfMutex() {
  static std::mutex m;
  return m;
}

TTF_Font* openFont(const Font& f) {
  // Each thread keeps its own handles because a TTF_Font changes its glyph cache while measuring
  // and rendering. The cache owns the handle, so callers must not close it or pass it to another
  // thread.
  thread_local std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  auto key = std::make_pair(f.file, f.size);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  TTF_Font* font = nullptr;
  {
    // Opening fonts goes through the FreeType library shared by all threads, hence one lock for
    // the process.
    std::lock_guard<std::mutex> lock(ttfMutex());
    font = TTF_OpenFont(f.file.c_str(), f.size);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  if (!font) {
    std::fprintf(stderr, "kvgen: cannot open font %s: %s\n", f.file.c_str(), TTF_GetError());
    std::fflush(stderr);
    // Ends the process at once, without running static destructors under threads that may still be
    // drawing.
    std::_Exit(1);
  }
  fonts[key] = font;
  return font;
}
}  // namespace

float textWidth(const Font& f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(openFont(f), s.c_str(), &w, &h);
  return float(w);
}

int lineHeight(const Font& f) { return TTF_FontHeight(openFont(f)); }

std::vector<std::string> wrap(const Font& f, const std::string& s, float width) {
  std::vector<std::string> lines;
  std::istringstream paras(s);
  std::string para;
  // Line breaks in the input are kept, and a blank line yields an empty string that still takes up
  // height. Empty input yields no lines.
  while (std::getline(paras, para)) {
    std::istringstream words(para);
    std::string word, cur;
    bool any = false;
    while (words >> word) {
      std::string next = cur.empty() ? word : cur + " " + word;
      // Greedy filling; the test on cur lets a word wider than the column stand alone on its line,
      // unbroken.
      if (!cur.empty() && textWidth(f, next) > width) {
        lines.push_back(cur);
        cur = word;
      } else {
        cur = next;
      }
      any = true;
    }
    if (any || lines.empty() || !para.empty())
      lines.push_back(cur);
    else
      lines.push_back("");
  }
  return lines;
}

namespace {
// A glyph the font lacks would show as an empty box: stop instead, naming the text.
void checkGlyphs(TTF_Font* font, const Font& f, const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    uint32_t cp = b;
    int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte: for C3 A9, len is 2, the mask 0x1F leaves 3, and (3
    // << 6) | 0x29 is U+00E9.
    if (len > 1) cp = b & (0xFF >> (len + 1));
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += len;
    if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) {
      std::fprintf(stderr, "kvgen: %s has no glyph U+%04X, used in \"%s\"\n", f.file.c_str(), cp,
                   s.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
  }
}
}  // namespace

float Canvas::text(const Font& f, const std::string& s, float x, float y, Color c, Align align) {
  if (s.empty()) return 0;
  TTF_Font* font = openFont(f);
  checkGlyphs(font, f, s);
  // Rendered in white because only the alpha is used; blend supplies the colour.
  SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return 0;
  // In this format alpha is the top byte of each 32-bit pixel, as the shift below expects.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surf);
  if (!argb) return 0;
  float w = float(argb->w);
  // Snaps to whole pixels so the glyph alpha maps one to one.
  int ox = int(std::lround(align == Align::Left ? x : align == Align::Center ? x - w / 2 : x - w));
  int oy = int(std::lround(y));
  SDL_LockSurface(argb);
  for (int j = 0; j < argb->h; ++j) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                  j * argb->pitch);
    for (int i = 0; i < argb->w; ++i) {
      float a = ((row[i] >> 24) & 255) / 255.f;
      if (a > 0) blend(ox + i, oy + j, c, a);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return w;
}

float Canvas::paragraph(const Font& f, const std::string& s, float x, float y, float width, Color c,
                        float lineGap, Align align, bool dryRun) {
  auto lines = wrap(f, s, width);
  float lh = lineHeight(f) + lineGap;
  float yy = y;
  for (const auto& l : lines) {
    if (!dryRun) {
      // x is the column's left edge, while text wants the anchor that matches the alignment.
      float ax = align == Align::Left ? x : align == Align::Center ? x + width / 2 : x + width;
      text(f, l, ax, yy, c, align);
    }
    yy += lh;
  }
  // Includes the gap after the last line: three lines of height 20 with a gap of 4 return 72.
  return yy - y;
}

void Canvas::draw(const Canvas& o, int x, int y) {
  for (int j = 0; j < o.h_; ++j)
    for (int i = 0; i < o.w_; ++i) {
      const float* s = &o.px_[(size_t(j) * o.w_ + i) * 4];
      if (s[3] <= 0) continue;
      int X = x + i, Y = y + j;
      if (X < 0 || Y < 0 || X >= w_ || Y >= h_) continue;
      float* p = &px_[(size_t(Y) * w_ + X) * 4];
      float k = 1 - s[3];
      // The source is already premultiplied, so it is added as is; going through blend would apply
      // its alpha twice.
      for (int n = 0; n < 4; ++n) p[n] = s[n] + p[n] * k;
    }
}

bool Canvas::save(const std::string& path) const {
  // The match is case-sensitive, and any other ending is written as PNG.
  bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_LockSurface(s);
  for (int y = 0; y < h_; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w_; ++x) {
      const float* p = &px_[(size_t(y) * w_ + x) * 4];
      float a = p[3], r, g, b;
      if (jpeg) {  // on white
        // Premultiplied colour over white needs only the uncovered share added: half-opaque black
        // becomes 0 + 0.5.
        r = p[0] + (1 - a);
        g = p[1] + (1 - a);
        b = p[2] + (1 - a);
        a = 1;
      } else if (a > 0) {
        // PNG stores straight alpha, so the premultiplication is undone.
        r = p[0] / a;
        g = p[1] / a;
        b = p[2] / a;
      } else {
        r = g = b = 0;
      }
      auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
      row[x * 4 + 0] = q(r);
      row[x * 4 + 1] = q(g);
      row[x * 4 + 2] = q(b);
      row[x * 4 + 3] = q(a);
    }
  }
  SDL_UnlockSurface(s);
  int rc;
  if (jpeg) {
    SDL_Surface* rgb24 = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    // A failed conversion counts as a failed save.
    rc = rgb24 ? IMG_SaveJPG(rgb24, path.c_str(), 90) : -1;
    if (rgb24) SDL_FreeSurface(rgb24);
  } else {
    rc = IMG_SavePNG(s, path.c_str());
  }
  SDL_FreeSurface(s);
  return rc == 0;
}

}  // namespace kvgen
