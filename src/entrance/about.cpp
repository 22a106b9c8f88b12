// about: the info page, a scrolling information image over the menu background.
#include <algorithm>

#include "app/scenes.h"
#include "entrance/menu.h"

namespace kelvora {
namespace {

class About : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    using namespace entrance;
    const auto& m = kv::rt().metrics();
    auto group = std::make_shared<kv::Group>();
    kv::Group* g = group.get();
    screenImage(g, "image/menu/bgmenu.jpg");
    iconButton(g, kBack, kBackX, goTo("saintek"));

    // Taller on taller screens, but ending above the back button, which it would cover.
    double y = m.contentHeight / 2 - 15 + 0.2 * m.screenOriginY;
    double h = 410 - 0.9 * m.screenOriginY;
    double top = y - h / 2, bottom = std::min(y + h / 2, iconTop(m) - 5);
    kv::ScrollViewSpec sv;
    sv.x = m.contentWidth / 2;
    sv.y = (top + bottom) / 2;
    sv.width = m.actualContentWidth;
    sv.height = bottom - top;
    sv.horizontal = false;
    sv.background = kv::Color{1, 1, 1, 0.7};
    auto panel = kv::newScrollView(g, sv);
    auto info = std::make_shared<kv::Image>("image/info1.png", 320, 1368);
    info->setAnchor(0.5, 0);
    info->setPosition(160, 0);
    panel->insert(info);
    return group;
  }
};

}  // namespace

std::unique_ptr<kv::Scene> scenes::about() { return std::make_unique<About>(); }

}  // namespace kelvora
