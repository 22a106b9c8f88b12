// The app window: SDL events in, frames on wall time at 30 fps, a redraw only on change.
#include "platform/host/window.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/host/driver.h"
#include "platform/render/renderer.h"

namespace kv {
namespace {

constexpr double kFrameMs = 1000.0 / 30;
// Behind by more than this many frames (a stall, a breakpoint), the clock skips ahead rather
// than racing through the backlog.
constexpr int kMaxCatchUpFrames = 5;

bool displayAvailable() {
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  if (drv && *drv) return true;  // chosen on purpose (e.g. a dummy display in tests)
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

class Window {
 public:
  explicit Window(Runtime& rt) : rt_(rt) {}
  ~Window() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (win_) SDL_DestroyWindow(win_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(const std::string& title) {
    if (!displayAvailable() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoUp_ = true;
    const Metrics& m = rt_.metrics();
    win_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            m.pixelWidth, m.pixelHeight, SDL_WINDOW_RESIZABLE);
    if (!win_) return false;
    sdl_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_) sdl_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) return false;
    renderer_ = std::make_unique<render::Renderer>(sdl_);
    syncSize();
    start_ = SDL_GetPerformanceCounter();
    clockMs_ = 0;
    return true;
  }

  bool finished() const { return closed_ || rt_.quitRequested(); }

  // Runs the loop for that many milliseconds of wall time, or until the window closes.
  void pump(double ms) {
    double until = wallMs() + ms;
    do {
      iterate(until);
    } while (!finished() && wallMs() < until);
  }

  void run() {
    while (!finished()) iterate(-1);
  }

 private:
  double wallMs() const {
    return (SDL_GetPerformanceCounter() - start_) * 1000.0 / SDL_GetPerformanceFrequency();
  }

  void syncSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    const Metrics& m = rt_.metrics();
    if (w > 0 && h > 0 && (w != m.pixelWidth || h != m.pixelHeight)) rt_.setScreen(w, h);
    renderer_->invalidate();
  }

  void iterate(double until) {
    SDL_Event ev;
    while (!closed_ && SDL_PollEvent(&ev)) handle(ev);
    if (finished()) return;

    int frames = static_cast<int>(std::floor((wallMs() - clockMs_) / kFrameMs));
    if (frames > kMaxCatchUpFrames) {
      clockMs_ += (frames - kMaxCatchUpFrames) * kFrameMs;
      frames = kMaxCatchUpFrames;
    }
    if (frames > 0) {
      rt_.advance(frames * kFrameMs);
      clockMs_ += frames * kFrameMs;
    }
    if (finished()) return;
    if (renderer_->frame(rt_)) renderer_->present();

    double next = clockMs_ + kFrameMs;
    if (until >= 0) next = std::min(next, until);
    double wait = next - wallMs();
    if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait)));
  }

  void handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncSize();
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) renderer_->invalidate();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE ||
            ev.key.keysym.sym == SDLK_AC_BACK)
          rt_.key("back", ev.type == SDL_KEYDOWN ? KeyEvent::Phase::Down : KeyEvent::Phase::Up);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          pressed_ = true;
          touch(TouchEvent::Phase::Began, ev.button.x, ev.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (pressed_ && (ev.motion.state & SDL_BUTTON_LMASK))
          touch(TouchEvent::Phase::Moved, ev.motion.x, ev.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && pressed_) {
          pressed_ = false;
          touch(TouchEvent::Phase::Ended, ev.button.x, ev.button.y);
        }
        break;
      default:
        break;
    }
  }

  // The left button is the finger; where the touch goes is the input routing's business.
  void touch(TouchEvent::Phase phase, int px, int py) {
    double cx, cy;
    rt_.metrics().pixelToContent(px, py, cx, cy);
    rt_.touch(phase, cx, cy);
  }

  Runtime& rt_;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
  bool videoUp_ = false, closed_ = false;
  Uint64 start_ = 0;
  double clockMs_ = 0;    // wall time the virtual clock has been moved by
  bool pressed_ = false;  // a touch began in the window and has not ended
};

}  // namespace

bool windowPossible() { return displayAvailable(); }

void reportNoWindow() {
  std::cerr << "kelvora needs a desktop session to open its window; run it with --headless "
               "--script FILE instead\n";
}

int runWindow(Runtime& rt, const std::string& title, std::istream* script) {
  Window w(rt);
  if (!w.open(title)) {
    reportNoWindow();
    return 1;
  }
  if (script) return runScript(rt, *script, std::cout, std::cerr, [&](double ms) { w.pump(ms); });
  w.run();
  return 0;
}

}  // namespace kv
