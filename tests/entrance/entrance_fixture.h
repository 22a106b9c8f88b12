// Runs the app in-process on the virtual clock, started into one of the entrance scenes, and
// looks at what the user sees and at the documents files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/values.h"
#include "platform/display/display.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/widgets/widgets.h"
#include "shell/startup.h"

namespace entest {

using Phase = kv::TouchEvent::Phase;

struct Options {
  int w = 320, h = 480;
  std::string docs = "";  // a fresh directory when empty; kept when given (a restart)
};

inline std::string freshDir() {
  static int n = 0;
  auto d = std::filesystem::temp_directory_path() /
           ("kelvora-entrance-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  std::filesystem::create_directories(d);
  return d.string();
}

class App {
 public:
  // Starts the app with the splash leading to the scene, and waits for the scene.
  explicit App(const std::string& scene = "menupil", Options o = {}) {
    owned_ = o.docs.empty();
    docs_ = owned_ ? freshDir() : o.docs;
    kv::RuntimeOptions ro;
    ro.pixelWidth = o.w;
    ro.pixelHeight = o.h;
    ro.documentsDir = docs_;
    ro.resourceDir = KELVORA_TEST_RESOURCES;
    rt = std::make_unique<kv::Runtime>(ro);
    rt->setConsoleSink([this](const std::string& l) { console.push_back(l); });
    kelvora::startApp(*rt, scene);
    rt->advance(3000);
    rt->step();  // the splash's removal
    EXPECT_EQ(this->scene(), scene);
  }
  ~App() {
    rt.reset();
    std::error_code ec;
    if (owned_) std::filesystem::remove_all(docs_, ec);
  }

  const kv::Metrics& m() const { return rt->metrics(); }
  std::string scene() const { return rt->scenes().currentName(); }
  const std::string& docs() const { return docs_; }
  void advance(double ms) { rt->advance(ms); }
  // A change as a control would ask for it, and its removal of the old scene.
  void enter(const std::string& name) {
    EXPECT_TRUE(rt->scenes().gotoScene(name)) << name;
    rt->step();
  }

  // Drawn objects of a kind, bottom to top.
  template <class T>
  std::vector<T*> shown(std::function<bool(T&)> pred = {}) {
    std::vector<T*> out;
    std::function<void(kv::DisplayObject&)> walk = [&](kv::DisplayObject& o) {
      if (!o.visible() || o.alpha() <= 0) return;
      if (auto* t = dynamic_cast<T*>(&o); t && (!pred || pred(*t))) out.push_back(t);
      if (auto* g = dynamic_cast<kv::Group*>(&o))
        for (auto& c : g->children()) walk(*c);
    };
    walk(rt->stage());
    return out;
  }
  kv::Button* button(const std::string& image) {
    auto v = shown<kv::Button>([&](kv::Button& b) { return b.spec().defaultFile == image; });
    return v.empty() ? nullptr : v.back();
  }
  std::vector<kv::Text*> texts() { return shown<kv::Text>(); }
  kv::Text* text(const std::string& s) {
    auto v = shown<kv::Text>([&](kv::Text& t) { return t.text() == s; });
    return v.size() == 1 ? v[0] : nullptr;
  }
  std::vector<kv::ScrollView*> lists() { return shown<kv::ScrollView>(); }

  // True when a touch at the object's centre reaches it (or something inside it).
  bool touchable(const kv::DisplayObject& o) {
    for (auto* t = rt->touchTarget(cx(o), cy(o)); t; t = t->parent())
      if (t == &o) return true;
    return false;
  }

  // --- input, at an object's centre
  static double cx(const kv::DisplayObject& o) { return o.contentBounds().centerX(); }
  static double cy(const kv::DisplayObject& o) { return o.contentBounds().centerY(); }
  void tap(const kv::DisplayObject& o) { rt->tap(cx(o), cy(o)); }
  void tapButton(const std::string& image) {
    auto* b = button(image);
    ASSERT_NE(b, nullptr) << image;
    tap(*b);
  }
  void touch(Phase p, double x, double y) { rt->touch(p, x, y); }
  // Began at the first point, moved in steps a frame apart, ended at the second.
  void drag(double x1, double y1, double x2, double y2, int steps = 10) {
    rt->touch(Phase::Began, x1, y1);
    for (int s = 1; s <= steps; ++s) {
      rt->step();
      rt->touch(Phase::Moved, x1 + (x2 - x1) * s / steps, y1 + (y2 - y1) * s / steps);
    }
    rt->touch(Phase::Ended, x2, y2);
  }

  // --- files in the documents directory
  std::string file(const std::string& name) const {
    std::ifstream f(std::filesystem::path(docs_) / name, std::ios::binary);
    if (!f) return "<missing>";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(std::filesystem::path(docs_) / name, std::ios::binary) << text;
  }

  // Console lines since mark().
  void mark() { marked_ = console.size(); }
  std::vector<std::string> since() const {
    return {console.begin() + static_cast<long>(marked_), console.end()};
  }

  std::unique_ptr<kv::Runtime> rt;
  std::vector<std::string> console;

 private:
  std::string docs_;
  bool owned_ = true;
  size_t marked_ = 0;
};

}  // namespace entest
