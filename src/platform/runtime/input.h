// Touch and key routing: one place decides where every touch goes, across the alerts, the full-
// screen ads and the banner, the web views and the stage (topmost first), and where the back key
// goes.
//
// A touch stays with the layer it began on, as native views keep their touches. An alert or a
// full-screen ad that comes up during a touch on the stage or a web view cancels it there, as a
// phone cancels the touches of the views a dialog covers; the rest of it goes nowhere. While an
// alert is open it is modal: a touch that begins and ends on one of its buttons presses it.
// On the stage a touch goes to the object holding its focus, else to the objects under it from
// the top until one handles it; one that ends near where it began also makes a tap event.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace kv {

struct KeyEvent {
  std::string keyName;  // "back"
  enum class Phase { Down, Up } phase = Phase::Down;
};
using KeyListener = std::function<bool(const KeyEvent&)>;  // true = handled

// The layers above the stage as the routing sees them; each service installs its own.
class AlertLayer {
 public:
  virtual bool anyOpen() const = 0;
  // The topmost alert: an id of its own and its buttons' boxes (content units, left to right).
  virtual int topId() const = 0;
  virtual std::vector<Box> topButtons() const = 0;
  virtual void press(int button) = 0;  // 1-based, on the topmost alert
  virtual void dismissTop() = 0;       // the back key

 protected:
  ~AlertLayer() = default;
};

class AdLayer {
 public:
  virtual bool fullScreen() const = 0;            // an ad covers the screen
  virtual std::optional<Box> banner() const = 0;  // the banner strip, while shown
  virtual Box closeButton() const = 0;            // of the full-screen ad
  virtual void close() = 0;

 protected:
  ~AdLayer() = default;
};

class WebLayer {
 public:
  virtual bool covers(double x, double y) const = 0;  // on an open view's frame
  // A phase of a touch; true when a view took it (a new touch: the topmost view under it).
  virtual bool touch(const TouchEvent& e) = 0;

 protected:
  ~WebLayer() = default;
};

class Input {
 public:
  // back: what an unhandled release of the back key does (the app quits).
  Input(Group& stage, std::function<void()> back) : stage_(stage), back_(std::move(back)) {}

  void setAlerts(AlertLayer* layer) { alerts_ = layer; }
  void setAds(AdLayer* layer) { ads_ = layer; }
  void setWebViews(WebLayer* layer) { web_ = layer; }

  // In content units.
  void touch(TouchEvent::Phase phase, double x, double y, int id = 0);
  void tap(double x, double y);                    // began + ended at one point, with its tap event
  void setFocus(DisplayObject* obj, int touchId);  // null releases the focus of that touch
  DisplayObject* focus(int touchId) const;
  // The topmost object that a touch at the content point would reach, or null when an alert,
  // an ad or a web view takes it first.
  DisplayObject* touchTarget(double x, double y) const;

  void key(const std::string& keyName, KeyEvent::Phase phase);
  void addKeyListener(KeyListener l);

  void clear();  // listeners and focus (their closures may hold display objects)

 private:
  enum class Layer { Stage, Alert, Ad, Web, None };
  struct Touch {
    double xStart = 0, yStart = 0;
    Layer layer = Layer::Stage;
    uint64_t mark = 0;          // the newest object when the touch began
    int alert = 0, button = 0;  // on an alert: which, and the button it began on (0: none)
  };

  bool alertOpen() const { return alerts_ && alerts_->anyOpen(); }
  bool adFullScreen() const { return ads_ && ads_->fullScreen(); }
  bool adTakes(double x, double y) const;
  int alertButtonAt(double x, double y) const;
  void alertTouch(const TouchEvent& e, const Touch& t);
  void stageTouch(TouchEvent& e);
  void stageTap(double x, double y, uint64_t mark);

  Group& stage_;
  std::function<void()> back_;
  AlertLayer* alerts_ = nullptr;
  AdLayer* ads_ = nullptr;
  WebLayer* web_ = nullptr;
  std::map<int, Touch> touches_;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::vector<KeyListener> keyListeners_;
};

}  // namespace kv
