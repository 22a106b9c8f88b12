// Widgets: the image button and the scroll view.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display.h"

namespace kv {

struct ButtonSpec {
  std::string defaultFile;               // idle image
  std::string overFile;                  // pressed image; empty: the idle image
  double width = 0, height = 0;          // idle size
  double overWidth = 0, overHeight = 0;  // pressed size; 0: the idle size
  double x = 0, y = 0;                   // centre
  std::function<void()> onRelease;
  std::function<void()> onPress;  // optional
};

// An image button: a group holding the idle and the pressed image, centred on its position.
// The pressed image shows while a touch that began on the button is inside the idle image's
// bounds; the release action runs when that touch ends inside. Like every object, at alpha 0
// (or inside a group at alpha 0) it takes no touches.
class Button : public Group {
 public:
  explicit Button(const ButtonSpec& spec);
  const ButtonSpec& spec() const { return spec_; }
  bool pressed() const { return pressed_; }
  const std::shared_ptr<Image>& idleImage() const { return idle_; }
  const std::shared_ptr<Image>& overImage() const { return over_; }

 private:
  bool handle(const TouchEvent& e);
  bool inside(double cx, double cy) const;
  void setPressedLook(bool on);
  ButtonSpec spec_;
  std::shared_ptr<Image> idle_, over_;
  bool pressed_ = false;
  int touchId_ = -1;  // the touch that began on the button, -1 when none
};

std::shared_ptr<Button> newButton(Group* parent, const ButtonSpec& spec);
// The usual square button: one image for both looks, a size for each.
std::shared_ptr<Button> newButton(Group* parent, const std::string& file, double size,
                                  double pressedSize, double x, double y,
                                  std::function<void()> onRelease);

struct ScrollViewSpec {
  double x = 160, y = 240;  // position of the anchor point
  double anchorX = 0.5, anchorY = 0.5;
  double width = 320, height = 480;         // the frame
  bool horizontal = true, vertical = true;  // which axes scroll (a false one is locked)
  std::optional<Color> background;          // none: transparent
};

// A clipped panel whose content scrolls with a drag. The content's coordinates start at the
// frame's top-left corner at scroll offset (0, 0). The scroll range covers the content's
// bounds (its parts left of or above the origin included) and the frame; a drag stops at the
// range's ends. scrollTo moves the content to an offset as asked, without limits.
// Touches on the view's frame that no child handles drag it; a child can hand a touch over
// with takeFocus. Nothing outside the frame is drawn or hit.
class ScrollView : public Group {
 public:
  explicit ScrollView(const ScrollViewSpec& spec);
  const ScrollViewSpec& spec() const { return spec_; }

  void insert(const ObjectPtr& obj);  // into the content
  Group& content() { return *content_; }
  const GroupPtr& contentPtr() const { return content_; }

  double scrollX() const;  // offset of the content: -240 means moved 240 units left
  double scrollY() const;
  // Scrolls to the offset; time 0 jumps, otherwise an out-expo glide of that many ms.
  void scrollTo(std::optional<double> x, std::optional<double> y, double timeMs = 0);
  // The scroll range, from the content bounds and the frame.
  double minScrollX() const;
  double maxScrollX() const;
  double minScrollY() const;
  double maxScrollY() const;

  // Takes over a touch that began elsewhere (on a child): the rest of it drags the view.
  void takeFocus(const TouchEvent& e);

  Box frameBox() const;  // in content units
  double width() const override { return spec_.width; }
  double height() const override { return spec_.height; }
  Box contentBounds() const override;  // the frame
  bool hitsContentPoint(double cx, double cy) const override;

 private:
  bool handle(const TouchEvent& e);
  void startDrag(const TouchEvent& e);
  double frameLeft() const;  // the frame's top-left corner in the view's own units
  double frameTop() const;
  ScrollViewSpec spec_;
  GroupPtr content_;
  std::shared_ptr<RectShape> background_;
  std::shared_ptr<struct TransitionEntry> glide_;  // the running scrollTo, if any
  int touchId_ = -1;
  bool dragging_ = false;
  double dragFromX_ = 0, dragFromY_ = 0, offsetFromX_ = 0, offsetFromY_ = 0;
};

std::shared_ptr<ScrollView> newScrollView(Group* parent, const ScrollViewSpec& spec);

}  // namespace kv
