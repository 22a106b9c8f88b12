// black: draws nothing and repeats an alert every 200 ms. No scene leads here.
#include "app/scenes.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"

namespace kelvora {
namespace {

class Black : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    auto& rt = kv::rt();
    auto group = std::make_shared<kv::Group>();
    // Never cancelled: the handle is not kept.
    rt.delay(
        200,
        [&rt] {
          rt.print("listener called");
          rt.alerts().show("Progress", "Infecting your device with a trojan virus", {});
        },
        0);
    return group;
  }
};

}  // namespace

std::unique_ptr<kv::Scene> scenes::black() { return std::make_unique<Black>(); }

}  // namespace kelvora
