// The runtime: one per app run (tests make their own). It owns the stage, the clock with its
// delayed calls and transitions, input dispatch, and the platform services (scenes, alerts,
// ads, system). Everything runs on one thread, one event at a time.
//
// The clock moves in frames of 1000/30 ms. Time is kept in ticks of 1/30 ms so that frame
// times are exact: frame n starts at n * 1000 ticks. A delayed call fires on the first frame
// at or after its due time and never on the frame that armed it; ties fire in arming order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"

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

using TimerHandle = std::shared_ptr<struct TimerEntry>;
using TransitionHandle = std::shared_ptr<struct TransitionEntry>;

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InExpo, OutExpo, InOutExpo };
double ease(Easing e, double t);  // t in 0..1 -> 0..1, ease(e,0)=0 and ease(e,1)=1

struct TransitionOptions {
  double time = 500;  // ms
  double delay = 0;   // ms before it starts; the start value is read when it starts
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
};

struct KeyEvent {
  std::string keyName;  // "back"
  enum class Phase { Down, Up } phase = Phase::Down;
};
using KeyListener = std::function<bool(const KeyEvent&)>;  // true = handled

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
  int64_t ticks() const { return now_; }  // 1 ms = 30 ticks
  double nowMs() const { return now_ / 30.0; }
  int64_t frameCount() const { return frame_; }
  // Runs frames until the clock has moved by ms (virtual clock).
  void advance(double ms);
  // Runs one frame: pending input, due calls, transitions, frame listeners.
  void step();

  // Delayed calls. iterations: 1 = once, n = n times, 0 = for ever.
  TimerHandle delay(double ms, std::function<void()> fn, int iterations = 1);
  // Cancels a delayed call; an empty handle, or one already done, is fine.
  void cancel(const TimerHandle& h);
  bool pending(const TimerHandle& h) const;

  // Transitions of numeric properties. Several may act on one property: each frame they are
  // applied in the order they were made, so the last made wins while both run.
  TransitionHandle to(const ObjectPtr& obj, std::vector<std::pair<Prop, double>> targets,
                      TransitionOptions opts);
  void cancel(const TransitionHandle& h);
  size_t runningTransitions() const;

  // Per-frame listeners, keyed by their owner so that removing the owner unregisters them.
  void addFrameListener(const void* owner, std::function<void()> fn);
  void removeFrameListener(const void* owner);

  // --- input, in content units
  void touch(TouchEvent::Phase phase, double x, double y, int id = 0);
  void tap(double x, double y);  // began + ended at one point, with its tap event
  // A touch that ends near where it began also makes a tap event (the window does this).
  void setFocus(DisplayObject* obj, int touchId);  // null releases the focus of that touch
  DisplayObject* focus(int touchId) const;
  void key(const std::string& keyName, KeyEvent::Phase phase);
  void addKeyListener(KeyListener l);
  // The topmost object that a touch at the content point would reach (what `dump` calls
  // touchable), or null when an alert, an ad or a web view takes it first.
  DisplayObject* touchTarget(double x, double y);

  // --- services
  SceneManager& scenes();
  Alerts& alerts();
  Ads& ads();
  SecondAds& secondAds();
  System& system();
  WebViews& webViews();

  // --- console: the app's prints, one line each, to standard output unless captured.
  void print(const std::string& line);
  void setConsoleSink(std::function<void(const std::string&)> sink);

  // --- redraw tracking
  bool dirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }
  void clearDirty() { dirty_ = false; }

  bool quitRequested() const;

 private:
  void dispatchStageTouch(TouchEvent& e);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RuntimeOptions opts_;
  Metrics metrics_;
  GroupPtr stage_;
  int64_t now_ = 0;
  int64_t frame_ = 0;
  bool dirty_ = true;
  friend struct RuntimeAccess;
};

// Shortcuts for scene code.
inline Runtime& rt() { return Runtime::current(); }
inline void print(const std::string& line) { Runtime::current().print(line); }

}  // namespace kv
