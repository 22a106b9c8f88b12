// One frame of the runtime over a tree of 2,000 display objects: a touch dispatched through the
// hit test, due delayed calls and 50 running transitions. Target: median at most 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int kGroups = 50;
constexpr int kRectsPerGroup = 39;  // 50 groups + 50 * 39 rects = 2,000 objects
constexpr int kTransitions = 50;

void BM_RuntimeFrame(benchmark::State& state) {
  kv::Runtime rt;
  rt.setConsoleSink([](const std::string&) {});

  // A screen-sized panel at the bottom takes every touch that the rest lets through.
  std::vector<kv::ObjectPtr> rects;
  int handled = 0, passed = 0;
  for (int g = 0; g < kGroups; ++g) {
    auto group = kv::newGroup();
    group->setPosition((g % 5) * 64, (g / 5) * 48);
    for (int i = 0; i < kRectsPerGroup; ++i) {
      auto r = kv::newRect(group.get(), (i % 8) * 8 + 4, (i / 8) * 9 + 4, 8, 8);
      r->setFill(0.2, 0.4, g / 50.0);
      if (g == 0 && i == 0) {
        r->setSize(640, 960);  // the panel beneath all
        r->onTouch([&](const kv::TouchEvent&) { return ++handled, true; });
      } else if (i % 10 == 0) {
        r->onTouch([&](const kv::TouchEvent&) { return ++passed, false; });
      }
      rects.push_back(r);
    }
  }

  // 50 long fades and moves that keep running, on objects spread over the tree.
  for (int t = 0; t < kTransitions; ++t) {
    kv::TransitionOptions o;
    o.time = 1e9;
    o.easing = t % 2 ? kv::Easing::OutExpo : kv::Easing::Linear;
    auto& obj = rects[static_cast<size_t>(t) * 37 + 1];
    rt.to(obj, {{kv::Prop::Alpha, 0.1}, {kv::Prop::X, 100}}, o);
  }
  // A clock tick every frame, like the countdown's repeating call, and calls armed as we go.
  int ticks = 0;
  rt.delay(
      1000.0 / 30, [&] { ++ticks; }, 0);

  double x = 10;
  for (auto _ : state) {
    x = x >= 300 ? 10 : x + 7;
    rt.touch(kv::TouchEvent::Phase::Began, x, 200);
    rt.touch(kv::TouchEvent::Phase::Ended, x, 200);
    rt.delay(100, [&] { ++ticks; });
    rt.step();
  }
  if (rt.runningTransitions() != kTransitions) state.SkipWithError("transitions stopped");
  benchmark::DoNotOptimize(handled + passed + ticks);
  state.counters["objects"] = static_cast<double>(kGroups + kGroups * kRectsPerGroup);
}

BENCHMARK(BM_RuntimeFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
