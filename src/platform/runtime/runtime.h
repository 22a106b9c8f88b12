// The runtime: one per app run (tests make their own). The hub of the platform: it owns the
// stage, the screen metrics, the clock and its frame loop, and holds the scheduler, the
// transitions, the input routing and the services. Everything runs on one thread, one event at
// a time.
//
// The clock moves in frames of 1000/30 ms (see clock.h). Each frame runs the platform's own
// frame-start work, then the due calls, the transitions and the frame listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/input.h"
#include "platform/runtime/scheduler.h"
#include "platform/runtime/transitions.h"

namespace kv {

class SceneManager;
class Alerts;
class Ads;
class SecondAds;
class System;
class WebViews;

struct Metrics {
  double contentWidth = 320, contentHeight = 480;
  double scale = 1;  // pixels per content unit
  double actualContentWidth = 320, actualContentHeight = 480;
  double screenOriginX = 0, screenOriginY = 0;  // content point of the screen's top-left
  double safeScreenOriginX = 0, safeScreenOriginY = 0;
  double safeActualContentWidth = 320, safeActualContentHeight = 480;
  int pixelWidth = 320, pixelHeight = 480;
  int safeInsetTop = 0, safeInsetBottom = 0;  // pixels

  // Letterbox: scale = min(pw / 320, ph / 480); the long side gets the margins.
  static Metrics compute(int pixelWidth, int pixelHeight, int safeTop, int safeBottom);
  // Content point of a pixel, and back.
  void pixelToContent(double px, double py, double& cx, double& cy) const;
  void contentToPixel(double cx, double cy, double& px, double& py) const;
};

struct LocalDate {
  int year = 2022, month = 11, day = 30;
};

struct RuntimeOptions {
  int pixelWidth = 360, pixelHeight = 780;
  int safeTop = 0, safeBottom = 0;
  std::string platformName = "Linux";  // "Android" for an Android device
  std::string platformVersion;
  std::string documentsDir;       // made if missing; empty: a fresh temp dir (tests);
                                  // the command line fills in the user's default
  std::string resourceDir;        // where image/ and the fonts are
  std::optional<LocalDate> date;  // the local date the app sees; empty: today
  bool secondAdSdk = false;       // a recording second ad SDK instead of none
  bool window = false;            // a real window: open URLs with the desktop's opener
};

// A platform service the runtime holds for the app: the scenes, the alerts, the ads, the system
// and the web views. The runtime knows none of them: each is made by its own folder on first use
// and dropped with the runtime, in the order of the slots.
class Service {
 public:
  virtual ~Service() = default;
};
enum class ServiceSlot { Scenes, WebViews, Ads, Alerts, SecondAds, System, Count };

class Runtime {
 public:
  explicit Runtime(RuntimeOptions opts = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this run; the newest one made is current.
  static Runtime& current();
  static bool exists();

  const RuntimeOptions& options() const { return opts_; }
  const Metrics& metrics() const { return metrics_; }
  // Changes the screen (window resize); the content layout is the app's business.
  void setScreen(int pixelWidth, int pixelHeight);

  Group& stage() { return *stage_; }
  const GroupPtr& stagePtr() const { return stage_; }

  // --- clock
  int64_t ticks() const { return clock_.now; }  // 1 ms = 30 ticks
  double nowMs() const { return clock_.now / 30.0; }
  int64_t frameCount() const { return clock_.frame; }
  // Runs frames until the clock has moved by ms (virtual clock).
  void advance(double ms);
  // Runs one frame.
  void step();

  // --- the parts, for the platform's services; the app uses the calls below
  Scheduler& scheduler() { return scheduler_; }
  Transitions& transitions() { return transitions_; }
  Input& input() { return input_; }

  // Delayed calls (see scheduler.h). iterations: 1 = once, n = n times, 0 = for ever.
  TimerHandle delay(double ms, std::function<void()> fn, int iterations = 1) {
    return scheduler_.delay(ms, std::move(fn), iterations);
  }
  void cancel(const TimerHandle& h) { scheduler_.cancel(h); }
  bool pending(const TimerHandle& h) const { return scheduler_.pending(h); }
  void addFrameListener(const void* owner, std::function<void()> fn) {
    scheduler_.addFrameListener(owner, std::move(fn));
  }
  void removeFrameListener(const void* owner) { scheduler_.removeFrameListener(owner); }

  // Transitions (see transitions.h).
  TransitionHandle to(const ObjectPtr& obj, std::vector<std::pair<Prop, double>> targets,
                      TransitionOptions opts) {
    return transitions_.to(obj, std::move(targets), std::move(opts));
  }
  void cancel(const TransitionHandle& h) { transitions_.cancel(h); }
  size_t runningTransitions() const { return transitions_.running(); }

  // Input, in content units (see input.h).
  void touch(TouchEvent::Phase phase, double x, double y, int id = 0) {
    input_.touch(phase, x, y, id);
  }
  void tap(double x, double y) { input_.tap(x, y); }
  void setFocus(DisplayObject* obj, int touchId) { input_.setFocus(obj, touchId); }
  DisplayObject* focus(int touchId) const { return input_.focus(touchId); }
  void key(const std::string& keyName, KeyEvent::Phase phase) { input_.key(keyName, phase); }
  void addKeyListener(KeyListener l) { input_.addKeyListener(std::move(l)); }
  // What `dump` calls touchable: see Input::touchTarget.
  DisplayObject* touchTarget(double x, double y) { return input_.touchTarget(x, y); }

  // --- services, each defined and made by its own folder
  SceneManager& scenes();
  Alerts& alerts();
  Ads& ads();
  SecondAds& secondAds();
  System& system();
  WebViews& webViews();
  // The service in the slot, made by make() when there is none yet.
  template <class T, class Make>
  T& service(ServiceSlot slot, Make make) {
    auto& s = services_[static_cast<size_t>(slot)];
    if (!s) s = make();
    return static_cast<T&>(*s);
  }

  // --- console: the app's prints, one line each, to standard output unless captured.
  void print(const std::string& line);
  void setConsoleSink(std::function<void(const std::string&)> sink);

  // --- redraw tracking
  bool dirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }
  void clearDirty() { dirty_ = false; }

  // --- the end of the run: asked for by the app (or an unhandled back key)
  void quit();
  bool quitRequested() const { return quit_; }

 private:
  struct Link;
  RuntimeOptions opts_;
  Metrics metrics_;
  GroupPtr stage_;
  Clock clock_;
  Scheduler scheduler_{clock_};
  Transitions transitions_{clock_};
  Input input_;
  std::unique_ptr<Service> services_[static_cast<size_t>(ServiceSlot::Count)];
  std::unique_ptr<Link> link_;
  std::function<void(const std::string&)> sink_;
  bool dirty_ = true;
  bool quit_ = false;
};

// Shortcuts for scene code.
inline Runtime& rt() { return Runtime::current(); }
inline void print(const std::string& line) { Runtime::current().print(line); }

}  // namespace kv
