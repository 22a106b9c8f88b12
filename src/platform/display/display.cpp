// The display tree: placement, paint, tree operations, bounds and hit tests.
#include "platform/display/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kv {

namespace {

// Raised by one in the DisplayObject constructor and never lowered, so the first object gets 1 and
// a larger serial means a later object, even after removals.
uint64_t gSerial = 0;

constexpr double kPi = 3.14159265358979323846;

// Works on edges, not sizes: (0, 0, 10, 10) and (20, 5, 10, 10) reach right 30 and bottom 15,
// giving 30 by 15 with the gap included.
Box unite(const Box& a, const Box& b) {
  double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  double r = std::max(a.right(), b.right()), bt = std::max(a.bottom(), b.bottom());
  return {l, t, r - l, bt - t};
}

// Bounds of what a group actually draws; nothing when it holds no visible child.
// Plain groups are looked through so that an empty one does not stretch its parent's box.
std::optional<Box> drawnBounds(const Group& g) {
  // Stays empty until a child yields a box; starting from a default Box would pull the origin into
  // the union.
  std::optional<Box> out;
  for (const auto& c : g.children()) {
    // A hidden child drops out with its whole subtree. The visibility of g itself is not tested
    // here.
    if (!c->visible()) continue;
    std::optional<Box> b;
    // Only the plain Group kind is looked through; an object of another kind answers with its own
    // contentBounds.
    if (c->kind() == Kind::Group)
      b = drawnBounds(static_cast<const Group&>(*c));
    else
      b = c->contentBounds();
    if (!b) continue;
    out = out ? unite(*out, *b) : *b;
  }
  return out;
}

std::vector<DisplayHost*>& hosts() {
  static std::vector<DisplayHost*> v;
  return v;
}

// The newest host is current; when it is uninstalled, the one installed before it takes over
// again.
DisplayHost* host() { return hosts().empty() ? nullptr : hosts().back(); }

Group* stageOrNull() { return host() ? &host()->stage() : nullptr; }

}  // namespace

// Maps the four corners and takes their extremes, since a rotation can make any corner the
// leftmost or topmost. The box (0, 0, 10, 20) turned by 90 degrees becomes (-20, 0, 20, 10), up to
// rounding.
Box Affine::mapBox(const Box& b) const {
  const Affine& t = *this;
  double xs[4], ys[4];
  t.apply(b.x, b.y, xs[0], ys[0]);
  t.apply(b.right(), b.y, xs[1], ys[1]);
  t.apply(b.x, b.bottom(), xs[2], ys[2]);
  t.apply(b.right(), b.bottom(), xs[3], ys[3]);
  double l = *std::min_element(xs, xs + 4), r = *std::max_element(xs, xs + 4);
  double tp = *std::min_element(ys, ys + 4), bt = *std::max_element(ys, ys + 4);
  return {l, tp, r - l, bt - tp};
}

void installDisplayHost(DisplayHost* h) { hosts().push_back(h); }

// Finds the host by pointer wherever it stands in the list, so hosts may leave in any order; an
// unknown one changes nothing.
void uninstallDisplayHost(DisplayHost* h) {
  auto& v = hosts();
  v.erase(std::remove(v.begin(), v.end(), h), v.end());
}

Group& parentOrStage(Group* parent) {
  if (parent) return *parent;
  // A reference cannot express "no stage", so a call without both parent and host ends the
  // program. With a parent given, no host is needed.
  if (!host()) {
    std::fprintf(stderr, "kelvora: no runtime\n");
    std::abort();
  }
  return host()->stage();
}

uint64_t lastSerial() { return gSerial; }

// --- Affine

Affine Affine::rotateDegrees(double deg) {
  double r = deg * kPi / 180.0;
  double c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

// The right-hand transform acts on the point first. translate(10, 0) * scale(2, 2) sends x = 3 to
// 6 and then 16; the opposite order would give 26.
Affine Affine::operator*(const Affine& o) const {
  Affine m;
  m.a = a * o.a + c * o.b;
  m.b = b * o.a + d * o.b;
  m.c = a * o.c + c * o.d;
  m.d = b * o.c + d * o.d;
  m.tx = a * o.tx + c * o.ty + tx;
  m.ty = b * o.tx + d * o.ty + ty;
  return m;
}

// x and y are copies, so a caller may pass the same variables as input and output.
void Affine::apply(double x, double y, double& ox, double& oy) const {
  ox = a * x + c * y + tx;
  oy = b * x + d * y + ty;
}

std::optional<Affine> Affine::inverse() const {
  double det = a * d - b * c;
  // A scale of 0 on either axis flattens the plane and makes the determinant 0; the near-zero
  // limit also keeps the divisions below from blowing up. Callers must handle the empty result.
  if (std::fabs(det) < 1e-12) return std::nullopt;
  Affine m;
  m.a = d / det;
  m.b = -b / det;
  m.c = -c / det;
  m.d = a / det;
  // Undoes the translation in the inverted axes. For scale 2 and tx 10, m.a is 0.5 and m.tx is -5,
  // so 16 maps back to 8 - 5 = 3.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  return m;
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group:
      return "group";
    case Kind::Rect:
      return "rect";
    case Kind::RoundedRect:
      return "roundedrect";
    case Kind::Image:
      return "image";
    case Kind::Text:
      return "text";
    case Kind::ScrollView:
      return "scrollview";
    case Kind::WebView:
      return "webview";
  }
  return "?";
}

const char* phaseName(TouchEvent::Phase p) {
  switch (p) {
    case TouchEvent::Phase::Began:
      return "began";
    case TouchEvent::Phase::Moved:
      return "moved";
    case TouchEvent::Phase::Ended:
      return "ended";
    case TouchEvent::Phase::Cancelled:
      return "cancelled";
  }
  return "?";
}

// --- DisplayObject

DisplayObject::DisplayObject(Kind k) : kind_(k), serial_(++gSerial) { markDirty(); }

DisplayObject::~DisplayObject() = default;

// Only what is on the stage is drawn: changes to a removed object (a transition or a timer
// still at work on it) need no redraw. Putting an object on the stage marks its new parent.
void DisplayObject::markDirty() const {
  // A change to an object outside the current host's stage is stored silently; it shows once the
  // object is inserted, because insert marks the new parent.
  if (host() && onStage()) host()->changed();
}

namespace {
// Stores the value; true when it changed what is drawn.
template <class T>
bool assign(T& field, T v) {
  if (field == v) return false;
  field = v;
  return true;
}
}  // namespace

// A setter that leaves the value as it was changes nothing on screen.
void DisplayObject::setX(double v) {
  if (assign(x_, v)) markDirty();
}
void DisplayObject::setY(double v) {
  if (assign(y_, v)) markDirty();
}
void DisplayObject::setPosition(double x, double y) {
  // The single | is deliberate here and in the setters below: it runs both assigns, whereas ||
  // would skip storing y whenever x had changed.
  if (assign(x_, x) | assign(y_, y)) markDirty();
}
void DisplayObject::setAnchor(double ax, double ay) {
  if (assign(anchorX_, ax) | assign(anchorY_, ay)) markDirty();
}
void DisplayObject::setScale(double sx, double sy) {
  if (assign(xScale_, sx) | assign(yScale_, sy)) markDirty();
}
void DisplayObject::setRotation(double deg) {
  if (assign(rotation_, deg)) markDirty();
}
void DisplayObject::setAlpha(double a) {
  if (assign(alpha_, a)) markDirty();
}
void DisplayObject::setVisible(bool v) {
  if (assign(visible_, v)) markDirty();
}
void DisplayObject::setSize(double w, double h) {
  if (assign(width_, w) | assign(height_, h)) markDirty();
}

double DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X:
      return x_;
    case Prop::Y:
      return y_;
    case Prop::XScale:
      return xScale_;
    case Prop::YScale:
      return yScale_;
    case Prop::Rotation:
      return rotation_;
    case Prop::Alpha:
      return alpha_;
    // Goes through the virtual getter, so a subclass that overrides width() answers with its own
    // value.
    case Prop::Width:
      return width();
    case Prop::Height:
      return height();
  }
  return 0;
}

void DisplayObject::set(Prop p, double v) {
  switch (p) {
    case Prop::X:
      setX(v);
      break;
    case Prop::Y:
      setY(v);
      break;
    case Prop::XScale:
      // The pair setter needs both axes, so the current value of the other one is passed back
      // unchanged. Width and height below work the same way.
      setScale(v, yScale_);
      break;
    case Prop::YScale:
      setScale(xScale_, v);
      break;
    case Prop::Rotation:
      setRotation(v);
      break;
    case Prop::Alpha:
      setAlpha(v);
      break;
    case Prop::Width:
      setSize(v, height());
      // setSize is virtual, and Text overrides it to do nothing: animating the width or height of
      // a text has no effect.
      break;
    case Prop::Height:
      setSize(width(), v);
      break;
  }
}

void DisplayObject::setFill(Color c) {
  // The gradient is tested too, because setFillGradient stores its top colour in fill_: setting
  // that same colour must still drop the gradient.
  if (fill_ == c && !gradient_) return;
  fill_ = c;
  gradient_.reset();
  // The colour is part of what the renderer caches for a text, so the revision must move with it.
  if (kind_ == Kind::Text) ++static_cast<Text*>(this)->revision_;
  markDirty();
}

void DisplayObject::setFillGradient(Color top, Color bottom) {
  gradient_ = std::make_pair(top, bottom);
  fill_ = top;
  markDirty();
}

void DisplayObject::setStroke(Color c, double width) {
  stroke_ = c;
  strokeWidth_ = width;
  markDirty();
}

void DisplayObject::clearStroke() {
  stroke_.reset();
  strokeWidth_ = 0;
  markDirty();
}

void DisplayObject::onTouch(TouchListener l) { touch_ = std::move(l); }
void DisplayObject::onTap(TapListener l) { tap_ = std::move(l); }

// Starts at the object itself and climbs, so one ancestor with input turned off silences its whole
// subtree.
bool DisplayObject::branchTakesInput() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->takesInput_) return false;
  return true;
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  if (!touch_ || !branchTakesInput()) return false;
  // The listener may replace itself or drop the last reference to this object.
  auto keep = weak_from_this().lock();
  TouchListener l = touch_;
  return l(e);
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
  if (!tap_ || !branchTakesInput()) return false;
  // weak_from_this() gives an empty pointer for an object not held by a shared_ptr, where
  // shared_from_this() would throw. The listener is copied so that replacing tap_ during the call
  // does not destroy the function being run.
  auto keep = weak_from_this().lock();
  TapListener l = tap_;
  return l(e);
}

void DisplayObject::removeSelf() {
  // The parent may hold the last reference, so this object can be gone when the call returns; no
  // member may be touched after it.
  if (parent_) parent_->remove(this);
}

void DisplayObject::toFront() {
  long i = parent_ ? parent_->indexOf(this) : -1;
  if (i < 0) return;
  auto& v = parent_->children_;
  // Shifts the later siblings down one place and keeps their order: moving B in [A, B, C, D] gives
  // [A, C, D, B].
  std::rotate(v.begin() + i, v.begin() + i + 1, v.end());
  markDirty();
}

void DisplayObject::toBack() {
  long i = parent_ ? parent_->indexOf(this) : -1;
  if (i < 0) return;
  auto& v = parent_->children_;
  // The mirror case: moving C, at index 2, in [A, B, C, D] rotates the first three entries and
  // gives [C, A, B, D].
  std::rotate(v.begin(), v.begin() + i, v.begin() + i + 1);
  markDirty();
}

bool DisplayObject::onStage() const {
  Group* stage = stageOrNull();
  if (!stage) return false;
  // Climbs to the root and compares it with the current stage, so the stage counts as being on
  // itself, and a tree under an older host's stage does not count.
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o == stage;
}

Affine DisplayObject::localTransform() const {
  // A point is scaled first, then rotated, then moved, so scaling and turning happen around the
  // anchor point. The anchor is not part of the transform; localBox applies it.
  Affine t = Affine::translate(x_, y_);
  if (rotation_ != 0) t = t * Affine::rotateDegrees(rotation_);
  if (xScale_ != 1 || yScale_ != 1) t = t * Affine::scale(xScale_, yScale_);
  return t;
}

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  // Each parent multiplies from the left, innermost first, so the outermost group's transform is
  // applied last.
  for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
  return t;
}

Box DisplayObject::localBox() const {
  double w = width(), h = height();
  // A 100 by 50 object with the default anchor has the local box (-50, -25, 100, 50); placed at
  // (160, 240) without scale or rotation, it covers (110, 215, 100, 50).
  return {-anchorX_ * w, -anchorY_ * h, w, h};
}

Box DisplayObject::contentBounds() const { return contentTransform().mapBox(localBox()); }

bool DisplayObject::hitsContentPoint(double cx, double cy) const {
  Box b = localBox();
  // Box::contains counts its edges, so without this test an object of zero width could still be
  // hit along a line.
  if (b.empty()) return false;
  auto inv = contentTransform().inverse();
  if (!inv) return false;
  double lx, ly;
  // The point is brought into local space instead of testing contentBounds, so a rotated object is
  // hit on its real shape and not in the empty corners around it.
  inv->apply(cx, cy, lx, ly);
  return b.contains(lx, ly);
}

double DisplayObject::effectiveAlpha() const {
  double a = alpha_;
  // Alphas multiply down the tree: 0.5 inside a group of 0.5 gives 0.25. Visibility plays no part
  // here.
  for (const Group* p = parent_; p; p = p->parent_) a *= p->alpha_;
  return a;
}

bool DisplayObject::effectivelyVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->visible_) return false;
  return true;
}

// --- Group

Group::Group() : DisplayObject(Kind::Group) {}
Group::Group(Kind k) : DisplayObject(k) {}

Group::~Group() {
  // Children can outlive the group when scene code holds them; their raw parent pointer must be
  // cleared, or later walks up the tree would read freed memory.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const ObjectPtr& child) { insert(children_.size(), child); }

void Group::insert(size_t index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  // A group cannot go inside its own subtree.
  for (const Group* p = parent_; p; p = p->parent_)
    if (p == child.get()) return;
  ObjectPtr keep = child;  // child may refer to a slot of a children vector
  if (keep->parent_) {
    Group* old = keep->parent_;
    // Marked while the child is still attached: if it moves to a group off the stage, the final
    // markDirty does nothing and the old place would stay drawn.
    old->markDirty();
    auto& v = old->children_;
    auto it = std::find(v.begin(), v.end(), keep);
    if (it != v.end()) {
      // The index counts positions before the child is taken out. In [A, B, C], inserting A at 3
      // lowers the index to 2, and after the erase the result is [B, C, A].
      if (old == this && static_cast<size_t>(it - v.begin()) < index) --index;
      v.erase(it);
    }
    keep->parent_ = nullptr;
  }
  // An index past the end appends instead of failing.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), keep);
  keep->parent_ = this;
  markDirty();
}

void Group::remove(DisplayObject* child) {
  long i = indexOf(child);
  if (i < 0) return;
  ObjectPtr keep = children_[i];  // freed only after the vector is consistent again
  keep->parent_ = nullptr;
  children_.erase(children_.begin() + i);
  markDirty();
}

long Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<long>(i);
  return -1;
}

Box Group::contentBounds() const {
  // With nothing visible to draw, the answer is a box of zero size at the group's own position,
  // not at the content origin.
  if (auto b = drawnBounds(*this)) return *b;
  double x, y;
  contentTransform().apply(0, 0, x, y);
  return {x, y, 0, 0};
}

// --- shapes

RectShape::RectShape(double w, double h) : DisplayObject(Kind::Rect) {
  width_ = w;
  height_ = h;
}

RoundedRect::RoundedRect(double w, double h, double radius)
    : DisplayObject(Kind::RoundedRect), radius_(radius) {
  width_ = w;
  height_ = h;
}

// --- Image

Image::Image(std::string path) : DisplayObject(Kind::Image), path_(std::move(path)) {
  ImageInfo info = imageInfo(path_);
  naturalW_ = info.width;
  naturalH_ = info.height;
  found_ = info.found;
  width_ = naturalW_;
  height_ = naturalH_;
}

Image::Image(std::string path, double w, double h) : Image(std::move(path)) {
  // The natural size read by the delegated constructor stays as it was; its ratio to the given
  // size tells the mask test how far the image is stretched.
  width_ = w;
  height_ = h;
}

void Image::setMask(const std::string& maskPath) {
  maskPath_ = maskPath;
  if (!maskPath_.empty()) imageInfo(maskPath_);  // reports a missing mask once, now
  markDirty();
}

void Image::setMaskOffset(double mx, double my) {
  maskX_ = mx;
  maskY_ = my;
  markDirty();
}

bool Image::hitsContentPoint(double cx, double cy) const {
  if (maskPath_.empty()) return DisplayObject::hitsContentPoint(cx, cy);
  ImageInfo m = imageInfo(maskPath_);
  // With a mask set but not found, the image takes no touches at all; it does not fall back to its
  // box.
  if (!m.found) return false;
  auto inv = contentTransform().inverse();
  if (!inv) return false;
  double lx, ly;
  inv->apply(cx, cy, lx, ly);
  // One mask pixel covers one image pixel, so it stretches with the image's given size.
  double sx = naturalW_ > 0 ? width() / naturalW_ : 1;
  double sy = naturalH_ > 0 ? height() / naturalH_ : 1;
  // A zero size would divide by zero below.
  if (sx == 0 || sy == 0) return false;
  Box b = localBox();
  double mcx = b.centerX() + maskX_, mcy = b.centerY() + maskY_;
  // Measures from the mask's centre in unstretched pixels. An image 100 wide shown at 200 has sx =
  // 2; with a mask 100 wide, centred anchor and no offset, lx = 50 gives 25 + 50 = pixel 75. The
  // offset is in local units and is not stretched.
  double px = (lx - mcx) / sx + m.width / 2.0;
  double py = (ly - mcy) / sy + m.height / 2.0;
  // floor, not a plain cast: -0.5 must become -1, outside the mask, while a cast would round it to
  // pixel 0.
  return maskLetsThrough(maskPath_, static_cast<int>(std::floor(px)),
                         static_cast<int>(std::floor(py)));
}

// --- Text

Text::Text(std::string text, std::string font, double size)
    : DisplayObject(Kind::Text), text_(std::move(text)), font_(std::move(font)), size_(size) {
  measure();
}

void Text::measure() {
  TextSize s = measureText(font_, size_, text_);
  // Written straight to the fields, because setSize is disabled for texts.
  width_ = s.width;
  height_ = s.height;
}

void Text::setText(std::string t) {
  // An unchanged string skips the measuring and keeps the revision, so the renderer's cached text
  // stays valid.
  if (t == text_) return;
  text_ = std::move(t);
  measure();
  ++revision_;
  markDirty();
}

void Text::setFont(std::string font, double size) {
  if (font == font_ && size == size_) return;
  font_ = std::move(font);
  size_ = size;
  measure();
  ++revision_;
  markDirty();
}

// --- creation helpers

GroupPtr newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  parentOrStage(parent).insert(g);
  return g;
}

std::shared_ptr<RectShape> newRect(Group* parent, double x, double y, double w, double h) {
  auto r = std::make_shared<RectShape>(w, h);
  // Placed before it is inserted, so the object reaches the stage already in position and only the
  // insert marks a change.
  r->setPosition(x, y);
  parentOrStage(parent).insert(r);
  return r;
}

std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, double x, double y, double w, double h,
                                            double radius) {
  auto r = std::make_shared<RoundedRect>(w, h, radius);
  r->setPosition(x, y);
  parentOrStage(parent).insert(r);
  return r;
}

std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double x, double y) {
  auto i = std::make_shared<Image>(path);
  i->setPosition(x, y);
  parentOrStage(parent).insert(i);
  return i;
}

std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, double w, double h) {
  auto i = std::make_shared<Image>(path, w, h);
  // No position is given, so the image sits centred on its parent's origin until the caller moves
  // it.
  parentOrStage(parent).insert(i);
  return i;
}

std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                              const std::string& font, double size) {
  auto t = std::make_shared<Text>(text, font, size);
  t->setPosition(x, y);
  parentOrStage(parent).insert(t);
  return t;
}

void remove(DisplayObject* obj) {
  if (!obj) return;
  // The host is told first, while the object certainly still exists; removeSelf may free it.
  if (host()) host()->released(obj);
  obj->removeSelf();
}

}  // namespace kv
