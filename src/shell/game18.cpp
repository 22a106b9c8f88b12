// game18: a colouring page. Six picture regions, sixteen swatches, a back button.
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/widgets/widgets.h"
#include "shell/startup.h"

namespace kelvora {
namespace {

struct SwatchSpec {
  const char* name;
  const char* warna;
};

// Two rows of eight, left to right.
constexpr SwatchSpec kUpper[8] = {
    {"hitam", "333333"},      {"abu", "aaaaaa"},       {"biru", "2b8fbd"},  {"hijau", "28900c"},
    {"coklatmuda", "c49f4f"}, {"hijaumuda", "62f64e"}, {"putih", "eeeeee"}, {"birutua", "0653b5"}};
constexpr SwatchSpec kLower[8] = {{"oren", "fb8513"},     {"pink", "fa6db9"},  {"pasir", "f7c99f"},
                                  {"birumuda", "6cc9f9"}, {"merah", "d21304"}, {"coklat", "924806"},
                                  {"ungu", "a305c5"},     {"kuning", "d5a602"}};

class Game18 : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    auto& rt = kv::rt();
    const auto& m = rt.metrics();
    auto group = std::make_shared<kv::Group>();
    kv::Group* g = group.get();
    double safeTop = m.safeScreenOriginY;
    double originOffset = 0.1 * m.screenOriginY;

    auto bg = kv::newImageRect(g, "image/bg.png", m.actualContentWidth, m.actualContentHeight);
    bg->setPosition(m.contentWidth / 2, m.contentHeight / 2);

    // Every entry starts with white.
    warna_ = "ffffff";

    // The picture is larger on taller screens.
    double h = m.actualContentHeight;
    double scale = h < 501 ? 0.25 : h < 601 ? 0.3 : 0.34;
    // Turned a quarter, a region's width runs downwards from its anchor.
    int naturalW = 0;
    std::vector<std::shared_ptr<kv::Image>> regions;
    for (int n = 1; n <= 6; ++n) {
      auto region = std::make_shared<kv::Image>("image/18/" + std::to_string(n) + ".png");
      naturalW = std::max(naturalW, region->naturalWidth());
      regions.push_back(region);
    }
    // Below the back button, so that the two never overlap.
    double backSize = 50 - originOffset;
    double pictureTop = safeTop + 10 + backSize + 10;
    double pictureBottom = pictureTop + naturalW * scale;

    // Swatches under the picture.
    double rowY = pictureBottom + 30;
    auto makeRow = [&](const SwatchSpec(&row)[8], double y) {
      for (int i = 0; i < 8; ++i) {
        auto s = kv::newRoundedRect(g, m.contentWidth / 2 + (i - 3.5) * 35, y, 30, 30, 4);
        s->name = row[i].name;
        s->setFill(app().color.hexColor(row[i].warna));
        if (std::string(row[i].name) == "putih") s->setStroke(kv::Color{0, 0, 0, 1}, 1);
        std::string warna = row[i].warna;
        s->onTouch([this, warna](const kv::TouchEvent& e) {
          if (e.phase == kv::TouchEvent::Phase::Began) warna_ = warna;
          return true;
        });
      }
    };
    makeRow(kUpper, rowY);
    makeRow(kLower, rowY + 35);

    // Turned like the picture.
    auto b = kv::newButton(g, "image/back2.png", backSize, 47 - originOffset,
                           m.screenOriginX + 10 + backSize / 2, safeTop + 10 + backSize / 2,
                           [] { kv::rt().scenes().gotoScene("menuawal"); });
    b->setRotation(90);

    // The regions share one spot: the picture group stands there and each region sits at
    // its origin, so a region's own x and y (its mask offset) are 0 and the masks line up
    // with the pictures. Region 1 on top.
    auto picture = kv::newGroup(g);
    picture->setPosition(m.contentWidth / 2, pictureTop);
    for (int n = 6; n >= 1; --n) {
      auto& region = regions[n - 1];
      picture->insert(region);
      region->setAnchor(0, 0.5);
      region->setPosition(0, 0);
      region->setScale(scale, scale);
      region->setRotation(90);
      region->setMask("image/18/m" + std::to_string(n) + ".png");
      region->setMaskOffset(region->x(), region->y());
      region->name = "region" + std::to_string(n);
      std::weak_ptr<kv::Image> weak = region;
      region->onTap([this, weak](const kv::TapEvent&) {
        if (auto r = weak.lock()) r->setFill(app().color.hexColor(warna_));
        return false;  // every region under the point takes the colour
      });
    }
    return group;
  }

 private:
  std::string warna_;  // the current colour
};

}  // namespace

std::unique_ptr<kv::Scene> scenes::game18() { return std::make_unique<Game18>(); }

}  // namespace kelvora
