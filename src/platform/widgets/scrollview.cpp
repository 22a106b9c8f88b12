// The scroll view: a clipped frame over a content group that a drag moves.
#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/widgets/widgets.h"

namespace kv {

ScrollView::ScrollView(const ScrollViewSpec& spec) : Group(Kind::ScrollView), spec_(spec) {
  width_ = spec_.width;
  height_ = spec_.height;
  setAnchor(spec_.anchorX, spec_.anchorY);
  setPosition(spec_.x, spec_.y);
  if (spec_.background) {
    background_ = std::make_shared<RectShape>(spec_.width, spec_.height);
    background_->setFill(*spec_.background);
    background_->setPosition(frameLeft() + spec_.width / 2, frameTop() + spec_.height / 2);
    Group::insert(background_);
  }
  content_ = std::make_shared<Group>();
  content_->setPosition(frameLeft(), frameTop());
  Group::insert(content_);
  onTouch([this](const TouchEvent& e) { return handle(e); });
}

double ScrollView::frameLeft() const { return -spec_.anchorX * spec_.width; }
double ScrollView::frameTop() const { return -spec_.anchorY * spec_.height; }

void ScrollView::insert(const ObjectPtr& obj) { content_->insert(obj); }

double ScrollView::scrollX() const { return content_->x() - frameLeft(); }
double ScrollView::scrollY() const { return content_->y() - frameTop(); }

namespace {

// The content's bounds in the content group's own units (its origin is the frame's top-left
// at scroll offset 0); empty content counts as a point at the origin.
Box contentExtent(const Group& content) {
  if (content.numChildren() == 0) return {};
  auto inv = content.contentTransform().inverse();
  if (!inv) return {};
  return inv->mapBox(content.contentBounds());
}

}  // namespace

// Offsets run from (frame size - far edge) up to (-near edge), with the frame itself counted
// as content, so content smaller than the frame does not scroll.
double ScrollView::minScrollX() const {
  Box b = contentExtent(*content_);
  return spec_.width - std::max(b.right(), spec_.width);
}
double ScrollView::maxScrollX() const {
  Box b = contentExtent(*content_);
  return -std::min(b.x, 0.0);
}
double ScrollView::minScrollY() const {
  Box b = contentExtent(*content_);
  return spec_.height - std::max(b.bottom(), spec_.height);
}
double ScrollView::maxScrollY() const {
  Box b = contentExtent(*content_);
  return -std::min(b.y, 0.0);
}

void ScrollView::scrollTo(std::optional<double> x, std::optional<double> y, double timeMs) {
  Runtime& r = rt();
  r.cancel(glide_);
  glide_.reset();
  if (timeMs <= 0) {
    if (x) content_->setX(frameLeft() + *x);
    if (y) content_->setY(frameTop() + *y);
    return;
  }
  std::vector<std::pair<Prop, double>> targets;
  if (x) targets.emplace_back(Prop::X, frameLeft() + *x);
  if (y) targets.emplace_back(Prop::Y, frameTop() + *y);
  if (targets.empty()) return;
  TransitionOptions o;
  o.time = timeMs;
  o.easing = Easing::OutExpo;
  glide_ = r.to(content_, std::move(targets), std::move(o));
}

void ScrollView::startDrag(const TouchEvent& e) {
  Runtime& r = rt();
  r.cancel(glide_);  // a finger stops a glide under way
  glide_.reset();
  touchId_ = e.id;
  dragging_ = true;
  dragFromX_ = e.x;
  dragFromY_ = e.y;
  offsetFromX_ = scrollX();
  offsetFromY_ = scrollY();
  r.setFocus(this, e.id);
}

void ScrollView::takeFocus(const TouchEvent& e) { startDrag(e); }

bool ScrollView::handle(const TouchEvent& e) {
  switch (e.phase) {
    case TouchEvent::Phase::Began:
      startDrag(e);
      return true;
    case TouchEvent::Phase::Moved: {
      if (!dragging_ || touchId_ != e.id) return false;
      // The range's ends stop the drag; an offset already beyond them (after a scrollTo)
      // stays where it is rather than jumping back.
      if (spec_.horizontal) {
        double lo = std::min(minScrollX(), offsetFromX_), hi = std::max(maxScrollX(), offsetFromX_);
        double nx = std::clamp(offsetFromX_ + (e.x - dragFromX_), lo, hi);
        content_->setX(frameLeft() + nx);
      }
      if (spec_.vertical) {
        double lo = std::min(minScrollY(), offsetFromY_), hi = std::max(maxScrollY(), offsetFromY_);
        double ny = std::clamp(offsetFromY_ + (e.y - dragFromY_), lo, hi);
        content_->setY(frameTop() + ny);
      }
      return true;
    }
    case TouchEvent::Phase::Ended:
    case TouchEvent::Phase::Cancelled: {
      if (!dragging_ || touchId_ != e.id) return false;
      dragging_ = false;
      touchId_ = -1;
      Runtime& r = rt();
      if (r.focus(e.id) == this) r.setFocus(nullptr, e.id);
      return true;
    }
  }
  return false;
}

Box ScrollView::frameBox() const {
  Box local{frameLeft(), frameTop(), spec_.width, spec_.height};
  return contentTransform().mapBox(local);
}

Box ScrollView::contentBounds() const { return frameBox(); }

bool ScrollView::hitsContentPoint(double cx, double cy) const {
  auto inv = contentTransform().inverse();
  if (!inv) return false;
  double lx, ly;
  inv->apply(cx, cy, lx, ly);
  return Box{frameLeft(), frameTop(), spec_.width, spec_.height}.contains(lx, ly);
}

std::shared_ptr<ScrollView> newScrollView(Group* parent, const ScrollViewSpec& spec) {
  auto v = std::make_shared<ScrollView>(spec);
  parentOrStage(parent).insert(v);
  return v;
}

}  // namespace kv
