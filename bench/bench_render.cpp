// Redraw cost of a busy screen: 2,000 display objects (images, rects, texts) at 360 x 780
// pixels offscreen, and an unchanged frame, which must not redraw at all.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/display.h"
#include "platform/render/renderer.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "support/images.h"

namespace {

// Owns all a render benchmark needs: a temporary folder of images, a runtime whose stage holds the
// object tree, and a 360 x 780 offscreen target. Each benchmark function builds its own, so no
// drawing state carries over from one to the other.
struct Scene {
  std::string dir;
  std::unique_ptr<kv::Runtime> rt;
  std::unique_ptr<kv::render::Offscreen> off;

  Scene() {
    dir = (std::filesystem::temp_directory_path() / "kv-bench-render").string();
    std::filesystem::create_directories(dir);
    const SDL_Color colours[3] = {{230, 80, 60, 255}, {60, 160, 230, 200}, {250, 250, 250, 255}};
    // Writes img0.png to img2.png before the runtime and the objects exist; the image objects
    // below pick one of them with n % 3.
    for (int i = 0; i < 3; ++i)
      kvtest::writeImage(dir + "/img" + std::to_string(i) + ".png", 48, 48, colours[i]);
    kv::RuntimeOptions o;
    o.pixelWidth = 360;
    o.pixelHeight = 780;
    o.resourceDir = dir;
    o.documentsDir = dir + "/docs";
    rt = std::make_unique<kv::Runtime>(o);
    kv::setResourceRoot(dir);
    kv::Group* stage = &rt->stage();
    // 2,000 objects over the screen: 800 images, 700 rects, 500 texts, in groups of 20.
    for (int g = 0; g < 100; ++g) {
      auto group = kv::newGroup(stage);
      // Ten groups to a row, 32 apart across and 60 down: g = 37 is column 7, row 3, so it sits at
      // (240, 130).
      group->setPosition((g % 10) * 32 + 16, (g / 10) * 60 - 50);
      for (int k = 0; k < 20; ++k) {
        int n = g * 20 + k;
        // Five columns and four rows around the group's origin: k = 7 is column 2, row 1, so x = 0
        // and y = -6.
        double x = (k % 5) * 6 - 12, y = (k / 5) * 12 - 18;
        // As n % 20 equals k, every group has the same mix: k % 5 below 2 gives 8 images, the
        // other k below 15 give 9 rects, and 17 to 19 give 3 texts.
        if (n % 5 < 2) {
          auto img = kv::newImageRect(group.get(), "img" + std::to_string(n % 3) + ".png", 24, 24);
          img->setPosition(x, y);
          if (n % 7 == 0) img->setFill(0.5, 1, 0.5);
        } else if (n % 20 < 15) {
          auto r = kv::newRect(group.get(), x, y, 20, 10);
          r->setFill((n % 9) / 9.0, 0.4, 0.7, 0.8);
          if (n % 11 == 0) r->setStroke({0, 0, 0, 1}, 1);
        } else {
          auto t = kv::newText(group.get(), std::to_string(n), x, y, kv::kSystemFontBold, 12);
          t->setFill(0.1, 0.1, 0.1);
        }
      }
    }
    off = std::make_unique<kv::render::Offscreen>(360, 780);
  }
  // The offscreen target goes before the runtime it drew, and the folder last. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  ~Scene() {
    off.reset();
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_FullRedraw2000(benchmark::State& state) {
  Scene sc;
  kv::render::Renderer& r = sc.off->renderer();
  r.frame(*sc.rt);  // textures made once
  sc.off->flush();
  for (auto _ : state) {
    // Without this mark the tree would be unchanged and frame() would have nothing to redraw, the
    // case BM_UnchangedFrame measures.
    sc.rt->markDirty();
    r.frame(*sc.rt);
    sc.off->flush();  // the software renderer draws when its queue is flushed
  }
  state.counters["objects"] = static_cast<double>(r.stats().objectsDrawn);
}
BENCHMARK(BM_FullRedraw2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_UnchangedFrame(benchmark::State& state) {
  Scene sc;
  kv::render::Renderer& r = sc.off->renderer();
  r.frame(*sc.rt);
  sc.off->flush();
  // Counted from after the first frame, so that its draw is not taken for a redraw.
  uint64_t before = r.stats().frames;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.frame(*sc.rt));
    sc.off->flush();
  }
  // Nothing changed, so nothing was drawn.
  state.counters["redraws"] = static_cast<double>(r.stats().frames - before);
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
