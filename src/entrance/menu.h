// What the university-entrance menus share: the bottom row with its icon buttons, the menu
// button and its column, the two backgrounds, and a menu scene made from a row of values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/widgets/widgets.h"

namespace kelvora::entrance {

// Places on the bottom row, right of the content area's centre.
inline constexpr double kBackX = 130, kAboutX = 70, kTargetX = 10, kExitX = 120;

inline constexpr const char* kBack = "image/back.png";
inline constexpr const char* kAbout = "image/about.png";

// The bottom row's y: half the content height plus 208 less 0.9 times the screen origin y
// (lower on taller screens), but above the banner strip.
double bottomRow(const kv::Metrics& m);
// The top edge of the icon buttons of the usual size on the bottom row.
double iconTop(const kv::Metrics& m);

// An icon button on the bottom row, sized with the origin offset: size by size less it,
// pressed at pressedSize by pressedSize less it.
std::shared_ptr<kv::Button> iconButton(kv::Group* g, const std::string& image, double dx,
                                       std::function<void()> action, double size = 50,
                                       double pressedSize = 47);

// The menu button: 190 by 76, pressed 185 by 73, centred horizontally at y.
std::shared_ptr<kv::Button> menuButton(kv::Group* g, const std::string& image, double y,
                                       std::function<void()> action);
// The centre of button i (from 0) in a column of n; the column does not move with the screen.
double columnY(int i, int n);

// An image over the whole visible area.
std::shared_ptr<kv::Image> screenImage(kv::Group* g, const std::string& image);
// The hub's gradient over the whole visible area: ebeefe at the top, white at the bottom.
void hubBackground(kv::Group* g);

// A release action that changes to the scene.
std::function<void()> goTo(std::string scene);
// Sets the app-wide package number, then changes to the scene.
std::function<void()> choosePackage(int paket, std::string scene);

// The app-wide `fabout`, which the about buttons outside the entrance menu run.
void fabout();

struct MenuEntry {
  std::string image;
  std::function<void()> action;
};
struct MenuIcon {
  std::string image;
  double dx;
  std::function<void()> action;
};
struct MenuSpec {
  std::string title{};  // none when empty
  std::vector<MenuEntry> column{};
  std::vector<MenuIcon> icons{};
};

// A menu: the menu background, the title at the upper left, the column of menu buttons from
// the top, the icon buttons on the bottom row. It arms no timers.
std::unique_ptr<kv::Scene> menuScene(MenuSpec spec);

// The two-button subject-package menus of the main-menu side: both buttons set `paket` and
// change to one scene; the back button leads to the main menu.
std::unique_ptr<kv::Scene> subjectPackages(const std::string& first, const std::string& second,
                                           const std::string& scene);
// The subject menus of a national-exam package ("PAKET n"): physics, chemistry, biology and
// mathematics of package n.
std::unique_ptr<kv::Scene> subjectMenu(int n);

}  // namespace kelvora::entrance
