// The cost of the teknis test scene: its `new`, one `soal1` (which redraws all 100 chosen
// letters), `selesai`, and a full frame at 360 x 780 offscreen; and the resident memory once
// the scene is entered.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/content.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "shell/startup.h"
#include "exam/scene.h"
#include "app/scenes.h"

namespace {

class Blank : public kv::Scene {
 public:
  kv::GroupPtr create() override { return std::make_shared<kv::Group>(); }
};

struct App {
  std::unique_ptr<kv::Runtime> rt;
  App() {
    kv::RuntimeOptions o;
    o.pixelWidth = 360;
    o.pixelHeight = 780;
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
};

double residentMb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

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

void BM_TeknisFrame(benchmark::State& state) {
  App app;
  auto& test = app.enter("teknis");
  app.answerAll();
  test.soal1(1);
  kv::render::Offscreen off(360, 780);
  kv::render::Renderer& r = off.renderer();
  r.frame(*app.rt);  // textures made once
  off.flush();
  for (auto _ : state) {
    app.rt->markDirty();
    r.frame(*app.rt);
    off.flush();
  }
  state.counters["objects"] = static_cast<double>(r.stats().objectsDrawn);
  state.counters["rss_mb"] = residentMb();
}
BENCHMARK(BM_TeknisFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
