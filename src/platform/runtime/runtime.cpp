// The runtime: the stage, the metrics, the clock's frame loop, the services and the console.
#include "platform/runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/resources/resources.h"

namespace kv {
namespace {

std::vector<Runtime*>& runtimes() {
  static std::vector<Runtime*> v;
  return v;
}

// Longer than any run (about 300 years).
constexpr double kMaxMs = 1e13;

}  // namespace

int64_t msToTicks(double ms) {
  if (!(ms > 0)) return 0;  // also NaN
  return static_cast<int64_t>(std::llround(std::min(ms, kMaxMs) * kTicksPerMs));
}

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

// --- construction

// The display tree's way to this runtime.
struct Runtime::Link : DisplayHost {
  Runtime& rt;
  explicit Link(Runtime& r) : rt(r) {}
  Group& stage() override { return rt.stage(); }
  void changed() override { rt.markDirty(); }
  void released(const DisplayObject* obj) override { rt.removeFrameListener(obj); }
};

Runtime::Runtime(RuntimeOptions opts)
    : opts_(std::move(opts)),
      metrics_(
          Metrics::compute(opts_.pixelWidth, opts_.pixelHeight, opts_.safeTop, opts_.safeBottom)),
      stage_(std::make_shared<Group>()),
      input_(*stage_, [this] { quit(); }),
      link_(std::make_unique<Link>(*this)) {
  runtimes().push_back(this);
  installDisplayHost(link_.get());
  setResourceConsole([](const std::string& line) { Runtime::current().print(line); });
  if (!opts_.resourceDir.empty()) setResourceRoot(opts_.resourceDir);
}

Runtime::~Runtime() {
  // Scenes first: they cancel what they armed while the clock still exists.
  for (ServiceSlot s :
       {ServiceSlot::Scenes, ServiceSlot::WebViews, ServiceSlot::Ads, ServiceSlot::Alerts})
    services_[static_cast<size_t>(s)].reset();
  // Closures may hold display objects; drop them before the tree.
  scheduler_.clear();
  transitions_.clear();
  input_.clear();
  while (stage_->numChildren() > 0) stage_->remove(stage_->child(stage_->numChildren() - 1).get());
  // In slot order; also any that a closure made anew while it went.
  for (auto& s : services_) s.reset();
  uninstallDisplayHost(link_.get());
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

void Runtime::quit() {
  quit_ = true;
  markDirty();
}

// --- the frame loop

void Runtime::advance(double ms) {
  int64_t target = clock_.now + msToTicks(ms);
  while (clock_.frame * kTicksPerFrame <= target) step();
  clock_.now = std::max(clock_.now, target);
}

void Runtime::step() {
  clock_.now = std::max(clock_.now, clock_.frame * kTicksPerFrame);
  clock_.inFrame = true;
  scheduler_.runFrameStart();
  scheduler_.runDue();
  transitions_.step();
  scheduler_.runFrameListeners();
  clock_.inFrame = false;
  ++clock_.frame;
}

// --- console

void Runtime::print(const std::string& line) {
  if (sink_) {
    sink_(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Runtime::setConsoleSink(std::function<void(const std::string&)> sink) {
  sink_ = std::move(sink);
}

}  // namespace kv
