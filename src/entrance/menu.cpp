/*
 * Turns rows of values into menu scenes and supplies the parts that other entrance scenes place
 * themselves. Actions are closures made by goTo() and choosePackage(); a MenuSpec carries them
 * until Menu::create() hands them to the buttons. The bottom row is computed in one place, so
 * icons and whatever must end above them agree on its position. The chosen package number and the
 * about action travel through the app-wide values.
 */
#include "entrance/menu.h"

#include <utility>

#include "app/form.h"
#include "app/values.h"
#include "exam/layout.h"

namespace kelvora::entrance {

// With a content height of 480 and a screen origin of -40 this asks for 240 + 208 + 36 = 484,
// before any raising for the banner.
double bottomRow(const kv::Metrics& m) {
  // Clear of the banner strip for the largest icon button on the row (55 less the offset).
  return aboveBanner(m.contentHeight / 2 + 208 - 0.9 * m.screenOriginY, 55 - originOffset(m));
}

// Holds for the default icon size of 50 only; the about page ends its scrolling panel 5 units
// above this edge.
double iconTop(const kv::Metrics& m) { return bottomRow(m) - (50 - originOffset(m)) / 2; }

std::shared_ptr<kv::Button> iconButton(kv::Group* g, const std::string& image, double dx,
                                       std::function<void()> action, double size,
                                       double pressedSize) {
  const auto& m = kv::rt().metrics();
  double off = originOffset(m);
  // dx counts from the content centre: on a width of 320, kBackX puts the button at 290.
  return kv::newButton(g, image, size - off, pressedSize - off, m.contentWidth / 2 + dx,
                       bottomRow(m), std::move(action));
}

std::shared_ptr<kv::Button> menuButton(kv::Group* g, const std::string& image, double y,
                                       std::function<void()> action) {
  kv::ButtonSpec s;
  s.defaultFile = image;
  s.width = 190;
  s.height = 76;
  s.overWidth = 185;
  s.overHeight = 73;
  s.x = kv::rt().metrics().contentWidth / 2;
  s.y = y;
  s.onRelease = std::move(action);
  return kv::newButton(g, s);
}

double columnY(int i, int n) {
  // Above the middle, clear of the bottom row on the shortest screens too.
  const double centre = 200, step = 84;
  // Four buttons land at 74, 158, 242 and 326, two at 158 and 242; the step leaves 8 units between
  // buttons 76 high. Dividing by 2.0 matters: integer division would shift a column of even n down
  // by 42.
  return centre + step * (i - (n - 1) / 2.0);
}

std::shared_ptr<kv::Image> screenImage(kv::Group* g, const std::string& image) {
  const auto& m = kv::rt().metrics();
  auto img = kv::newImageRect(g, image, m.actualContentWidth, m.actualContentHeight);
  // Half the size is added to the origin because the position is the image's centre and the
  // visible area need not begin at 0.
  img->setPosition(m.screenOriginX + m.actualContentWidth / 2,
                   m.screenOriginY + m.actualContentHeight / 2);
  return img;
}

void hubBackground(kv::Group* g) {
  const auto& m = kv::rt().metrics();
  auto bg = kv::newRect(g, m.screenOriginX + m.actualContentWidth / 2,
                        m.screenOriginY + m.actualContentHeight / 2, m.actualContentWidth,
                        m.actualContentHeight);
  bg->setFillGradient(app().color.hexColor("ebeefe"), kv::Color{1, 1, 1, 1});
}

std::function<void()> goTo(std::string scene) {
  return [scene = std::move(scene)] { kv::rt().scenes().gotoScene(scene); };
}

std::function<void()> choosePackage(int paket, std::string scene) {
  return [paket, scene = std::move(scene)] {
    // Set before the scene change, so that the new scene can already read the number while it is
    // being built.
    app().paket = paket;
    kv::rt().scenes().gotoScene(scene);
  };
}

void fabout() {
  // Looked up at each press, so an action assigned after the menu was built still takes effect;
  // while none is set, the press does nothing.
  if (app().fabout) app().fabout();
}

namespace {

// Keeps its spec whole: create() copies the actions into the buttons instead of moving them out,
// so building the group again would work the same.
class Menu : public kv::Scene {
 public:
  explicit Menu(MenuSpec spec) : spec_(std::move(spec)) {}

  kv::GroupPtr create() override {
    const auto& m = kv::rt().metrics();
    auto group = std::make_shared<kv::Group>();
    kv::Group* g = group.get();
    // Drawn first, so that the title and buttons lie above it.
    screenImage(g, "image/menu/bgmenu.jpg");
    if (!spec_.title.empty())
      drawText(g, spec_.title,
               {m.safeScreenOriginX + 15, m.safeScreenOriginY + 20, "paragon.ttf", 25,
                kv::Color{1, 1, 1, 1}, 0});
    int n = static_cast<int>(spec_.column.size());
    for (int i = 0; i < n; ++i)
      menuButton(g, spec_.column[i].image, columnY(i, n), spec_.column[i].action);
    for (const auto& icon : spec_.icons) iconButton(g, icon.image, icon.dx, icon.action);
    return group;
  }

 private:
  MenuSpec spec_;
};

}  // namespace

std::unique_ptr<kv::Scene> menuScene(MenuSpec spec) {
  return std::make_unique<Menu>(std::move(spec));
}

std::unique_ptr<kv::Scene> subjectPackages(const std::string& first, const std::string& second,
                                           const std::string& scene) {
  // Both buttons open the same scene, which can tell the packages apart only by the app-wide
  // number.
  return menuScene({.column = {{first, choosePackage(1, scene)}, {second, choosePackage(2, scene)}},
                    .icons = {{kBack, kBackX, goTo("menuawal")}, {kAbout, kAboutX, fabout}}});
}

std::unique_ptr<kv::Scene> subjectMenu(int n) {
  std::string k = std::to_string(n);
  // The number is joined to each scene name: n = 2 gives "unfisika2", "unkimia2", "unbiologi2" and
  // "unmtk2", so scenes of those names must exist for each n passed.
  return menuScene({.title = "PAKET " + k,
                    .column = {{"image/menu/t1.png", goTo("unfisika" + k)},
                               {"image/menu/t2.png", goTo("unkimia" + k)},
                               {"image/menu/t3.png", goTo("unbiologi" + k)},
                               {"image/menu/t4.png", goTo("unmtk" + k)}},
                    .icons = {{kBack, kBackX, goTo("menupil")}, {kAbout, kAboutX, fabout}}});
}

}  // namespace kelvora::entrance
