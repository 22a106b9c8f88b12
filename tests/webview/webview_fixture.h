// A runtime on a temp resource root, web views whose events are recorded, and the views drawn
// offscreen (a software renderer on a surface, cleared to black) and read back as pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/webview/webview.h"
#include "platform/webview/webview_internal.h"
#include "support/images.h"

namespace kvtest {

// Alpha is left out. Equality is exact, which suits the untouched black background; drawn colours
// are compared with near().
struct Px {
  int r = 0, g = 0, b = 0;
  bool operator==(const Px&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Px& p) {
  return o << "(" << p.r << "," << p.g << "," << p.b << ")";
}
// The tolerance holds for each channel by itself: (220,30,0) is near red at 40, since the channels
// are off by 35, 30 and 0. A tolerance of 0 asks for equality.
inline bool near(Px a, Px b, int tol = 40) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
constexpr Px kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

// One drawn screen.
class Frame {
 public:
  // The software renderer writes straight into the surface's memory, so the pixels remain after
  // the renderer is destroyed. Presenting comes first because SDL may still hold queued drawing
  // until then.
  Frame(kv::Runtime& rt) {
    const auto& m = rt.metrics();
    s_ = SDL_CreateRGBSurfaceWithFormat(0, m.pixelWidth, m.pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s_);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    rt.webViews().render(r, m);
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
  }
  // The frame owns its surface; a copy would free it twice, so copying is deleted.
  ~Frame() { SDL_FreeSurface(s_); }
  Frame(const Frame&) = delete;
  int width() const { return s_->w; }
  int height() const { return s_->h; }
  // RGBA32 means the bytes lie in memory as r, g, b, a on any byte order. Rows are pitch bytes
  // apart, which may be more than width * 4. The point must lie inside the surface.
  Px at(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // Pixels in [x0, x1) x [y0, y1) matching the test.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(Px)>& test) const {
    // Clamping to the surface lets callers pass rectangles that reach past its edges; an empty or
    // inverted one counts 0.
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
        if (test(at(x, y))) ++n;
    return n;
  }
  bool save(const std::string& path) const { return IMG_SavePNG(s_, path.c_str()) == 0; }

 private:
  SDL_Surface* s_ = nullptr;
};

// Each test gets its own directory and a 320x480 runtime. The usual course is to write files, open
// a view on one, poll until an event or a drawn colour appears, then check events() and a Frame.
class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override { makeRuntime(320, 480); }
  // Views go before the runtime that made them. The timeouts are set through a free function and
  // would carry over into later tests, so they are put back here.
  void TearDown() override {
    views_.clear();
    rt_.reset();
    kv::web::setTimeouts(10000, 30000);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A test may call this again for another screen size. The directory is made once and kept, so
  // files already written and their addresses stay good, but views from the earlier runtime are
  // dropped.
  void makeRuntime(int pw, int ph) {
    views_.clear();
    rt_.reset();
    if (dir_.empty()) {
      // Process id and test name together keep runs in parallel out of each other's files.
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(name.begin(), name.end(), '/', '_');  // parameterised names have a slash
      auto base = std::filesystem::temp_directory_path() /
                  ("kv-webview-" + std::to_string(::getpid()) + "-" + name);
      std::filesystem::create_directories(base);
      dir_ = base.string();
    }
    kv::RuntimeOptions o;
    o.pixelWidth = pw;
    o.pixelHeight = ph;
    o.resourceDir = dir_;
    rt_ = std::make_unique<kv::Runtime>(o);
  }

  kv::Runtime& rt() { return *rt_; }

  std::string write(const std::string& name, const std::string& content) {
    auto p = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded at once.
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  std::string fileUrl(const std::string& name) {
    return kv::web::fileAddress((std::filesystem::path(dir_) / name).string());
  }
  void writePng(const std::string& name, int w, int h, SDL_Color c) {
    ASSERT_TRUE(writeImage((std::filesystem::path(dir_) / name).string(), w, h, c)) << name;
  }

  // A view whose events land in events().
  std::shared_ptr<kv::WebView> open(double l, double t, double w, double h,
                                    const std::string& url) {
    auto v = rt().webViews().create(l, t, w, h);
    v->request(url);
    // The listener is put on after the request, and the tests still count on it getting that
    // request's start event.
    v->setListener([this](const kv::WebEvent& e) { events_.push_back(e); });
    views_.push_back(v);
    return v;
  }
  std::vector<kv::WebEvent>& events() { return events_; }

  // Polls (as the frame loop does) until the condition holds; false after the time limit.
  bool pollUntil(const std::function<bool()>& done, int ms = 5000) {
    // The steady clock keeps the limit right when the wall clock is changed. A condition that is
    // never true turns this into a plain wait, as tests do to show that no further event comes.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      rt().webViews().poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Polls until a drawn frame passes the test.
  bool drawUntil(const std::function<bool(const Frame&)>& test, int ms = 5000) {
    return pollUntil(
        [&] {
          Frame f(rt());
          return test(f);
        },
        ms);
  }
  bool eventCount(size_t n) {
    // At least n, as several events may arrive in one poll.
    return pollUntil([&] { return events_.size() >= n; });
  }
  // The screen pixel of a content point.
  std::pair<int, int> pixel(double cx, double cy) {
    double px, py;
    rt().metrics().contentToPixel(cx, cy, px, py);
    return {static_cast<int>(px), static_cast<int>(py)};
  }
  Px colourAt(const Frame& f, double cx, double cy) {
    auto [x, y] = pixel(cx, cy);
    return f.at(x, y);
  }

  // Members are destroyed in reverse order, so the views go before the runtime here as well.
  std::string dir_;
  std::unique_ptr<kv::Runtime> rt_;
  std::vector<std::shared_ptr<kv::WebView>> views_;
  std::vector<kv::WebEvent> events_;
};

}  // namespace kvtest
