// promo: the promotion screen, a full-screen image with a continue button to the entrance
// package menu.
#include "app/scenes.h"
#include "entrance/menu.h"
#include "exam/layout.h"

namespace kelvora {
namespace {

class Promo : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    using namespace entrance;
    const auto& m = kv::rt().metrics();
    auto group = std::make_shared<kv::Group>();
    screenImage(group.get(), "image/promo.png");
    // At the screen's lower right, on the bottom row's height.
    double off = originOffset(m);
    kv::ButtonSpec s;
    s.defaultFile = "image/lanjut.png";
    s.width = 85 - off;
    s.height = 50 - off;
    s.overWidth = 83 - off;
    s.overHeight = 47 - off;
    s.x = m.screenOriginX + m.actualContentWidth - 10 - s.width / 2;
    s.y = bottomRow(m);
    s.onRelease = goTo("saintek");
    kv::newButton(group.get(), s);
    return group;
  }
};

}  // namespace

std::unique_ptr<kv::Scene> scenes::promo() { return std::make_unique<Promo>(); }

}  // namespace kelvora
