// The bare test template: the package-1 SKD try-out without advertisements, without the top
// and bottom bars and without the rewarded key unlock, laid out in two height classes measured
// from the safe top.
#pragma once

#include <optional>
#include <string>

#include "civil/skd.h"

namespace kelvora {

// What sets the bare scenes apart; everything else is the package-1 SKD test's.
struct BareSpec {
  std::string scene;
  std::string title;                         // empty: none
  std::optional<kv::Color> stripBackground;  // none: the live template's
  // Over 600 tall: the bottom row on the content area's bottom edge (480), else at 0.69 of the
  // actual content height.
  bool bottomOnContentEdge = false;
  bool pixelAlert = false;  // the screen's pixel size in an alert on every entry
};

class BareScene : public SkdScene {
 public:
  explicit BareScene(const BareSpec& spec);

  kv::GroupPtr create() override;

 protected:
  TestLayout layout(const kv::Metrics& m) const override;
  StripStyle stripStyle() const override;
  OverlaySpec overlay() const override;
  void onKeyButton() override { revealKey(500); }
  std::string finishAlertText() const override;
  void armAdSchedule() override {}  // no advertisement at all
  bool adOnHome() const override { return false; }

 private:
  BareSpec bare_;
};

}  // namespace kelvora
