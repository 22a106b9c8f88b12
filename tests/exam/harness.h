// Drives the test scenes in-process on the virtual clock and looks at what the user sees.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/content.h"
#include "app/form.h"
#include "app/scenes.h"
#include "exam/scene.h"
#include "platform/ads/ads.h"
#include "platform/display/display.h"
#include "platform/native/native.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/widgets/widgets.h"
#include "shell/startup.h"
#include "support/images.h"

namespace kt {

// An empty scene to land on: it adds nothing but its own group, so lookups after an exit find no
// leftovers of a drawn scene.
class Blank : public kv::Scene {
 public:
  kv::GroupPtr create() override { return std::make_shared<kv::Group>(); }
};

// Sizes in pixels, not content units: 3200 x 6999 runs at scale 10 and gives a content height of
// 699.9.
struct Screen {
  int w = 320, h = 480, safeTop = 0, safeBottom = 0;
  bool secondAds = false;  // a recording second ad SDK
};

// A faint object still counts, such as the background at opacity 0.1; one faded to exactly 0 does
// not.
inline bool shown(const kv::DisplayObject& o) {
  return o.onStage() && o.effectivelyVisible() && o.effectiveAlpha() > 0;
}

class Harness {
 public:
  explicit Harness(Screen s = {}, const std::string& resources = KELVORA_TEST_RESOURCES) {
    kv::RuntimeOptions o;
    o.pixelWidth = s.w;
    o.pixelHeight = s.h;
    o.safeTop = s.safeTop;
    o.safeBottom = s.safeBottom;
    o.secondAdSdk = s.secondAds;
    o.resourceDir = resources;
    rt = std::make_unique<kv::Runtime>(o);
    // The sink keeps this, so the harness has to stay at its address; the unique_ptr member rules
    // out copying and the declared destructor keeps an implicit move from being generated.
    rt->setConsoleSink([this](const std::string& l) { console.push_back(l); });
    kelvora::registerScenes(rt->scenes());
    rt->scenes().registerScene("menuawal", [] { return std::make_unique<Blank>(); });
  }
  ~Harness() {
    std::filesystem::path docs = rt->system().documentsDir();
    // Members are destroyed in reverse order, which would end console before rt. Resetting here
    // keeps console alive for as long as the runtime can write to it; the path above has to be
    // read first.
    rt.reset();
    // Only the fresh directory the runtime made for this run.
    std::error_code ec;
    // rfind from position 0 is a prefix test. The error_code overload keeps a failed deletion from
    // throwing out of the destructor.
    if (docs.filename().string().rfind("kelvora-docs-", 0) == 0)
      std::filesystem::remove_all(docs, ec);
  }

  // A failed ASSERT returns from this helper only, and the test body goes on. The same holds for
  // the tap and answer helpers below.
  void enter(const std::string& name) {
    ASSERT_TRUE(rt->scenes().gotoScene(name)) << name;
    rt->step();
  }
  std::string scene() const { return rt->scenes().currentName(); }
  kelvora::TestScene& test() {
    auto* t = dynamic_cast<kelvora::TestScene*>(rt->scenes().current());
    EXPECT_NE(t, nullptr);
    return *t;
  }
  const kv::Metrics& m() const { return rt->metrics(); }
  // The app-wide answers themselves, not a copy: writing here changes what the scene reads. An
  // unanswered question holds "".
  std::vector<std::string>& jwb() { return kelvora::app().jwb; }
  const std::vector<std::string>& key(const std::string& test) {
    return kelvora::content::answerKey(test);
  }

  // --- the display tree, bottom to top
  std::vector<kv::DisplayObject*> all() {
    std::vector<kv::DisplayObject*> out;
    // A std::function, because the lambda has to call itself. Parents come before their children.
    std::function<void(kv::DisplayObject&)> walk = [&](kv::DisplayObject& o) {
      out.push_back(&o);
      if (auto* g = dynamic_cast<kv::Group*>(&o))
        for (auto& c : g->children()) walk(*c);
    };
    walk(rt->stage());
    return out;
  }
  // An empty pred accepts each shown T. The pointers are not owned, so look objects up again after
  // a tap or a scene change.
  template <class T>
  std::vector<T*> find(std::function<bool(T&)> pred = {}) {
    std::vector<T*> out;
    for (auto* o : all())
      if (auto* t = dynamic_cast<T*>(o); t && shown(*t) && (!pred || pred(*t))) out.push_back(t);
    return out;
  }
  // The same, also at opacity 0 (a layer fading in or out).
  template <class T>
  std::vector<T*> onStage(std::function<bool(T&)> pred = {}) {
    // Visibility is not checked either, so hidden objects are returned too.
    std::vector<T*> out;
    for (auto* o : all())
      if (auto* t = dynamic_cast<T*>(o); t && t->onStage() && (!pred || pred(*t))) out.push_back(t);
    return out;
  }
  std::vector<kv::Text*> texts(const std::string& s) {
    return find<kv::Text>([&](kv::Text& t) { return t.text() == s; });
  }
  // Null means no match or several; texts() tells the two apart.
  kv::Text* text(const std::string& s) {
    auto v = texts(s);
    return v.size() == 1 ? v[0] : nullptr;
  }
  std::vector<kv::Image*> images(const std::string& prefix) {
    return find<kv::Image>([&](kv::Image& i) { return i.path().rfind(prefix, 0) == 0; });
  }
  std::vector<kv::Button*> buttons(const std::string& file) {
    return find<kv::Button>([&](kv::Button& b) { return b.spec().defaultFile == file; });
  }
  kv::Button* button(const std::string& file) {
    auto v = buttons(file);
    return v.size() == 1 ? v[0] : nullptr;
  }
  // Scroll directions tell the views apart. The strip has a background as well, so only its lack
  // of vertical scrolling separates it from the viewer.
  kv::ScrollView* strip() {
    auto v = find<kv::ScrollView>(
        [](kv::ScrollView& s) { return s.spec().horizontal && !s.spec().vertical; });
    return v.size() == 1 ? v[0] : nullptr;
  }
  // Needs both directions, so a test whose question view scrolls vertically only gets null here.
  kv::ScrollView* questionView() {
    auto v = find<kv::ScrollView>([](kv::ScrollView& s) {
      return s.spec().horizontal && s.spec().vertical && !s.spec().background;
    });
    return v.size() == 1 ? v[0] : nullptr;
  }
  kv::ScrollView* viewer() {
    auto v = find<kv::ScrollView>(
        [](kv::ScrollView& s) { return s.spec().background && s.spec().vertical; });
    return v.size() == 1 ? v[0] : nullptr;
  }
  // Being scrolled out of the strip does not hide a cell: cell 100 is found although its centre is
  // at 40 + 80 * 99 = 7960.
  kv::DisplayObject* cell(int i) {
    auto v =
        find<kv::RectShape>([&](kv::RectShape& r) { return r.name == "t" + std::to_string(i); });
    return v.size() == 1 ? v[0] : nullptr;
  }
  // The question on screen, from the question image's file name; 0 when none.
  int shownQuestion(const std::string& folder) {
    auto v = images(folder);
    if (v.size() != 1) return 0;
    // stoi stops at the first non-digit, so "12.jpg" gives 12. The folder needs its trailing
    // slash, or the rest would start with "/" and stoi would throw.
    return std::stoi(v[0]->path().substr(folder.size()));
  }
  // Letters of the answer buttons on screen, a highlighted one in lower case ("AbCDE").
  std::string answerRow() {
    std::string out;
    for (char c : std::string("abcde")) {
      // A letter with neither image adds nothing, so a missing button shows as a shorter string.
      std::string base = std::string("image/button/") + c;
      if (button(base + ".png"))
        out += static_cast<char>(c - 'a' + 'A');
      else if (button(base + "1.png"))
        out += c;
    }
    return out;
  }

  // --- input
  void tapAt(const kv::DisplayObject& o) {
    kv::Box b = o.contentBounds();
    rt->tap(b.centerX(), b.centerY());
  }
  void tapButton(const std::string& file) {
    auto* b = button(file);
    ASSERT_NE(b, nullptr) << file;
    tapAt(*b);
  }
  // Presses the answer button of a letter ("A".."E") of the shown question.
  void answer(const std::string& letter) {
    // "B" looks for b.png, then b1.png, so a letter already highlighted can be pressed again.
    std::string c(1, static_cast<char>(std::tolower(letter[0])));
    auto* b = button("image/button/" + c + ".png");
    if (!b) b = button("image/button/" + c + "1.png");
    ASSERT_NE(b, nullptr) << "no answer button " << letter;
    tapAt(*b);
  }
  void tapCell(int i) {
    auto* c = cell(i);
    ASSERT_NE(c, nullptr) << "cell " << i;
    kv::Box b = c->contentBounds();
    // The tap goes to a point, not to the object, so the centre must lie inside the strip. At
    // scroll 0 on a 320-wide screen, cell 5 is centred at 360 and fails here.
    ASSERT_TRUE(strip()->frameBox().contains(b.centerX(), b.centerY()))
        << "cell " << i << " out of view";
    tapAt(*c);
  }
  void closeAd() { rt->ads().close(); }
  int ads(const std::string& name) { return rt->ads().count(name); }

  // --- files
  std::string docPath(const std::string& name) { return rt->system().documentsPath(name); }
  std::string readFile(const std::string& name) {
    std::ifstream f(docPath(name), std::ios::binary);
    // Keeps an absent file distinct from an empty one, which reads as "".
    if (!f) return "<missing>";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void writeFile(const std::string& name, const std::string& text) {
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is written before the return.
    std::ofstream(docPath(name), std::ios::binary) << text;
  }

  std::unique_ptr<kv::Runtime> rt;
  std::vector<std::string> console;
};

// Moves the virtual clock to ms after the entry at t0.
struct Clock {
  Harness& h;
  double t0;
  void at(double ms) {
    // Times count from t0, not from the last call: with t0 = 1000 and the clock at 1250, at(600)
    // advances 350. Calls must therefore come in ascending order.
    double d = t0 + ms - h.rt->nowMs();
    ASSERT_GE(d, 0) << "already past " << ms;
    h.rt->advance(d);
  }
};

inline Clock enterAt(Harness& h, const std::string& scene) {
  // Read before enter, whose step runs the runtime, so that time spent there counts as time after
  // the entry.
  double t0 = h.rt->nowMs();
  h.enter(scene);
  return Clock{h, t0};
}

// A resource root of the test's own, holding only the images it makes, at chosen sizes.
class OwnResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel out of each other's directories.
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvora-res-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // Keeps images of this test's sizes from being served to later tests in the same process.
    kv::clearResourceCache();
  }
  // rel is the path the scenes use, such as "image/topbar.png"; pass dir_ to the Harness as its
  // resource root.
  void image(const std::string& rel, int w, int h) {
    ASSERT_TRUE(kvtest::writeImage((dir_ / rel).string(), w, h, {40, 120, 200, 255})) << rel;
  }
  std::filesystem::path dir_;
};

}  // namespace kt
