// The cost of the teknis test scene: its `new`, `soal1` (which redraws all 100 chosen letters)
// and `selesai`; the full frame at phone sizes on the software renderer and on the accelerated
// one (under an X display, e.g. xvfb-run); the frame of the clock's one-second tick; the first
// `selesai` and `soal1` in a fresh process; and the resident memory over all 100 questions.
//
// The figures to hold beside the peer engine's, run on the same machine at the same moment:
//   bash ../shared/peer/run.sh build
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/content.h"
#include "app/scenes.h"
#include "exam/scene.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "shell/startup.h"

namespace {

class Blank : public kv::Scene {
 public:
  kv::GroupPtr create() override { return std::make_shared<kv::Group>(); }
};

struct App {
  std::unique_ptr<kv::Runtime> rt;
  explicit App(int w = 360, int h = 780) {
    kv::RuntimeOptions o;
    o.pixelWidth = w;
    o.pixelHeight = h;
    o.resourceDir = KELVORA_TEST_RESOURCES;
    rt = std::make_unique<kv::Runtime>(o);
    rt->setConsoleSink([](const std::string&) {});
    kelvora::registerScenes(rt->scenes());
    rt->scenes().registerScene("menuawal", [] { return std::make_unique<Blank>(); });
  }
  // Enters the scene and lets the previous one go.
  kelvora::TestScene& enter(const std::string& name) {
    rt->scenes().gotoScene(name);
    rt->step();
    return *dynamic_cast<kelvora::TestScene*>(rt->scenes().current());
  }
  void answerAll() {
    const auto& key = kelvora::content::answerKey("teknis");
    auto& jwb = kelvora::app().jwb;
    for (size_t i = 0; i < jwb.size(); ++i) jwb[i] = i % 3 ? key[i] : "A";
  }
  // The teknis screen one second after entry, every letter chosen, as the peer draws it.
  kelvora::TestScene& teknisScreen() {
    auto& test = enter("teknis");
    answerAll();
    test.soal1(1);
    rt->advance(1000);
    return test;
  }
};

double statusMb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(field, 0) == 0)
      return std::stod(line.substr(std::string(field).size())) / 1024.0;
  return -1;
}
double residentMb() { return statusMb("VmRSS:"); }
double peakMb() { return statusMb("VmHWM:"); }

double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// ------------------------------------------------------------------ the two drawing paths

// Where a frame is drawn: an offscreen surface on the software renderer, or a hidden window
// on the accelerated renderer (its frame kept in a texture, as in the app's window).
class Target {
 public:
  Target(bool accelerated, int w, int h) {
    if (!accelerated) {
      off_ = std::make_unique<kv::render::Offscreen>(w, h);
      if (!off_->ok()) error_ = "no offscreen surface";
      return;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      error_ = "no X display: run under xvfb-run for the accelerated path";
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("no video: ") + SDL_GetError();
      return;
    }
    video_ = true;
    win_ = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    sdl_ = win_ ? SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info;
    if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
      error_ = "no accelerated renderer on this display";
      return;
    }
    renderer_ = std::make_unique<kv::render::Renderer>(sdl_);
    name_ = info.name;
  }
  ~Target() {
    renderer_.reset();
    off_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (win_) SDL_DestroyWindow(win_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }
  kv::render::Renderer& renderer() { return off_ ? off_->renderer() : *renderer_; }
  // Waits until the frame's pixels are all drawn.
  void finish() { renderer().finish(); }

 private:
  std::unique_ptr<kv::render::Offscreen> off_;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<kv::render::Renderer> renderer_;
  bool video_ = false;
  std::string error_, name_ = "software";
};

// Like the peer, the accelerated path is waited for every few frames rather than each one, so
// the CPU records the next frame while the last is still being drawn.
constexpr int64_t kFramesPerWait = 20;

// The teknis screen on one path, drawn once (its textures made); false, with the benchmark
// skipped, when the path is not on this machine.
bool firstFrame(benchmark::State& state, App& app, Target& target) {
  if (!target.error().empty()) {
    state.SkipWithError(target.error().c_str());
    return false;
  }
  app.teknisScreen();
  target.renderer().frame(*app.rt);
  target.finish();
  state.SetLabel(target.name());
  return true;
}

void BM_TeknisFrame(benchmark::State& state, bool accelerated, int w, int h) {
  App app(w, h);
  Target target(accelerated, w, h);
  if (!firstFrame(state, app, target)) return;
  kv::render::Renderer& r = target.renderer();
  int64_t n = 0;
  for (auto _ : state) {
    r.draw(*app.rt);  // the whole screen
    if (++n % kFramesPerWait == 0 || n == state.max_iterations) target.finish();
  }
  state.counters["objects"] = static_cast<double>(r.stats().objectsDrawn);
  state.counters["rss_mb"] = residentMb();
}

// The countdown's tick: one second passes and the frame redraws what changed.
void BM_ClockTick(benchmark::State& state, bool accelerated, int w, int h) {
  App app(w, h);
  Target target(accelerated, w, h);
  if (!firstFrame(state, app, target)) return;
  kv::render::Renderer& r = target.renderer();
  int64_t n = 0;
  uint64_t pixels = 0, drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (n % 3600 == 3599) {  // the two-hour test would end: a fresh one
      app.enter("menuawal");
      app.teknisScreen();
      r.frame(*app.rt);
      target.finish();
    }
    app.rt->advance(1000);
    state.ResumeTiming();
    if (r.frame(*app.rt)) ++drawn;
    pixels += r.stats().pixelsDrawn;
    if (++n % kFramesPerWait == 0 || n == state.max_iterations) target.finish();
  }
  if (drawn != static_cast<uint64_t>(n)) state.SkipWithError("a tick drew nothing");
  state.counters["screen_share"] = static_cast<double>(pixels) / n / (double(w) * h);
}

// A frame of the result overlay's fade-in, which changes the whole screen on every frame.
void BM_ResultFadeFrame(benchmark::State& state, bool accelerated, int w, int h) {
  App app(w, h);
  Target target(accelerated, w, h);
  if (!firstFrame(state, app, target)) return;
  kv::render::Renderer& r = target.renderer();
  auto* test = dynamic_cast<kelvora::TestScene*>(app.rt->scenes().current());
  int64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (n % 14 == 0) {  // the fade takes 500 ms: 15 frames
      app.enter("menuawal");
      test = &app.teknisScreen();
      r.frame(*app.rt);
      target.finish();
      test->selesai();
    }
    app.rt->step();
    state.ResumeTiming();
    r.frame(*app.rt);
    if (++n % kFramesPerWait == 0 || n == state.max_iterations) target.finish();
  }
  benchmark::DoNotOptimize(test);
}

void registerFrames() {
  const int sizes[2][2] = {{360, 780}, {1080, 2340}};
  for (bool accelerated : {false, true}) {
    const char* path = accelerated ? "accelerated" : "software";
    for (auto [w, h] : sizes) {
      std::string screen = std::to_string(w) + "x" + std::to_string(h);
      auto* b = benchmark::RegisterBenchmark(("BM_TeknisFrame/" + screen + "/" + path).c_str(),
                                             BM_TeknisFrame, accelerated, w, h);
      b->Unit(benchmark::kMillisecond)->UseRealTime();
      if (w == 1080) {
        b = benchmark::RegisterBenchmark(("BM_ClockTick/" + screen + "/" + path).c_str(),
                                         BM_ClockTick, accelerated, w, h);
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        b = benchmark::RegisterBenchmark(("BM_ResultFadeFrame/" + screen + "/" + path).c_str(),
                                         BM_ResultFadeFrame, accelerated, w, h);
        b->Unit(benchmark::kMillisecond)->UseRealTime();
      }
    }
  }
}

// ------------------------------------------------------------------ the scene's own calls

void BM_TeknisNew(benchmark::State& state) {
  App app;
  app.enter("teknis");  // fonts and images loaded once, as after the first visit
  for (auto _ : state) {
    state.PauseTiming();
    app.enter("menuawal");
    state.ResumeTiming();
    app.rt->scenes().gotoScene("teknis");  // runs `new` at once
    state.PauseTiming();
    app.rt->step();
    state.ResumeTiming();
  }
  state.counters["rss_mb"] = residentMb();
}
BENCHMARK(BM_TeknisNew)->Unit(benchmark::kMillisecond);

void BM_Soal1(benchmark::State& state) {
  App app;
  auto& test = app.enter("teknis");
  app.answerAll();  // every letter of the row is drawn
  int n = 0;
  for (auto _ : state) {
    test.soal1(n % 100 + 1);
    ++n;
  }
}
BENCHMARK(BM_Soal1)->Unit(benchmark::kMillisecond);

void BM_Selesai(benchmark::State& state) {
  App app;
  for (auto _ : state) {
    state.PauseTiming();
    auto& test = app.enter("teknis");
    app.answerAll();
    state.ResumeTiming();
    test.selesai();
  }
}
BENCHMARK(BM_Selesai)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ fresh processes

// A person reads a question for a while before the next: time in which work decoded ahead is
// done. A twentieth of a second is far less than anyone takes.
void readingPause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// Each child runs in a process of its own and prints one line of numbers.
int child(const std::string& what) {
  if (what == "first-selesai") {
    // After going through every question, as a person who finishes does.
    App app;
    auto& test = app.enter("teknis");
    app.answerAll();
    for (int q = 2; q <= 100; ++q) test.soal1(q);
    readingPause();
    double t0 = nowMs();
    test.selesai();
    std::printf("%.4f\n", nowMs() - t0);
    return 0;
  }
  if (what.rfind("first-soal1", 0) == 0) {
    // Every question shown once, in order, as the next button goes: the first showing of
    // question 2, and the slowest first showing of all. With a path named, a showing takes
    // the call and the frame that draws it at 1080 x 2340.
    std::string path = what.size() > 12 ? what.substr(12) : "";
    App app(1080, 2340);
    auto& test = app.enter("teknis");
    std::unique_ptr<Target> target;
    if (!path.empty()) {
      target = std::make_unique<Target>(path == "accelerated", 1080, 2340);
      if (!target->error().empty()) {
        std::printf("skip %s\n", target->error().c_str());
        return 0;
      }
      target->renderer().frame(*app.rt);
      target->finish();
    }
    double first = 0, slowest = 0;
    for (int q = 2; q <= 100; ++q) {
      readingPause();
      double t0 = nowMs();
      test.soal1(q);
      if (target) {
        target->renderer().frame(*app.rt);
        target->finish();
      }
      double ms = nowMs() - t0;
      if (q == 2) first = ms;
      slowest = std::max(slowest, ms);
    }
    std::printf("%.4f %.4f\n", first, slowest);
    return 0;
  }
  if (what == "memory-headless" || what == "memory-window") {
    // All 100 questions shown, each drawn; in the window on the accelerated renderer.
    bool window = what == "memory-window";
    App app(1080, 2340);
    auto& test = app.enter("teknis");
    app.answerAll();
    std::unique_ptr<Target> target;
    if (window) {
      target = std::make_unique<Target>(true, 1080, 2340);
      if (!target->error().empty()) {
        std::printf("skip %s\n", target->error().c_str());
        return 0;
      }
    }
    double at10 = 0;
    for (int q = 1; q <= 100; ++q) {
      test.soal1(q);
      app.rt->advance(100);
      if (target) {
        target->renderer().frame(*app.rt);
        target->renderer().present();
        target->finish();
      }
      if (q == 10) at10 = residentMb();
    }
    std::printf("%.2f %.2f %.2f\n", peakMb(), at10, residentMb());
    return 0;
  }
  std::fprintf(stderr, "unknown child %s\n", what.c_str());
  return 2;
}

std::string runChild(const std::string& what) {
  std::string cmd = "/proc/" + std::to_string(getpid()) + "/exe --child " + what;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  char buf[256] = {0};
  std::string out = fgets(buf, sizeof buf, p) ? buf : "";
  pclose(p);
  return out;
}

void BM_FirstSelesai(benchmark::State& state) {
  for (auto _ : state) {
    double ms = std::atof(runChild("first-selesai").c_str());
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_FirstSelesai)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_FirstSoal1(benchmark::State& state, const char* what) {
  double slowest = 0;
  for (auto _ : state) {
    std::string out = runChild(what);
    if (out.rfind("skip", 0) == 0) {
      state.SkipWithError(out.c_str());
      return;
    }
    std::istringstream in(out);
    double first = 0, worst = 0;
    in >> first >> worst;
    slowest = std::max(slowest, worst);
    state.SetIterationTime(first / 1000);
  }
  state.counters["slowest_first_showing_ms"] = slowest;
}
BENCHMARK_CAPTURE(BM_FirstSoal1, call, "first-soal1")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstSoal1, with_frame_software, "first-soal1-software")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstSoal1, with_frame_accelerated, "first-soal1-accelerated")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_Memory100Questions(benchmark::State& state, const char* what) {
  double peak = 0, at10 = 0, at100 = 0;
  for (auto _ : state) {
    std::string out = runChild(what);
    if (out.rfind("skip", 0) == 0) {
      state.SkipWithError(out.c_str());
      return;
    }
    std::istringstream in(out);
    in >> peak >> at10 >> at100;
  }
  state.counters["peak_mb"] = peak;
  state.counters["q10_mb"] = at10;
  state.counters["q100_mb"] = at100;
  state.counters["growth_10_to_100_mb"] = at100 - at10;
}
BENCHMARK_CAPTURE(BM_Memory100Questions, headless, "memory-headless")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Memory100Questions, window, "memory-window")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return child(argv[2]);
  registerFrames();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
