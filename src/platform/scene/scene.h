// Scene modules and the scene manager.
//
// A scene module has `create` (the `new` of the app's scenes: builds the scene and returns its
// root group) and `clean` (cancels what the scene armed). A change to a named scene loads a
// fresh module, runs its create at once and puts its root group on top in the manager's group;
// then, on a zero-delay call, it removes the old root group, calls the old module's clean and
// drops the module. A change asked for while one is under way is ignored. A name that is not
// registered prints one console line and changes nothing. From the start of a change the old
// root group takes no input (touches and taps pass through it), and the open web views close.
//
// Adoption of objects made outside a scene's root group (they land on the stage):
//  - at entry (right after create), the objects made since the change began that are still on
//    the stage go into the new root group, on top of its content, the first made topmost;
//  - at the start of a change, the objects made after the current scene's entry that are still
//    on the stage go into the current root group the same way, and leave with it.
// Objects made before the manager's first change (the app's own groups) are never adopted.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace kv {

class Scene {
 public:
  virtual ~Scene() = default;
  virtual GroupPtr create() = 0;  // the scene's `new`
  virtual void clean() {}
  // At the start of a change away from the scene, before the next one is made. The scene is
  // still drawn until its removal, but what it armed (alert answers, timers) must no longer
  // act on it from here on.
  virtual void leaving() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager : public Service {
 public:
  explicit SceneManager(Runtime& rt);
  ~SceneManager() override;

  void registerScene(const std::string& name, SceneFactory factory);
  bool registered(const std::string& name) const;
  std::vector<std::string> names() const;  // every registered name, sorted

  // Returns false when the change was ignored (one under way, or no such scene).
  bool gotoScene(const std::string& name);

  const std::string& currentName() const;  // "" before the first change
  Scene* current() const;
  bool changing() const;
  // The manager's own group, which holds the scenes' root groups.
  const GroupPtr& root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv
