// Shared by the render suites: a runtime on a temp resource root with small fixture images,
// and screenshots read back as pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/host/window.h"
#include "platform/render/render.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "support/images.h"

namespace kvtest {

// Colour without alpha, each channel 0 to 255 when read from a Shot.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A screenshot read back.
class Shot {
 public:
  // A file that cannot be loaded leaves s_ null; check ok() before calling anything else, as the
  // other methods use s_ unchecked. RGBA32 puts the bytes in the order r, g, b, a on any machine,
  // which at() relies on.
  explicit Shot(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Shot() {
    if (s_) SDL_FreeSurface(s_);
  }
  // The destructor frees the surface, so a copy would free it twice.
  Shot(const Shot&) = delete;
  bool ok() const { return s_ != nullptr; }
  int width() const { return s_->w; }
  int height() const { return s_->h; }
  // No range check: x and y must lie inside the picture.
  Rgb at(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // Pixels brighter than black (any channel over the threshold) in a pixel rect.
  int inkIn(int x0, int y0, int x1, int y1, int threshold = 40) const {
    int n = 0;
    // The rect is clipped to the picture, and x1 and y1 are outside it, so inkIn(0, 0, 10, 10)
    // looks at 100 pixels at most. A channel equal to the threshold does not count.
    for (int y = std::max(0, y0); y < std::min(y1, s_->h); ++y)
      for (int x = std::max(0, x0); x < std::min(x1, s_->w); ++x) {
        Rgb c = at(x, y);
        if (c.r > threshold || c.g > threshold || c.b > threshold) ++n;
      }
    return n;
  }
  bool samePixels(const Shot& o) const {
    if (s_->w != o.s_->w || s_->h != o.s_->h) return false;
    // Rows are compared one at a time because the padding after each row may hold anything. Alpha
    // counts here too.
    for (int y = 0; y < s_->h; ++y)
      if (std::memcmp(static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch,
                      static_cast<const uint8_t*>(o.s_->pixels) + y * o.s_->pitch, s_->w * 4))
        return false;
    return true;
  }

 private:
  SDL_Surface* s_ = nullptr;
};

// Makes a new directory and returns its path, or an empty string on failure. mkdtemp writes the
// final name over the X's, so it needs a writable, null-terminated buffer.
inline std::string tempDir(const std::string& tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / ("kv-" + tag + "-XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const char* d = mkdtemp(buf.data());
  return d ? std::string(d) : std::string();
}

// A runtime whose resource root is a temp dir with fixture images:
//   white.png 20x20, red.png 10x10, bar.png 60x20 white, mask.png 20x10 (left half white).
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tempDir("render");
    ASSERT_FALSE(root_.empty());
    ASSERT_TRUE(writeImage(root_ + "/white.png", 20, 20, {255, 255, 255, 255}));
    ASSERT_TRUE(writeImage(root_ + "/red.png", 10, 10, {255, 0, 0, 255}));
    ASSERT_TRUE(writeImage(root_ + "/bar.png", 60, 20, {255, 255, 255, 255}));
    // A mask light on its left half.
    ASSERT_TRUE(writeImage(root_ + "/mask.png", 20, 10, {0, 0, 0, 255},
                           {{{0, 0, 10, 10}, {255, 255, 255, 255}}}));
    makeRuntime(320, 480);
  }

  void TearDown() override {
    // The runtime goes first, while console_, which its sink writes to, still exists. The image
    // cache outlives a test and is keyed by path, so without clearing it the next test could get
    // this one's images under the same names.
    rt_.reset();
    kv::clearResourceCache();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Can be called again for another screen size: the old runtime is gone before the cache is
  // emptied and the new one is built. Anything taken from rt() or stage() before the call is then
  // invalid, while console_ keeps its lines.
  void makeRuntime(int pw, int ph) {
    rt_.reset();
    kv::clearResourceCache();
    kv::RuntimeOptions o;
    o.pixelWidth = pw;
    o.pixelHeight = ph;
    o.resourceDir = root_;
    o.documentsDir = root_ + "/docs";
    rt_ = std::make_unique<kv::Runtime>(o);
    kv::setResourceRoot(root_);
    rt_->setConsoleSink([this](const std::string& l) { console_.push_back(l); });
  }

  kv::Runtime& rt() { return *rt_; }
  kv::Group* stage() { return &rt_->stage(); }

  // Each shot gets its own numbered file, so several can be compared in one test. Failures are
  // recorded without stopping, and the result is never null, though its picture may be missing.
  std::unique_ptr<Shot> shoot() {
    std::string path = root_ + "/shot" + std::to_string(shots_++) + ".png";
    EXPECT_TRUE(kv::writeScreenshot(*rt_, path));
    auto s = std::make_unique<Shot>(path);
    EXPECT_TRUE(s->ok());
    return s;
  }

  std::string root_;
  std::unique_ptr<kv::Runtime> rt_;
  // What the runtime printed, a line each; tests check it to see that no image was reported
  // missing or unreadable.
  std::vector<std::string> console_;
  int shots_ = 0;
};

}  // namespace kvtest
