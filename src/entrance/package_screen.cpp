/*
 * Builds one package's scene from its number, which picks both the two test scenes behind the
 * buttons and the stored results that packageEstimate turns into the target and estimate lines.
 * Everything is drawn in create, and the scene itself keeps just the number.
 */
#include "entrance/package_screen.h"

#include "app/form.h"
#include "entrance/estimate.h"
#include "entrance/menu.h"
#include "exam/layout.h"

namespace kelvora::entrance {

namespace {

// The target block's place: under the two buttons, the same on every screen.
constexpr double kBlockX = 30, kTargetY = 312, kMajorY = 334, kEstimateY = 360;

class PackageScreen : public kv::Scene {
 public:
  explicit PackageScreen(int n) : n_(n) {}

  kv::GroupPtr create() override {
    const auto& m = kv::rt().metrics();
    auto group = std::make_shared<kv::Group>();
    kv::Group* g = group.get();
    const std::string k = std::to_string(n_);
    screenImage(g, "image/bgmenu3.jpg");
    drawText(g, "PAKET " + k,
             {m.safeScreenOriginX + 15, m.safeScreenOriginY + 22, "impact.ttf", 28,
              kv::Color{0.9, 0.9, 0.9, 1}, 0});
    // For package 2 the buttons lead to saintek2 and tkpa2, so both scenes must exist for each n
    // passed in.
    menuButton(g, "image/menu/tkd.png", columnY(0, 2), goTo("saintek" + k));
    menuButton(g, "image/menu/tkpa.png", columnY(1, 2), goTo("tkpa" + k));

    // Every entry reads the files again: a test finished in between shows now.
    const PackageEstimate e = packageEstimate(n_);
    const kv::Color black{0, 0, 0, 1};
    drawText(g, "Target: " + e.univ, {kBlockX, kTargetY, "colvetica.ttf", 14, black, 0});
    // No scaling here: grade must already be in percent, whereas majorText multiplies a fraction
    // by 100.
    drawText(g, e.major + " (PIG: " + numberText(e.grade) + "%)",
             {kBlockX + 8, kMajorY, "colvetica.ttf", 14, black, 0});
    auto label = drawText(g, "PIG Anda:", {kBlockX, kEstimateY, "colvetica.ttf", 15, black, 0});
    // Starts 6 units past the label's measured width, so a new label text or font moves the value
    // along.
    drawText(g, e.shown,
             {kBlockX + label->width() + 6, kEstimateY, "colvetica.ttf", 15,
              e.green ? kv::Color{0, 0.5, 0, 1} : kv::Color{1, 0, 0, 1}, 0});

    iconButton(g, kBack, kBackX, goTo("saintek"));
    return group;
  }
  void clean() override {}  // no timers

 private:
  int n_;
};

}  // namespace

std::unique_ptr<kv::Scene> packageScreen(int n) { return std::make_unique<PackageScreen>(n); }

}  // namespace kelvora::entrance
