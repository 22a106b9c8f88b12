// The scene manager: named scene modules, changes between them, adoption of stray objects.
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/webview/webview.h"

namespace kv {

struct SceneManager::Impl {
  Runtime& rt;
  GroupPtr root;
  std::map<std::string, SceneFactory> factories;

  std::string name;
  std::unique_ptr<Scene> scene;
  GroupPtr sceneRoot;

  // Left behind by a change until its zero-delay removal.
  std::unique_ptr<Scene> leaving;
  GroupPtr leavingRoot;
  TimerHandle removal;
  bool changing = false;

  bool started = false;
  uint64_t firstMark = 0;  // objects up to this serial are the app's own, never adopted
  uint64_t entryMark = 0;  // serial at the current scene's entry

  explicit Impl(Runtime& r) : rt(r) {}

  // Direct stage children made after the mark go into the group, the first made topmost.
  void adopt(Group& into, uint64_t mark) {
    std::vector<ObjectPtr> strays;
    for (const auto& c : rt.stage().children()) {
      if (c == root || c.get() == &into) continue;
      if (c->serial() > mark && c->serial() > firstMark) strays.push_back(c);
    }
    std::sort(strays.begin(), strays.end(),
              [](const ObjectPtr& a, const ObjectPtr& b) { return a->serial() > b->serial(); });
    for (auto& s : strays) into.insert(s);
  }

  void finishChange() {
    removal.reset();
    if (leavingRoot) leavingRoot->removeSelf();
    leavingRoot.reset();
    if (leaving) leaving->clean();
    leaving.reset();
    changing = false;
  }
};

SceneManager::SceneManager(Runtime& rt) : impl_(std::make_unique<Impl>(rt)) {
  impl_->root = newGroup(&rt.stage());
  impl_->root->name = "scenes";
}

SceneManager& Runtime::scenes() {
  return service<SceneManager>(ServiceSlot::Scenes,
                               [this] { return std::make_unique<SceneManager>(*this); });
}

SceneManager::~SceneManager() {
  if (impl_->removal) impl_->rt.cancel(impl_->removal);
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
  impl_->factories[name] = std::move(factory);
}

bool SceneManager::registered(const std::string& name) const {
  return impl_->factories.count(name) > 0;
}

std::vector<std::string> SceneManager::names() const {
  std::vector<std::string> out;
  for (const auto& [name, factory] : impl_->factories) out.push_back(name);
  return out;
}

bool SceneManager::gotoScene(const std::string& name) {
  Impl& im = *impl_;
  if (im.changing) return false;
  auto it = im.factories.find(name);
  if (it == im.factories.end() || !it->second) {
    im.rt.print("Scene not found: " + name);
    return false;
  }

  if (!im.started) {
    im.started = true;
    im.firstMark = lastSerial();
  } else if (im.sceneRoot) {
    // What the current scene made outside its group since entry leaves with it, and input
    // that arrives before the removal passes through it: the scene is on its way out and
    // must not open anything that would outlive it.
    im.adopt(*im.sceneRoot, im.entryMark);
    im.sceneRoot->setTakesInput(false);
  }
  if (im.scene) im.scene->leaving();
  // Web views are the scenes' own (the app opens none outside a scene) and are drawn above
  // the stage: they close with the scene that opened them.
  for (auto& v : im.rt.webViews().open()) v->removeSelf();
  im.changing = true;
  const uint64_t changeMark = lastSerial();

  std::unique_ptr<Scene> next = it->second();
  GroupPtr nextRoot = next ? next->create() : nullptr;
  if (!nextRoot) nextRoot = std::make_shared<Group>();
  im.root->insert(nextRoot);
  im.adopt(*nextRoot, changeMark);

  im.leaving = std::move(im.scene);
  im.leavingRoot = std::move(im.sceneRoot);
  im.scene = std::move(next);
  im.sceneRoot = nextRoot;
  im.name = name;
  im.entryMark = lastSerial();

  Impl* p = impl_.get();
  im.removal = im.rt.delay(0, [p] { p->finishChange(); });
  return true;
}

const std::string& SceneManager::currentName() const { return impl_->name; }
Scene* SceneManager::current() const { return impl_->scene.get(); }
bool SceneManager::changing() const { return impl_->changing; }
const GroupPtr& SceneManager::root() const { return impl_->root; }

}  // namespace kv
