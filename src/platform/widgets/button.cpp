// The image button: idle and pressed image in one group, with its own touch handling.
#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.h"
#include "platform/widgets/widgets.h"

namespace kv {

Button::Button(const ButtonSpec& spec) : spec_(spec) {
  const std::string& overFile = spec_.overFile.empty() ? spec_.defaultFile : spec_.overFile;
  // No size given: the image's natural size.
  if (spec_.width > 0 && spec_.height > 0)
    idle_ = std::make_shared<Image>(spec_.defaultFile, spec_.width, spec_.height);
  else
    idle_ = std::make_shared<Image>(spec_.defaultFile);
  double ow = spec_.overWidth > 0 ? spec_.overWidth : idle_->width();
  double oh = spec_.overHeight > 0 ? spec_.overHeight : idle_->height();
  over_ = std::make_shared<Image>(overFile, ow, oh);
  over_->setVisible(false);
  Group::insert(idle_);
  Group::insert(over_);
  setPosition(spec_.x, spec_.y);
  onTouch([this](const TouchEvent& e) { return handle(e); });
}

// The idle image's box in content units; computed from its transform so that it holds while
// the idle image is hidden under the pressed one.
bool Button::inside(double cx, double cy) const {
  return idle_->contentTransform().mapBox(idle_->localBox()).contains(cx, cy);
}

void Button::setPressedLook(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  idle_->setVisible(!on);
  over_->setVisible(on);
}

bool Button::handle(const TouchEvent& e) {
  // The release action may remove this button; keep it alive until the handler is done.
  auto keep = weak_from_this().lock();
  Runtime& r = rt();
  switch (e.phase) {
    case TouchEvent::Phase::Began: {
      if (!inside(e.x, e.y)) return false;
      touchId_ = e.id;
      setPressedLook(true);
      r.setFocus(this, e.id);
      if (spec_.onPress) {
        auto press = spec_.onPress;
        press();
      }
      return true;
    }
    case TouchEvent::Phase::Moved:
      if (touchId_ != e.id) return false;
      setPressedLook(inside(e.x, e.y));
      return true;
    case TouchEvent::Phase::Ended:
    case TouchEvent::Phase::Cancelled: {
      if (touchId_ != e.id) return false;
      bool release = e.phase == TouchEvent::Phase::Ended && inside(e.x, e.y);
      touchId_ = -1;
      setPressedLook(false);
      if (r.focus(e.id) == this) r.setFocus(nullptr, e.id);
      if (release && spec_.onRelease) {
        auto action = spec_.onRelease;
        action();
      }
      return true;
    }
  }
  return false;
}

std::shared_ptr<Button> newButton(Group* parent, const ButtonSpec& spec) {
  auto b = std::make_shared<Button>(spec);
  parentOrStage(parent).insert(b);
  return b;
}

std::shared_ptr<Button> newButton(Group* parent, const std::string& file, double size,
                                  double pressedSize, double x, double y,
                                  std::function<void()> onRelease) {
  ButtonSpec s;
  s.defaultFile = s.overFile = file;
  s.width = s.height = size;
  s.overWidth = s.overHeight = pressedSize;
  s.x = x;
  s.y = y;
  s.onRelease = std::move(onRelease);
  return newButton(parent, s);
}

}  // namespace kv
