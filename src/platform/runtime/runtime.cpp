// The runtime: clock, delayed calls, transitions, input dispatch and the services.
#include "platform/runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/ads/ads.h"
#include "platform/native/native.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/webview/webview.h"

namespace kv {

struct TimerEntry {
  int64_t due = 0;       // ticks
  int64_t period = 0;    // ticks between repeats
  int remaining = 1;     // calls left; 0 = for ever
  int64_t minFrame = 0;  // never on the frame that armed it
  uint64_t seq = 0;
  std::function<void()> fn;
  bool queued = false, cancelled = false, done = false;
};

struct TransitionEntry {
  std::weak_ptr<DisplayObject> obj;
  std::vector<std::pair<Prop, double>> targets;
  std::vector<double> starts;
  int64_t startTick = 0, duration = 0;
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
  bool started = false, cancelled = false, done = false;

  // Takes the values it moves from, once.
  void start(const DisplayObject& o) {
    started = true;
    starts.clear();
    for (auto& [p, v] : targets) starts.push_back(o.get(p));
  }
};

namespace {

constexpr int64_t kTicksPerMs = 30;
constexpr int64_t kTicksPerFrame = 1000;
constexpr double kTapSlop = 10;

std::vector<Runtime*>& runtimes() {
  static std::vector<Runtime*> v;
  return v;
}

// Longer than any run (about 300 years): a larger delay would overflow the tick count and
// come due at once.
constexpr double kMaxMs = 1e13;

int64_t msToTicks(double ms) {
  if (!(ms > 0)) return 0;  // also NaN
  return static_cast<int64_t>(std::llround(std::min(ms, kMaxMs) * kTicksPerMs));
}

}  // namespace

// --- metrics

Metrics Metrics::compute(int pw, int ph, int safeTop, int safeBottom) {
  Metrics m;
  pw = std::max(pw, 1);
  ph = std::max(ph, 1);
  m.pixelWidth = pw;
  m.pixelHeight = ph;
  // Insets lie inside the screen (a window may shrink below what the device profile gives).
  safeTop = std::clamp(safeTop, 0, ph);
  safeBottom = std::clamp(safeBottom, 0, ph - safeTop);
  m.safeInsetTop = safeTop;
  m.safeInsetBottom = safeBottom;
  m.scale = std::min(pw / 320.0, ph / 480.0);
  m.actualContentWidth = pw / m.scale;
  m.actualContentHeight = ph / m.scale;
  m.screenOriginX = (320 - m.actualContentWidth) / 2;
  m.screenOriginY = (480 - m.actualContentHeight) / 2;
  m.safeScreenOriginX = m.screenOriginX;
  m.safeScreenOriginY = m.screenOriginY + safeTop / m.scale;
  m.safeActualContentWidth = m.actualContentWidth;
  m.safeActualContentHeight = m.actualContentHeight - (safeTop + safeBottom) / m.scale;
  return m;
}

void Metrics::pixelToContent(double px, double py, double& cx, double& cy) const {
  cx = screenOriginX + px / scale;
  cy = screenOriginY + py / scale;
}

void Metrics::contentToPixel(double cx, double cy, double& px, double& py) const {
  px = (cx - screenOriginX) * scale;
  py = (cy - screenOriginY) * scale;
}

// --- easing

double ease(Easing e, double t) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InExpo:
      return std::pow(2.0, 10 * (t - 1));
    case Easing::OutExpo:
      return 1 - std::pow(2.0, -10 * t);
    case Easing::InOutExpo:
      return t < 0.5 ? 0.5 * std::pow(2.0, 20 * t - 10) : 1 - 0.5 * std::pow(2.0, -20 * t + 10);
  }
  return t;
}

// --- the runtime's private state

struct Runtime::Impl {
  // The display tree's way to this runtime.
  struct Link : DisplayHost {
    Runtime& rt;
    explicit Link(Runtime& r) : rt(r) {}
    Group& stage() override { return rt.stage(); }
    void changed() override { rt.markDirty(); }
    void released(const DisplayObject* obj) override { rt.removeFrameListener(obj); }
  };
  Link link;
  explicit Impl(Runtime& rt) : link(rt) {}

  std::unique_ptr<System> system;
  std::unique_ptr<Alerts> alerts;
  std::unique_ptr<Ads> ads;
  std::unique_ptr<SecondAds> secondAds;
  std::unique_ptr<WebViews> webViews;
  std::unique_ptr<SceneManager> scenes;

  std::map<std::pair<int64_t, uint64_t>, TimerHandle> timers;  // by (due, arming order)
  uint64_t timerSeq = 0;
  bool inFrame = false;
  int64_t runningFrame = -1;

  std::vector<TransitionHandle> transitions;  // creation order

  struct FrameListener {
    const void* owner;
    std::function<void()> fn;
  };
  std::vector<FrameListener> frameListeners;
  bool frameListenersDirty = false;

  std::vector<KeyListener> keyListeners;

  // Which layer took each touch at its start, and where it began.
  enum class Layer { Stage, Ad, Web, None };
  struct Touch {
    double xStart = 0, yStart = 0;
    Layer layer = Layer::Stage;
    uint64_t mark = 0;  // the newest object when the touch began
  };
  std::map<int, Touch> touches;
  std::map<int, std::weak_ptr<DisplayObject>> focus;

  std::function<void(const std::string&)> sink;

  void schedule(const TimerHandle& h) {
    h->queued = true;
    timers.emplace(std::make_pair(h->due, h->seq), h);
  }
  void unschedule(const TimerHandle& h) {
    if (!h->queued) return;
    timers.erase(std::make_pair(h->due, h->seq));
    h->queued = false;
  }
  void sweepFrameListeners() {
    auto& v = frameListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [](const FrameListener& l) { return !l.fn; }),
            v.end());
    frameListenersDirty = false;
  }
};

// Candidates of a touch at a content point: topmost first, children before their group.
// Hidden objects, objects at alpha 0 and branches that take no input hide their whole
// subtree; scroll views clip.
static bool collectHits(const ObjectPtr& o, double x, double y, std::vector<ObjectPtr>& out) {
  if (!o->visible() || o->alpha() <= 0 || !o->takesInput()) return false;
  bool isView = o->kind() == Kind::ScrollView;
  if (isView && !o->hitsContentPoint(x, y)) return false;
  if (o->kind() == Kind::Group || isView) {
    const auto& g = static_cast<const Group&>(*o);
    bool any = false;
    const auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;)
      if (collectHits(kids[i], x, y, out)) any = true;
    if (any || isView || o->hitsContentPoint(x, y)) {
      out.push_back(o);
      return true;
    }
    return false;
  }
  if (o->hitsContentPoint(x, y)) {
    out.push_back(o);
    return true;
  }
  return false;
}

// --- construction

Runtime::Runtime(RuntimeOptions opts)
    : impl_(std::make_unique<Impl>(*this)), opts_(std::move(opts)) {
  metrics_ = Metrics::compute(opts_.pixelWidth, opts_.pixelHeight, opts_.safeTop, opts_.safeBottom);
  stage_ = std::make_shared<Group>();
  runtimes().push_back(this);
  installDisplayHost(&impl_->link);
  setResourceConsole([](const std::string& line) { Runtime::current().print(line); });
  if (!opts_.resourceDir.empty()) setResourceRoot(opts_.resourceDir);
  impl_->system = std::make_unique<System>(*this);
  impl_->alerts = std::make_unique<Alerts>(*this);
  impl_->ads = std::make_unique<Ads>(*this);
  impl_->secondAds = std::make_unique<SecondAds>(opts_.secondAdSdk);
  impl_->webViews = makeWebViews(*this);
  impl_->scenes = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
  // Scenes first: they cancel what they armed while the clock still exists.
  impl_->scenes.reset();
  impl_->webViews.reset();
  impl_->ads.reset();
  impl_->alerts.reset();
  // Closures may hold display objects; drop them before the tree.
  auto timers = std::move(impl_->timers);
  timers.clear();
  auto transitions = std::move(impl_->transitions);
  transitions.clear();
  impl_->frameListeners.clear();
  impl_->keyListeners.clear();
  impl_->focus.clear();
  while (stage_->numChildren() > 0) stage_->remove(stage_->child(stage_->numChildren() - 1).get());
  impl_->secondAds.reset();
  impl_->system.reset();
  uninstallDisplayHost(&impl_->link);
  auto& v = runtimes();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (v.empty()) setResourceConsole({});
}

Runtime& Runtime::current() {
  auto& v = runtimes();
  if (v.empty()) {
    std::fprintf(stderr, "kelvora: no runtime\n");
    std::abort();
  }
  return *v.back();
}

bool Runtime::exists() { return !runtimes().empty(); }

void Runtime::setScreen(int pixelWidth, int pixelHeight) {
  opts_.pixelWidth = pixelWidth;
  opts_.pixelHeight = pixelHeight;
  metrics_ = Metrics::compute(pixelWidth, pixelHeight, opts_.safeTop, opts_.safeBottom);
  markDirty();
}

SceneManager& Runtime::scenes() { return *impl_->scenes; }
Alerts& Runtime::alerts() { return *impl_->alerts; }
Ads& Runtime::ads() { return *impl_->ads; }
SecondAds& Runtime::secondAds() { return *impl_->secondAds; }
System& Runtime::system() { return *impl_->system; }
WebViews& Runtime::webViews() { return *impl_->webViews; }

bool Runtime::quitRequested() const { return impl_->system && impl_->system->quitRequested(); }

// --- clock

void Runtime::advance(double ms) {
  int64_t target = now_ + msToTicks(ms);
  while (frame_ * kTicksPerFrame <= target) step();
  now_ = std::max(now_, target);
}

void Runtime::step() {
  Impl& im = *impl_;
  const int64_t n = frame_;
  const int64_t t = n * kTicksPerFrame;
  now_ = std::max(now_, t);
  im.inFrame = true;
  im.runningFrame = n;

  if (im.webViews) im.webViews->poll();

  // Due calls, in (due, arming) order; one armed during this frame waits for the next.
  for (;;) {
    TimerHandle h;
    for (auto& [key, e] : im.timers) {
      if (key.first > t) break;
      if (e->minFrame <= n) {
        h = e;
        break;
      }
    }
    if (!h) break;
    im.unschedule(h);
    std::function<void()> fn = h->fn;  // the call may cancel or drop its own handle
    if (fn) fn();
    if (h->cancelled) continue;
    if (h->remaining == 1) {
      h->done = true;
      h->fn = nullptr;
      continue;
    }
    if (h->remaining > 1) --h->remaining;
    h->due += std::max<int64_t>(h->period, 1);  // from its due time, so repeats do not drift
    h->minFrame = n + 1;
    h->seq = ++im.timerSeq;
    im.schedule(h);
  }

  // Transitions, in creation order; ones made during this loop start next frame.
  const size_t count = im.transitions.size();
  for (size_t i = 0; i < count && i < im.transitions.size(); ++i) {
    TransitionHandle tr = im.transitions[i];
    if (tr->done || tr->cancelled) continue;
    auto obj = tr->obj.lock();
    if (!obj) {
      tr->done = true;
      continue;
    }
    if (t < tr->startTick) continue;
    if (!tr->started) tr->start(*obj);
    double p = tr->duration > 0 ? static_cast<double>(t - tr->startTick) / tr->duration : 1;
    if (p > 1) p = 1;
    double k = ease(tr->easing, p);
    for (size_t j = 0; j < tr->targets.size(); ++j) {
      double s = tr->starts[j], target = tr->targets[j].second;
      obj->set(tr->targets[j].first, p >= 1 ? target : s + (target - s) * k);
    }
    if (p >= 1) {
      tr->done = true;
      auto done = std::move(tr->onComplete);
      tr->onComplete = nullptr;
      if (done) done();
    }
  }
  im.transitions.erase(
      std::remove_if(im.transitions.begin(), im.transitions.end(),
                     [](const TransitionHandle& h) { return h->done || h->cancelled; }),
      im.transitions.end());

  // Frame listeners; ones removed meanwhile are skipped and swept afterwards.
  const size_t nl = im.frameListeners.size();
  for (size_t i = 0; i < nl && i < im.frameListeners.size(); ++i) {
    auto fn = im.frameListeners[i].fn;
    if (fn) fn();
  }
  if (im.frameListenersDirty) im.sweepFrameListeners();

  im.inFrame = false;
  ++frame_;
}

TimerHandle Runtime::delay(double ms, std::function<void()> fn, int iterations) {
  Impl& im = *impl_;
  auto h = std::make_shared<TimerEntry>();
  h->period = msToTicks(ms);
  h->due = now_ + h->period;
  h->remaining = std::max(iterations, 0);
  h->minFrame = im.inFrame ? im.runningFrame + 1 : frame_;
  h->seq = ++im.timerSeq;
  h->fn = std::move(fn);
  im.schedule(h);
  return h;
}

void Runtime::cancel(const TimerHandle& h) {
  if (!h || h->done || h->cancelled) return;
  h->cancelled = true;
  impl_->unschedule(h);
  h->fn = nullptr;
}

bool Runtime::pending(const TimerHandle& h) const { return h && !h->done && !h->cancelled; }

TransitionHandle Runtime::to(const ObjectPtr& obj, std::vector<std::pair<Prop, double>> targets,
                             TransitionOptions opts) {
  auto h = std::make_shared<TransitionEntry>();
  h->obj = obj;
  h->targets = std::move(targets);
  h->startTick = now_ + msToTicks(opts.delay);
  h->duration = msToTicks(opts.time);
  h->easing = opts.easing;
  h->onComplete = std::move(opts.onComplete);
  if (!obj) {
    h->done = true;
    return h;
  }
  // Without a delay the start is now.
  if (h->startTick <= now_) h->start(*obj);
  impl_->transitions.push_back(h);
  return h;
}

void Runtime::cancel(const TransitionHandle& h) {
  if (!h || h->done) return;
  h->cancelled = true;
  h->onComplete = nullptr;
}

size_t Runtime::runningTransitions() const {
  size_t n = 0;
  for (auto& h : impl_->transitions)
    if (!h->done && !h->cancelled) ++n;
  return n;
}

void Runtime::addFrameListener(const void* owner, std::function<void()> fn) {
  impl_->frameListeners.push_back({owner, std::move(fn)});
}

void Runtime::removeFrameListener(const void* owner) {
  for (auto& l : impl_->frameListeners) {
    if (l.owner == owner && l.fn) {
      l.fn = nullptr;
      impl_->frameListenersDirty = true;
    }
  }
  if (!impl_->inFrame && impl_->frameListenersDirty) impl_->sweepFrameListeners();
}

// --- input

void Runtime::setFocus(DisplayObject* obj, int touchId) {
  if (!obj) {
    impl_->focus.erase(touchId);
    return;
  }
  impl_->focus[touchId] = obj->weak_from_this();
}

DisplayObject* Runtime::focus(int touchId) const {
  auto it = impl_->focus.find(touchId);
  if (it == impl_->focus.end()) return nullptr;
  return it->second.lock().get();
}

void Runtime::touch(TouchEvent::Phase phase, double x, double y, int id) {
  Impl& im = *impl_;
  using Phase = TouchEvent::Phase;
  using Layer = Impl::Layer;

  // A touch that begins on an id still in use: the release of the earlier one was lost (a
  // button let go outside the window). That touch ends as cancelled before this one starts.
  if (phase == Phase::Began && im.touches.count(id)) touch(Phase::Cancelled, x, y, id);

  const bool ends = phase == Phase::Ended || phase == Phase::Cancelled;
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.id = id;

  Impl::Touch tr{x, y, Layer::None, lastSerial()};
  auto known = im.touches.find(id);
  bool began = phase == Phase::Began || known == im.touches.end();
  if (!began) tr = known->second;
  e.xStart = tr.xStart;
  e.yStart = tr.yStart;

  auto finish = [&] {
    if (ends) {
      im.touches.erase(id);
      im.focus.erase(id);
    }
  };

  // An alert or a full-screen ad that came up during a touch takes it from the layer it began
  // on, as a phone cancels the touches of the views a dialog covers; the rest goes nowhere.
  if (!began && (tr.layer == Layer::Stage || tr.layer == Layer::Web) &&
      (im.alerts->any() || im.ads->onScreen())) {
    TouchEvent c = e;
    c.phase = Phase::Cancelled;
    if (tr.layer == Layer::Web)
      im.webViews->touch(c);
    else
      dispatchStageTouch(c);
    if (ends) {
      finish();
    } else {
      im.touches[id].layer = Layer::None;
      im.focus.erase(id);
    }
    return;
  }

  // An open alert is modal: the window maps clicks on its buttons itself.
  if (im.alerts->any()) {
    if (began && !ends) im.touches[id] = {x, y, Layer::None, tr.mark};
    finish();
    return;
  }

  // A touch stays with the layer it began on, as native views keep their touches.
  if (began) {
    if (im.ads->takesTouch(x, y))
      tr.layer = Layer::Ad;
    else
      tr.layer = Layer::Stage;  // may still turn out to be a web view's below
    if (!ends) im.touches[id] = tr;
  }

  if (tr.layer == Layer::None) {
    finish();
    return;
  }
  if (tr.layer == Layer::Ad) {
    if (phase == Phase::Ended) im.ads->touch(x, y);
    finish();
    return;
  }
  if (tr.layer == Layer::Web || (began && im.webViews->touch(e))) {
    if (!began) im.webViews->touch(e);
    if (began && !ends) im.touches[id].layer = Layer::Web;
    finish();
    return;
  }

  dispatchStageTouch(e);

  bool tapped = phase == Phase::Ended && std::fabs(x - e.xStart) <= kTapSlop &&
                std::fabs(y - e.yStart) <= kTapSlop;
  finish();

  if (tapped && !im.alerts->any() && !im.ads->onScreen()) {
    TapEvent te;
    te.x = x;
    te.y = y;
    std::vector<ObjectPtr> hits;
    collectHits(stage_, x, y, hits);
    for (auto& o : hits) {
      // What the touch's own listeners made (the next scene, an overlay) was not tapped.
      if (o->serial() > tr.mark) continue;
      if (!o->hasTapListener() || !o->onStage()) continue;
      te.target = o.get();
      if (o->dispatchTap(te)) break;
    }
  }
}

// The stage's part of a touch: the object holding its focus while it is on the stage, else
// the objects under it from the top until one handles it.
void Runtime::dispatchStageTouch(TouchEvent& e) {
  DisplayObject* f = focus(e.id);
  if (f && f->onStage()) {
    ObjectPtr keep = f->shared_from_this();
    e.target = f;
    f->dispatchTouch(e);
    return;
  }
  std::vector<ObjectPtr> hits;
  collectHits(stage_, e.x, e.y, hits);
  for (auto& o : hits) {
    if (!o->hasTouchListener() || !o->onStage()) continue;
    e.target = o.get();
    if (o->dispatchTouch(e)) break;
  }
}

void Runtime::tap(double x, double y) {
  touch(TouchEvent::Phase::Began, x, y, 0);
  touch(TouchEvent::Phase::Ended, x, y, 0);
}

DisplayObject* Runtime::touchTarget(double x, double y) {
  if (impl_->alerts->any() || impl_->ads->takesTouch(x, y)) return nullptr;
  // Web views lie above the stage and take the touches on their frames first.
  for (auto& v : impl_->webViews->open())
    if (v->frame().contains(x, y)) return nullptr;
  std::vector<ObjectPtr> hits;
  collectHits(stage_, x, y, hits);
  for (auto& o : hits)
    if (o->hasTouchListener() || o->hasTapListener()) return o.get();
  return nullptr;
}

void Runtime::key(const std::string& keyName, KeyEvent::Phase phase) {
  // The back key closes an open alert, as on a phone; the press itself goes nowhere.
  if (impl_->alerts->any()) {
    if (keyName == "back" && phase == KeyEvent::Phase::Up) impl_->alerts->cancelTop();
    return;
  }
  KeyEvent e{keyName, phase};
  auto listeners = impl_->keyListeners;  // a listener may add another
  for (auto& l : listeners)
    if (l && l(e)) return;
  if (keyName == "back" && phase == KeyEvent::Phase::Up) impl_->system->quit();
}

void Runtime::addKeyListener(KeyListener l) { impl_->keyListeners.push_back(std::move(l)); }

// --- console

void Runtime::print(const std::string& line) {
  if (impl_->sink) {
    impl_->sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Runtime::setConsoleSink(std::function<void(const std::string&)> sink) {
  impl_->sink = std::move(sink);
}

}  // namespace kv
