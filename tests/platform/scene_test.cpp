// The scene manager: changes, zero-delay removal with clean, and adoption of stray objects.
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace {

// A scene whose create runs a given builder; it logs its life into a shared journal.
struct Journal {
  // Entries read "name:event" and all scenes append to this one list, so a test can check the
  // order of events across two scenes.
  std::vector<std::string> lines;
  // Keeps a handle to each scene's latest root, so clean() and the tests can still look at it
  // after the scene has left the stage.
  std::map<std::string, kv::GroupPtr> roots;
};

class TestScene : public kv::Scene {
 public:
  // The builder may be empty, so create() tests it first; calling an empty std::function throws.
  TestScene(std::string name, Journal& j, std::function<void(kv::Group&)> build)
      : name_(std::move(name)), j_(j), build_(std::move(build)) {}
  ~TestScene() override { j_.lines.push_back(name_ + ":unload"); }
  kv::GroupPtr create() override {
    j_.lines.push_back(name_ + ":new");
    auto g = kv::newGroup();  // made on the stage, as the app's scenes do
    g->name = name_;
    j_.roots[name_] = g;
    if (build_) build_(*g);
    return g;
  }
  void clean() override {
    auto& root = j_.roots[name_];
    // The suffix appears only if the root is still on the stage when clean runs, so an expected
    // plain "one:clean" also proves that removal came first.
    j_.lines.push_back(name_ + ":clean" + (root->onStage() ? " (still shown)" : ""));
  }

 private:
  std::string name_;
  // A reference, used even in the destructor, so the journal must outlive every scene.
  Journal& j_;
  std::function<void(kv::Group&)> build_;
};

struct SceneTest : ::testing::Test {
  // The runtime goes first at the end: its scenes write to the journal as they unload.
  Journal j;
  std::vector<std::string> console;
  // Read when a scene is created, not when it is registered, so a test can set a builder any time
  // before its gotoScene. A name without an entry yields an empty function.
  std::map<std::string, std::function<void(kv::Group&)>> builders;
  kv::Runtime rt;

  SceneTest() {
    rt.setConsoleSink([this](const std::string& l) { console.push_back(l); });
    for (const char* n : {"one", "two", "three"}) {
      std::string name = n;
      rt.scenes().registerScene(
          name, [this, name] { return std::make_unique<TestScene>(name, j, builders[name]); });
    }
  }
  kv::SceneManager& sm() { return rt.scenes(); }
};

TEST_F(SceneTest, AChangeBuildsAtOnceThenRemovesTheOldSceneBeforeItsCleanOnAZeroDelayCall) {
  ASSERT_TRUE(sm().gotoScene("one"));
  rt.step();
  // Drops "one:new", so the lists below hold only what the change itself does.
  j.lines.clear();

  ASSERT_TRUE(sm().gotoScene("two"));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"two:new"}));
  EXPECT_EQ(sm().currentName(), "two");
  // The change stays open until the next step runs the delayed removal; until then both roots are
  // children of the manager's root.
  EXPECT_TRUE(sm().changing());
  ASSERT_EQ(sm().root()->numChildren(), 2u);
  EXPECT_EQ(sm().root()->child(1), j.roots["two"]) << "the new scene goes on top";

  rt.step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"two:new", "one:clean", "one:unload"}));
  EXPECT_FALSE(sm().changing());
  EXPECT_EQ(sm().root()->children(), (std::vector<kv::ObjectPtr>{j.roots["two"]}));
}

TEST_F(SceneTest, AChangeAskedForWhileOneIsUnderWayIsIgnored) {
  // This runs inside gotoScene("one"), so it covers a request nested in a scene's own creation.
  builders["one"] = [this](kv::Group&) { EXPECT_FALSE(sm().gotoScene("three")); };
  ASSERT_TRUE(sm().gotoScene("one"));
  // Creation has finished here, but without a step the change is still open.
  EXPECT_FALSE(sm().gotoScene("two"));
  EXPECT_EQ(sm().currentName(), "one");
  rt.step();
  EXPECT_TRUE(sm().gotoScene("two"));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"one:new", "two:new"}));
}

TEST_F(SceneTest, AnUnknownSceneIsOneConsoleLineAndNoChange) {
  sm().gotoScene("one");
  rt.step();
  EXPECT_FALSE(sm().gotoScene("nowhere"));
  EXPECT_EQ(console, (std::vector<std::string>{"Scene not found: nowhere"}));
  EXPECT_EQ(sm().currentName(), "one");
  // A failed lookup must not leave the manager changing, or later requests would be ignored.
  EXPECT_FALSE(sm().changing());
  EXPECT_EQ(sm().root()->numChildren(), 1u);
}

TEST_F(SceneTest, StraysMadeByNewAreAdoptedAboveTheContentTheFirstMadeTopmost) {
  kv::GroupPtr appLayer = kv::newGroup();  // the app's own, before any change
  kv::ObjectPtr content, first, second, third, later;
  builders["one"] = [&](kv::Group& g) {
    first = kv::newGroup();  // e.g. the result overlay
    content = kv::newRect(&g, 0, 0, 10, 10);
    second = kv::newGroup();  // the explanation layer
    third = kv::newRect(nullptr, 0, 0, 10, 10);
  };
  sm().gotoScene("one");
  auto root = j.roots["one"];
  // The strays were made as first, second, third and are adopted in reverse. The last child is
  // topmost, so first ends on top, and content, which was given a parent, stays at the bottom.
  EXPECT_EQ(root->children(), (std::vector<kv::ObjectPtr>{content, third, second, first}));
  EXPECT_EQ(appLayer->parent(), rt.stagePtr().get()) << "the app's own objects are never adopted";

  later = kv::newRect(root.get(), 0, 0, 10, 10);
  EXPECT_EQ(root->children().back(), later) << "inserted afterwards: above the adopted ones";
}

TEST_F(SceneTest, StraysMadeAfterEntryLeaveWithTheScene) {
  sm().gotoScene("one");
  rt.step();
  auto overlayA = kv::newGroup();  // e.g. a how-to overlay opened by a button
  auto overlayB = kv::newRect(nullptr, 0, 0, 10, 10);
  kv::ObjectPtr madeByTwo;
  builders["two"] = [&](kv::Group&) { madeByTwo = kv::newGroup(); };

  // One call sorts strays by when they were made: those from before it go to the leaving scene,
  // those from its builder to the new one.
  sm().gotoScene("two");
  auto one = j.roots["one"];
  EXPECT_EQ(overlayA->parent(), one.get());
  EXPECT_EQ(one->children(), (std::vector<kv::ObjectPtr>{overlayB, overlayA}));
  EXPECT_EQ(madeByTwo->parent(), j.roots["two"].get()) << "the new scene's strays are its own";
  // The step takes one's root off the stage, and its adopted overlays go with it.
  rt.step();
  EXPECT_FALSE(overlayA->onStage());
  EXPECT_FALSE(overlayB->onStage());
  EXPECT_TRUE(madeByTwo->onStage());

  // Removed or already placed objects are left alone.
  auto gone = kv::newGroup();
  gone->removeSelf();
  // An explicit parent means this is no stray, even though that parent belongs to the scene about
  // to leave.
  auto placed = kv::newGroup(j.roots["two"].get());
  sm().gotoScene("three");
  EXPECT_EQ(gone->parent(), nullptr);
  EXPECT_EQ(placed->parent(), j.roots["two"].get());
}

TEST_F(SceneTest, TheFirstSceneReplacesNothing) {
  EXPECT_EQ(sm().currentName(), "");
  EXPECT_EQ(sm().current(), nullptr);
  EXPECT_EQ(sm().root()->parent(), rt.stagePtr().get());
  sm().gotoScene("one");
  rt.step();
  // The step would have run any delayed removal, so the lone entry shows that none was queued.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"one:new"}));
  EXPECT_NE(sm().current(), nullptr);
}

}  // namespace
