// splash: the start image, for three seconds, then the main menu (or the scene the command
// line names).
#include "app/scenes.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "shell/startup.h"

namespace kelvora {
namespace {

class Splash : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    auto& rt = kv::rt();
    const auto& m = rt.metrics();
    auto group = std::make_shared<kv::Group>();

    // The whole screen, letterbox margins included.
    auto image = kv::newImageRect(group.get(), "image/splash.jpg", m.actualContentWidth,
                                  m.actualContentHeight);
    image->setPosition(m.contentWidth / 2, m.contentHeight / 2);

    kemenu_ = [] { kv::rt().scenes().gotoScene(firstScene()); };
    timer1_ = rt.delay(3000, kemenu_);
    return group;
  }
  // Left early (a scene opened by name), its timer must not change the scene later.
  void clean() override { kv::rt().cancel(timer1_); }

 private:
  std::function<void()> kemenu_;
  kv::TimerHandle timer1_;
};

}  // namespace

std::unique_ptr<kv::Scene> scenes::splash() { return std::make_unique<Splash>(); }

}  // namespace kelvora
