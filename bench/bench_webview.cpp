// Cost of a drag over a long page in the web view: one scroll step and its redraw at 360 x 780
// pixels (a frame of the drag has 33 ms), and the layout of the page when it arrives.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/webview/webview.h"
#include "platform/webview/webview_internal.h"

namespace {

// Builds 150 sections of heading, paragraph, link and list, with a table after every tenth from
// section 0, so 15 tables.
std::string longPage() {
  std::string html = "<html><body><h1>Panduan</h1>";
  for (int i = 0; i < 150; ++i) {
    html += "<h2>Bagian " + std::to_string(i) +
            "</h2><p>Tes <b>Kompetensi Teknis</b> terdiri "
            "dari seratus soal dengan <i>waktu</i> seratus dua puluh menit; jawablah setiap "
            "soal dengan teliti. <a href='#b'>Tautan</a></p><ul><li>satu</li><li>dua</li></ul>";
    if (i % 10 == 0) html += "<table border=1><tr><td>a</td><td>b</td></tr></table>";
  }
  return html + "</body></html>";
}

struct View {
  std::string dir;
  std::unique_ptr<kv::Runtime> rt;
  std::shared_ptr<kv::WebView> view;
  SDL_Surface* screen = nullptr;
  SDL_Renderer* renderer = nullptr;

  View() {
    dir = (std::filesystem::temp_directory_path() / "kv-bench-webview").string();
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the page is complete on disk
    // before request() names it.
    std::ofstream(dir + "/long.html") << longPage();
    kv::RuntimeOptions o;
    o.pixelWidth = 360;
    o.pixelHeight = 780;
    o.resourceDir = dir;
    o.documentsDir = dir + "/docs";
    rt = std::make_unique<kv::Runtime>(o);
    const auto& m = rt->metrics();
    view = rt->webViews().create(m.screenOriginX, m.screenOriginY, m.actualContentWidth,
                                 0.78 * m.actualContentHeight);
    view->request(dir + "/long.html");
    rt->step();  // local pages arrive within the frame on the virtual clock
    screen = SDL_CreateRGBSurfaceWithFormat(0, 360, 780, 32, SDL_PIXELFORMAT_RGBA32);
    // This renderer draws straight into the screen surface, so the surface has to outlive it.
    renderer = SDL_CreateSoftwareRenderer(screen);
  }
  // Renderer before its surface, and the view before the runtime whose webViews() created it.
  ~View() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    view.reset();
    rt.reset();
  }
};

// The whole run is one drag: the touch begins before the loop, each iteration moves it and
// renders, and it ends after the loop.
void BM_DragFrame(benchmark::State& state) {
  View v;
  double y = 400;
  int dir = -1;
  v.rt->touch(kv::TouchEvent::Phase::Began, 160, y);
  for (auto _ : state) {
    y += dir * 12;
    // Turns the drag round just past either limit. From 400, 32 steps of 12 reach 16, then y
    // climbs to 508 and turns again; one step back is always inside the limits, so the direction
    // cannot flip twice in a row.
    if (y < 20 || y > 500) dir = -dir;
    v.rt->touch(kv::TouchEvent::Phase::Moved, 160, y);
    v.rt->webViews().render(v.renderer, v.rt->metrics());
  }
  v.rt->touch(kv::TouchEvent::Phase::Ended, 160, y);
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

void BM_LayoutLongPage(benchmark::State& state) {
  std::string html = longPage();
  for (auto _ : state) {
    // A new page every iteration, built from the string alone, so neither file reading nor the
    // runtime is in the time.
    kv::web::Page p("file:///long.html", html, false, 320, 1.125);
    benchmark::DoNotOptimize(p.height());
  }
}
BENCHMARK(BM_LayoutLongPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
