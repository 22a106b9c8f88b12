// menupil: the package hub. Two panels to the civil-service package menus, a wide one to the
// target selection, the logo sliding in above them and an exit button.
#include "entrance/menupil.h"

#include "app/form.h"
#include "app/scenes.h"
#include "app/values.h"
#include "entrance/menu.h"
#include "platform/native/native.h"

namespace kelvora {

HubLayout hubLayout(const kv::Metrics& m) {
  HubLayout l;
  double w = m.contentWidth, h = m.contentHeight;
  l.panelWidth = w / 2 - 10;
  l.panelHeight = 0.4 * h;
  l.leftX = w / 4;
  l.rightX = 3 * w / 4;
  l.panelY = h / 2 - 30;
  l.wideWidth = w - 10;
  // Low enough to clear the exit button on the shortest screens.
  l.wideHeight = 56;
  l.wideY = l.panelY + l.panelHeight / 2 + 5 + l.wideHeight / 2;
  l.logoFrom = l.panelY - 1.5 * l.panelHeight;
  l.logoTo = l.panelY - 0.98 * l.panelHeight;
  return l;
}

namespace {

class Menupil : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    using namespace entrance;
    auto& rt = kv::rt();
    const auto& m = rt.metrics();
    const HubLayout l = hubLayout(m);
    group_ = std::make_shared<kv::Group>();
    kv::Group* g = group_.get();

    hubBackground(g);
    panel(l.leftX, l.panelY, l.panelWidth, l.panelHeight, "paket1",
          {{"PAKET", -45, 33}, {"1", 25, 63}});
    panel(l.rightX, l.panelY, l.panelWidth, l.panelHeight, "paket2",
          {{"PAKET", -45, 33}, {"2", 25, 63}});
    panel(m.contentWidth / 2, l.wideY, l.wideWidth, l.wideHeight, "pig",
          {{"PASSING GRADE", -12, 22}, {"   UNIVERSITAS", 12, 22}});

    logo_ = kv::newImageRect(g, "image/tsplash.png", 290, 100);
    fitScale(*logo_, 290, 100, 270, 100);
    logo_->setPosition(m.contentWidth / 2, l.logoFrom);
    kv::TransitionOptions o;
    o.time = 600;
    o.easing = kv::Easing::InExpo;
    slide_ = rt.to(logo_, {{kv::Prop::Y, l.logoTo}}, o);

    iconButton(g, "image/exit2.png", kExitX, askExit, 55, 52);
    return group_;
  }

  // The slide goes with the scene.
  void clean() override { kv::rt().cancel(slide_); }

 private:
  struct Line {
    const char* text;
    double dy, size;
  };

  // A touch panel: every phase that reaches it is its own, but it keeps no touch, so the
  // panel under the finger at each moment decides.
  void panel(double x, double y, double w, double h, const char* scene,
             std::initializer_list<Line> lines) {
    auto p = kv::newRoundedRect(group_.get(), x, y, w, h, 20);
    look(*p, false);
    for (const Line& line : lines) {
      auto t = kv::newText(group_.get(), line.text, x, y + line.dy, "riffic.ttf", line.size);
      t->setFill(0.3, 0.3, 0.3);
    }
    std::string target = scene;
    kv::DisplayObject* self = p.get();
    p->onTouch([self, target](const kv::TouchEvent& e) {
      using Phase = kv::TouchEvent::Phase;
      if (e.phase == Phase::Began) {
        look(*self, true);
      } else if (e.phase == Phase::Ended || e.phase == Phase::Cancelled) {
        kv::rt().scenes().gotoScene(target);
        look(*self, false);
      }
      return true;
    });
  }

  static void look(kv::DisplayObject& panel, bool pressed) {
    const auto& c = app().color;
    if (pressed)
      panel.setFillGradient(c.hexColor("2E9AFE"), c.hexColor("58D3F7"));
    else
      panel.setFillGradient(c.hexColor("1692F2"), c.hexColor("2ECCFA"));
  }

  static void askExit() {
    kv::rt().alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"},
                           [](const kv::AlertEvent& e) {
                             if (e.action == kv::AlertEvent::Action::Clicked && e.index == 1)
                               kv::rt().system().quit();
                           });
  }

  kv::GroupPtr group_;
  std::shared_ptr<kv::Image> logo_;
  kv::TransitionHandle slide_;
};

}  // namespace

std::unique_ptr<kv::Scene> scenes::menupil() { return std::make_unique<Menupil>(); }

}  // namespace kelvora
