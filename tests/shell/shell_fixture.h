// Starts the app in-process on the virtual clock and looks at what the user sees.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/display/display.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/widgets/widgets.h"
#include "shell/startup.h"

namespace shelltest {

struct Options {
  int w = 320, h = 480;
  std::string platform = "Linux", version;
  kv::LocalDate date{2022, 11, 30};
};

class App {
 public:
  explicit App(Options o = {}) {
    docs_ = std::filesystem::temp_directory_path() /
            ("kelvora-shell-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
    std::filesystem::create_directories(docs_);
    kv::RuntimeOptions ro;
    ro.pixelWidth = o.w;
    ro.pixelHeight = o.h;
    ro.platformName = o.platform;
    ro.platformVersion = o.version;
    ro.documentsDir = docs_.string();
    ro.resourceDir = KELVORA_TEST_RESOURCES;
    ro.date = o.date;
    rt = std::make_unique<kv::Runtime>(ro);
    rt->setConsoleSink([this](const std::string& l) { console.push_back(l); });
    kelvora::startApp(*rt);
  }
  ~App() {
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(docs_, ec);
  }

  kv::Runtime& r() { return *rt; }
  const kv::Metrics& m() const { return rt->metrics(); }
  std::string scene() const { return rt->scenes().currentName(); }
  void advance(double ms) { rt->advance(ms); }

  // From the splash to the main menu, and one frame into it.
  void toMenu() {
    advance(3000);
    ASSERT_EQ(scene(), "menuawal");
    entry = rt->nowMs();
  }
  double sinceEntry() const { return rt->nowMs() - entry; }

  // Every object on the stage, bottom to top.
  std::vector<kv::DisplayObject*> all() {
    std::vector<kv::DisplayObject*> out;
    std::function<void(kv::DisplayObject*)> walk = [&](kv::DisplayObject* o) {
      out.push_back(o);
      if (auto* g = dynamic_cast<kv::Group*>(o))
        for (auto& c : g->children()) walk(c.get());
    };
    walk(&rt->stage());
    return out;
  }
  template <class T>
  std::vector<T*> allOf() {
    std::vector<T*> out;
    for (auto* o : all())
      if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }
  // The topmost button on the stage with this idle image, or null.
  kv::Button* button(const std::string& image) {
    kv::Button* found = nullptr;
    for (auto* b : allOf<kv::Button>())
      if (b->spec().defaultFile == image) found = b;
    return found;
  }
  std::vector<kv::Button*> buttons(const std::string& image) {
    std::vector<kv::Button*> out;
    for (auto* b : allOf<kv::Button>())
      if (b->spec().defaultFile == image) out.push_back(b);
    return out;
  }
  static kv::Box bounds(const kv::DisplayObject& o) { return o.contentBounds(); }
  // True when a touch at the object's centre reaches it (or something inside it).
  bool touchable(const kv::DisplayObject& o) {
    kv::Box b = o.contentBounds();
    for (auto* t = rt->touchTarget(b.centerX(), b.centerY()); t; t = t->parent())
      if (t == &o) return true;
    return false;
  }
  void tapCentre(const kv::DisplayObject& o) {
    kv::Box b = o.contentBounds();
    rt->tap(b.centerX(), b.centerY());
  }
  // The console lines printed since mark().
  void mark() { marked_ = console.size(); }
  std::vector<std::string> since() const {
    return {console.begin() + static_cast<long>(marked_), console.end()};
  }

  std::unique_ptr<kv::Runtime> rt;
  std::vector<std::string> console;
  double entry = 0;

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path docs_;
  size_t marked_ = 0;
};

}  // namespace shelltest
