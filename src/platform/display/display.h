// The display tree: groups, rects, rounded rects, images and texts.
//
// Coordinates are content units of the 320 by 480 content area, y downwards. Every object
// has a position (x, y) in its parent's coordinates and an anchor (0..1 on each axis, centre
// by default) that says which point of its own box sits at that position. Groups have no box
// of their own: their children are placed relative to the group's position.
//
// Objects are shared: the tree holds its children, and scene code may hold an object after it
// was removed (it is then simply not drawn). Every setter marks the stage as changed so that
// the renderer redraws only when something changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/resources.h"

namespace kv {

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// An axis-aligned box: left, top, width, height.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  double centerX() const { return x + w / 2; }
  double centerY() const { return y + h / 2; }
  bool contains(double px, double py) const {
    return px >= x && px <= x + w && py >= y && py <= y + h;
  }
  bool empty() const { return w <= 0 || h <= 0; }
};

// 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotateDegrees(double deg);  // clockwise on screen (y down)
  Affine operator*(const Affine& o) const;  // this after o
  void apply(double x, double y, double& ox, double& oy) const;
  std::optional<Affine> inverse() const;
  // The axis-aligned box around the image of a box.
  Box mapBox(const Box& b) const;
};

enum class Kind { Group, Rect, RoundedRect, Image, Text, ScrollView, WebView };
const char* kindName(Kind k);

// Numeric properties that transitions animate.
enum class Prop { X, Y, XScale, YScale, Rotation, Alpha, Width, Height };

class DisplayObject;
class Group;

struct TouchEvent {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  double x = 0, y = 0;            // content units
  double xStart = 0, yStart = 0;  // where the touch began
  int id = 0;                     // one id per finger
  DisplayObject* target = nullptr;
};
const char* phaseName(TouchEvent::Phase p);

struct TapEvent {
  double x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

// Listeners answer true when they handled the event; false lets it reach what lies beneath.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  uint64_t serial() const { return serial_; }  // creation order, app-wide
  Group* parent() const { return parent_; }
  std::string name;  // free for scene code (e.g. "t7" for a strip cell)

  // Placement.
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v);
  void setY(double v);
  void setPosition(double x, double y);
  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }
  void setAnchor(double ax, double ay);
  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setScale(double sx, double sy);
  double rotation() const { return rotation_; }  // degrees, clockwise
  void setRotation(double deg);
  double alpha() const { return alpha_; }
  void setAlpha(double a);
  bool visible() const { return visible_; }
  void setVisible(bool v);

  // The object's own box before scale (0 for groups).
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setSize(double w, double h);

  double get(Prop p) const;
  void set(Prop p, double v);

  // Paint. For images the fill is a tint that multiplies the image (white leaves it as is);
  // for texts it is the text colour.
  const Color& fill() const { return fill_; }
  void setFill(Color c);
  void setFill(double r, double g, double b, double a = 1) { setFill(Color{r, g, b, a}); }
  // Vertical two-colour gradient, top colour to bottom colour; replaces the plain fill.
  void setFillGradient(Color top, Color bottom);
  bool hasGradient() const { return gradient_.has_value(); }
  Color gradientTop() const { return gradient_ ? gradient_->first : fill_; }
  Color gradientBottom() const { return gradient_ ? gradient_->second : fill_; }
  const std::optional<Color>& stroke() const { return stroke_; }
  double strokeWidth() const { return strokeWidth_; }
  void setStroke(Color c, double width);
  void clearStroke();

  // Input.
  void onTouch(TouchListener l);
  void onTap(TapListener l);
  bool hasTouchListener() const { return static_cast<bool>(touch_); }
  bool hasTapListener() const { return static_cast<bool>(tap_); }
  bool dispatchTouch(const TouchEvent& e);  // calls the listener, false without one
  bool dispatchTap(const TapEvent& e);
  // A branch set to take no input (a scene being left) lets touches and taps pass through it:
  // hit tests skip it and its listeners are not called.
  void setTakesInput(bool v) { takesInput_ = v; }
  bool takesInput() const { return takesInput_; }
  bool branchTakesInput() const;  // it and every parent take input

  // Tree.
  void removeSelf();  // from its parent; nothing when it has none
  void toFront();     // last among its siblings: drawn on top
  void toBack();
  bool onStage() const;  // attached to the stage through its parents

  // Local transform (position, rotation, scale) and the transform to content units.
  Affine localTransform() const;
  Affine contentTransform() const;
  // The own box in local units, anchor applied: (-ax*w, -ay*h, w, h).
  Box localBox() const;
  // Axis-aligned bounds in content units (groups: the union of their children).
  virtual Box contentBounds() const;
  // True when the content point lies on this object's own shape (not its children).
  virtual bool hitsContentPoint(double cx, double cy) const;

  double effectiveAlpha() const;    // alpha times the parents' alphas
  bool effectivelyVisible() const;  // visible, and every parent visible

 protected:
  explicit DisplayObject(Kind k);
  void markDirty() const;

  Kind kind_;
  uint64_t serial_;
  Group* parent_ = nullptr;
  double x_ = 0, y_ = 0, anchorX_ = 0.5, anchorY_ = 0.5, xScale_ = 1, yScale_ = 1, rotation_ = 0,
         alpha_ = 1;
  bool visible_ = true;
  bool takesInput_ = true;
  double width_ = 0, height_ = 0;
  Color fill_{1, 1, 1, 1};
  std::optional<std::pair<Color, Color>> gradient_;
  std::optional<Color> stroke_;
  double strokeWidth_ = 0;
  TouchListener touch_;
  TapListener tap_;

  friend class Group;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group();
  ~Group() override;
  // Appends on top; takes the object from its former parent.
  void insert(const ObjectPtr& child);
  void insert(size_t index, const ObjectPtr& child);
  void remove(DisplayObject* child);
  size_t numChildren() const { return children_.size(); }
  const ObjectPtr& child(size_t i) const { return children_.at(i); }
  const std::vector<ObjectPtr>& children() const { return children_; }
  long indexOf(const DisplayObject* child) const;
  Box contentBounds() const override;
  bool hitsContentPoint(double, double) const override { return false; }

 protected:
  explicit Group(Kind k);

 private:
  std::vector<ObjectPtr> children_;
  friend class DisplayObject;
};

using GroupPtr = std::shared_ptr<Group>;

class RectShape : public DisplayObject {
 public:
  RectShape(double w, double h);
};

class RoundedRect : public DisplayObject {
 public:
  RoundedRect(double w, double h, double radius);
  double cornerRadius() const { return radius_; }

 private:
  double radius_;
};

class Image : public DisplayObject {
 public:
  // At the image's natural size, or at a given size when w and h are given.
  explicit Image(std::string path);
  Image(std::string path, double w, double h);
  const std::string& path() const { return path_; }
  int naturalWidth() const { return naturalW_; }
  int naturalHeight() const { return naturalH_; }
  bool found() const { return found_; }

  // A hit mask: a greyscale image centred on the object's own box (offset by the mask
  // offset, in local units); the object takes touches only where the mask is light.
  // Outside the mask image nothing is let through.
  void setMask(const std::string& maskPath);
  void setMaskOffset(double mx, double my);
  const std::string& maskPath() const { return maskPath_; }
  double maskX() const { return maskX_; }
  double maskY() const { return maskY_; }
  bool hitsContentPoint(double cx, double cy) const override;

 private:
  std::string path_;
  int naturalW_ = 0, naturalH_ = 0;
  bool found_ = false;
  std::string maskPath_;
  double maskX_ = 0, maskY_ = 0;
};

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string font, double size);
  const std::string& text() const { return text_; }
  const std::string& font() const { return font_; }
  double fontSize() const { return size_; }
  void setText(std::string t);
  void setFont(std::string font, double size);
  // The measured size; setSize does nothing for texts.
  void setSize(double, double) override {}
  // Bumped whenever text, font, size or colour change: the renderer keys its cache on it.
  uint64_t revision() const { return revision_; }

 private:
  void measure();
  std::string text_, font_;
  double size_;
  uint64_t revision_ = 0;
  friend class DisplayObject;
};

// What the display tree needs of the runtime that shows it: the stage, where objects made
// without a parent go; a mark that what is drawn changed; and the end of an object's per-frame
// work when it is removed. The runtime installs itself; the newest one installed is current.
class DisplayHost {
 public:
  virtual Group& stage() = 0;
  virtual void changed() = 0;
  virtual void released(const DisplayObject* obj) = 0;

 protected:
  ~DisplayHost() = default;
};
void installDisplayHost(DisplayHost* host);
void uninstallDisplayHost(DisplayHost* host);

// Creation helpers. A null parent puts the object on the stage (topmost), where the scene
// manager adopts it into a scene; see SceneManager.
GroupPtr newGroup(Group* parent = nullptr);
std::shared_ptr<RectShape> newRect(Group* parent, double x, double y, double w, double h);
std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, double x, double y, double w, double h,
                                            double radius);
std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double x = 0, double y = 0);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, double w, double h);
std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                              const std::string& font, double size);

// The serial of the newest object made so far (0 before any): marks for the scene manager.
uint64_t lastSerial();

// The given parent, or the stage of the current host when there is none.
Group& parentOrStage(Group* parent);

// Removal that accepts no object: unregisters the object's frame listener, then removes it.
void remove(DisplayObject* obj);
inline void remove(const ObjectPtr& obj) { remove(obj.get()); }

}  // namespace kv
