// A small anti-aliased raster canvas for drawing the app's images: shapes given by signed
// distance functions, linear gradients, soft shadows and text through SDL_ttf.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvgen {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;  // straight alpha, 0..1
};
Color rgb(uint32_t hex, float alpha = 1);
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float a);

// Solid colour or a linear gradient from (x0, y0) to (x1, y1).
struct Paint {
  Color c0, c1;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool gradient = false;
  Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is a paint
  static Paint linear(Color a, Color b, float x0, float y0, float x1, float y1);
  static Paint vertical(Color top, Color bottom, float y0, float y1) {
    return linear(top, bottom, 0, y0, 0, y1);
  }
  Color at(float x, float y) const;
};

// Signed distance in pixels: negative inside.
using Sdf = std::function<float(float x, float y)>;

namespace sdf {
Sdf circle(float cx, float cy, float r);
Sdf roundRect(float x, float y, float w, float h, float r);
Sdf segment(float x0, float y0, float x1, float y1, float halfWidth);
Sdf polygon(std::vector<std::pair<float, float>> pts);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf stroke(Sdf a, float halfWidth);
Sdf rotate(Sdf a, float cx, float cy, float degrees);
}  // namespace sdf

struct Box {
  float x0, y0, x1, y1;
};

enum class Align { Left, Center, Right };

struct Font {
  std::string file;  // path of the font file
  int size = 16;     // pixels
};

class Canvas {
 public:
  Canvas(int w, int h, Color background = {0, 0, 0, 0});
  int width() const { return w_; }
  int height() const { return h_; }
  float alphaAt(int x, int y) const {
    return x < 0 || y < 0 || x >= w_ || y >= h_ ? 0.f : px_[(size_t(y) * w_ + x) * 4 + 3];
  }

  // Fills the shape, antialiased over one pixel; `box` bounds the work.
  void fill(const Sdf& shape, const Box& box, const Paint& paint);
  // The same with a soft edge `blur` pixels wide (shadows, glows).
  void soft(const Sdf& shape, const Box& box, const Paint& paint, float blur);
  void fillAll(const Paint& paint);

  // Convenience shapes.
  void rect(float x, float y, float w, float h, const Paint& p);
  void roundRect(float x, float y, float w, float h, float r, const Paint& p);
  void circle(float cx, float cy, float r, const Paint& p);
  void ring(float cx, float cy, float r, float width, const Paint& p);
  void line(float x0, float y0, float x1, float y1, float width, const Paint& p);
  void shadow(float x, float y, float w, float h, float r, float blur, Color c);

  // One line of text; (x, y) is the left/centre/right end of the baseline box's top.
  // Returns the width drawn.
  float text(const Font& f, const std::string& s, float x, float y, Color c,
             Align align = Align::Left);
  // Wrapped paragraph inside `width`; returns the height used. `lineGap` adds to the font's
  // line height. `dryRun` measures only.
  float paragraph(const Font& f, const std::string& s, float x, float y, float width, Color c,
                  float lineGap = 0, Align align = Align::Left, bool dryRun = false);

  // Draws another canvas at (x, y).
  void draw(const Canvas& other, int x, int y);

  // Writes a PNG (alpha kept) or a JPEG (on white), by the extension of `path`.
  bool save(const std::string& path) const;

 private:
  void blend(int x, int y, Color c, float coverage);
  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
};

// Text measuring, per thread (fonts are opened once per thread).
float textWidth(const Font& f, const std::string& s);
int lineHeight(const Font& f);
std::vector<std::string> wrap(const Font& f, const std::string& s, float width);

}  // namespace kvgen
