// menuawal: the main menu. Three competence tests, the reference document, the how-to guide;
// the colouring-page and sister-app buttons are never shown.
#include "shell/menuawal.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/scenes.h"
#include "platform/ads/ads.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/widgets/widgets.h"
#include "shell/config.h"

namespace kelvora {

MenuLayout menuLayout(const kv::Metrics& m) {
  MenuLayout l;
  double screenTop = m.screenOriginY;
  double screenLeft = m.screenOriginX;
  double screenRight = screenLeft + m.actualContentWidth;
  double screenBottom = screenTop + m.actualContentHeight;
  double safeTop = m.safeScreenOriginY;
  double originOffset = 0.1 * screenTop;

  // The column fills the upper half of the background. It starts lower on taller screens and
  // its buttons are closer together on the shortest ones.
  bool shortest = m.actualContentHeight <= 500;
  l.columnX = m.contentWidth / 2;
  l.columnTop = safeTop + (shortest ? 96 : 96 + 0.25 * (m.safeActualContentHeight - 480));
  l.columnStep = shortest ? 66 : 74;

  // The corner buttons stand just above the banner strip at the bottom of the screen.
  const double banner = 50, margin = 8;
  l.howSize = 60 - originOffset;
  l.howPressedSize = 57 - originOffset;
  l.sisterSize = 50 - originOffset;
  l.sisterPressedSize = 47 - originOffset;
  l.cornerY = screenBottom - banner - margin - l.howSize / 2;
  l.howX = screenRight - margin - l.howSize / 2;
  l.sisterX = screenLeft + margin + l.sisterSize / 2;

  // The document view from the top of the screen, its close button below it.
  l.webLeft = screenLeft;
  l.webTop = screenTop;
  l.webWidth = m.actualContentWidth;
  l.webHeight = 0.78 * m.actualContentHeight;
  double webBottom = l.webTop + l.webHeight;
  // On the how button's corner, lower when the view reaches down that far (the shortest
  // screens). The how button is hidden while the view is open: the two overlap, and the how
  // button can be the larger of them.
  double closeHalf = 63.0 / 2;
  l.bc2X = l.howX;
  l.bc2Y = std::max(l.cornerY, webBottom + closeHalf + 2);

  // The how-to panel, by screen-height class.
  double h = m.actualContentHeight;
  // The heights need not be whole: 500.5 still gets the shortest panel.
  l.panelHeight = h >= 700 ? 550.5 : h > 600 ? 520.5 : h >= 501 ? 441.5 : 378.5;
  return l;
}

namespace {

class Menuawal : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    auto& rt = kv::rt();
    const auto& m = rt.metrics();
    layout_ = menuLayout(m);
    const MenuLayout& l = layout_;
    group_ = std::make_shared<kv::Group>();
    kv::Group* g = group_.get();

    // On every entry, besides the start-up request.
    rt.ads().show("banner");

    // Background over the safe area.
    double safeTop = m.safeScreenOriginY;
    auto white = kv::newRect(g, m.safeScreenOriginX + m.safeActualContentWidth / 2,
                             safeTop + m.safeActualContentHeight / 2, m.safeActualContentWidth,
                             m.safeActualContentHeight);
    white->setFill(1, 1, 1);
    auto bg = kv::newImageRect(g, "image/bgmenu.jpg", m.actualContentWidth,
                               m.safeActualContentHeight + 30);
    bg->setAnchor(0.5, 0);
    bg->setPosition(m.contentWidth / 2, safeTop);

    // The column, fading in one after the other.
    struct Entry {
      const char* image;
      const char* scene;  // null: the document view
      double delay;
    };
    const Entry column[] = {{"image/t1.png", "teknis", 0},
                            {"image/t2.png", "manajerial", 300},
                            {"image/t3.png", "sosio", 500},
                            {"image/t4.png", nullptr, 700}};
    double y = l.columnTop;
    double documentY = y;
    for (const Entry& e : column) {
      std::function<void()> action;
      if (e.scene) {
        std::string scene = e.scene;
        action = [scene] { kv::rt().scenes().gotoScene(scene); };
      } else {
        action = [this] { openDocument(); };
        documentY = y;
      }
      auto b = columnButton(e.image, y, action);
      fadeIn(b, e.delay);
      y += l.columnStep;
    }

    // Over the document button's place; never shown.
    columnButton("image/t5.png", documentY, [] { kv::rt().scenes().gotoScene("game18"); });

    how_ = kv::newButton(g, "image/how.png", l.howSize, l.howPressedSize, l.howX, l.cornerY,
                         [this] { openHow(); });
    how_->setAlpha(0);
    howFade_ = fadeIn(how_, 900);

    // Never shown.
    auto sb = kv::newButton(g, kSisterIcon, l.sisterSize, l.sisterPressedSize, l.sisterX, l.cornerY,
                            [] { offerSisterApp(); });
    sb->setAlpha(0);

    return group_;
  }

  void clean() override {}

 private:
  std::shared_ptr<kv::Button> columnButton(const char* image, double y,
                                           std::function<void()> action) {
    kv::ButtonSpec s;
    s.defaultFile = s.overFile = image;
    s.width = 260;
    s.height = 62;
    s.overWidth = 257;
    s.overHeight = 60;
    s.x = layout_.columnX;
    s.y = y;
    s.onRelease = std::move(action);
    auto b = kv::newButton(group_.get(), s);
    b->setAlpha(0);
    return b;
  }

  kv::TransitionHandle fadeIn(const kv::ObjectPtr& obj, double delay) {
    kv::TransitionOptions o;
    o.time = 300;
    o.delay = delay;
    return kv::rt().to(obj, {{kv::Prop::Alpha, 1}}, o);
  }

  void openDocument() {
    auto& rt = kv::rt();
    const MenuLayout& l = layout_;

    // Its close button takes the how button's corner; a touch on what shows of the how
    // button would open the guide under the view.
    hideHow();
    auto view = rt.webViews().create(l.webLeft, l.webTop, l.webWidth, l.webHeight);
    view->setListener([](const kv::WebEvent& e) { onDocumentEvent(kv::rt(), e); });
    view->request(settings::documentURL(rt.system().resourceDir()));

    // Made on the stage above the menu; the scene adopts it if it is still there when left.
    auto self = std::make_shared<std::weak_ptr<kv::Button>>();
    *self = kv::newButton(nullptr, "image/back2.png", 63, 60, l.bc2X, l.bc2Y, [this, view, self] {
      view->removeSelf();
      if (auto b = self->lock()) kv::remove(b.get());
      how_->setAlpha(1);
    });
  }

  void openHow() {
    auto& rt = kv::rt();
    const auto& m = rt.metrics();
    const MenuLayout& l = layout_;

    hideHow();

    // A new guide and panel each time, so it always opens at the top.
    kv::ScrollViewSpec sv;
    sv.anchorX = 0;
    sv.anchorY = 0;
    sv.x = m.screenOriginX;
    sv.y = m.screenOriginY;
    sv.width = m.actualContentWidth;
    sv.height = l.panelHeight;
    sv.horizontal = false;
    sv.vertical = true;
    sv.background = kv::Color{0.8, 0.8, 0.8, 1};
    auto panel = kv::newScrollView(nullptr, sv);
    auto guide = std::make_shared<kv::Image>("image/panduan.png", 320, 800);
    guide->setAnchor(0.5, 0);
    guide->setPosition(sv.width / 2, 0);
    panel->insert(guide);
    panel_ = panel;

    howClose_ = kv::newButton(nullptr, "image/back2.png", l.howSize, l.howPressedSize, l.howX,
                              l.cornerY, [this] { fback(); });
  }

  void hideHow() {
    // The fade may still be running: stop it, or it would bring the button back.
    kv::rt().cancel(howFade_);
    how_->setAlpha(0);
  }

  // Closes the how-to overlay. The hidden close button stays and takes no touches.
  void fback() {
    if (auto p = panel_.lock()) kv::remove(p.get());
    panel_.reset();
    how_->setAlpha(1);
    if (auto c = howClose_.lock()) c->setAlpha(0);
  }

  static void offerSisterApp() {
    kv::rt().alerts().show("", "Download Darvanti?", {"Ya", "Tidak"}, [](const kv::AlertEvent& e) {
      if (e.action == kv::AlertEvent::Action::Clicked && e.index == 1)
        kv::rt().system().openURL(settings::sisterAppURL());
    });
  }

  MenuLayout layout_;
  kv::GroupPtr group_;
  std::shared_ptr<kv::Button> how_;
  kv::TransitionHandle howFade_;
  std::weak_ptr<kv::ScrollView> panel_;
  std::weak_ptr<kv::Button> howClose_;
};

}  // namespace

void onDocumentEvent(kv::Runtime& rt, const kv::WebEvent& e) {
  if (!e.url.empty()) rt.print("You are visiting: " + e.url);
  if (!e.type.empty()) rt.print("The event.type is " + e.type);
  if (e.errorCode) rt.alerts().show("Error!", e.errorMessage, {"OK"});
}

std::unique_ptr<kv::Scene> scenes::menuawal() { return std::make_unique<Menuawal>(); }

}  // namespace kelvora
