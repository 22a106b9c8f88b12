// Touch and key routing.
#include "platform/runtime/input.h"

#include <cmath>

namespace kv {
namespace {

// A touch that ends no further than this from where it began (content units) is a tap.
constexpr double kTapSlop = 10;

// Candidates of a touch at a content point: topmost first, children before their group.
// Hidden objects, objects at alpha 0 and branches that take no input hide their whole
// subtree; scroll views clip.
bool collectHits(const ObjectPtr& o, double x, double y, std::vector<ObjectPtr>& out) {
  if (!o->visible() || o->alpha() <= 0 || !o->takesInput()) return false;
  bool isView = o->kind() == Kind::ScrollView;
  if (isView && !o->hitsContentPoint(x, y)) return false;
  if (o->kind() == Kind::Group || isView) {
    const auto& g = static_cast<const Group&>(*o);
    bool any = false;
    const auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;)
      if (collectHits(kids[i], x, y, out)) any = true;
    if (any || isView || o->hitsContentPoint(x, y)) {
      out.push_back(o);
      return true;
    }
    return false;
  }
  if (o->hitsContentPoint(x, y)) {
    out.push_back(o);
    return true;
  }
  return false;
}

}  // namespace

bool Input::adTakes(double x, double y) const {
  if (!ads_) return false;
  if (ads_->fullScreen()) return true;
  auto banner = ads_->banner();
  return banner && banner->contains(x, y);
}

int Input::alertButtonAt(double x, double y) const {
  std::vector<Box> buttons = alerts_->topButtons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].contains(x, y)) return static_cast<int>(i) + 1;
  return 0;
}

void Input::touch(TouchEvent::Phase phase, double x, double y, int id) {
  using Phase = TouchEvent::Phase;

  // A touch that begins on an id still in use: the release of the earlier one was lost (a
  // button let go outside the window). That touch ends as cancelled before this one starts.
  if (phase == Phase::Began && touches_.count(id)) touch(Phase::Cancelled, x, y, id);

  const bool ends = phase == Phase::Ended || phase == Phase::Cancelled;
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.id = id;

  Touch tr{x, y, Layer::None, lastSerial()};
  auto known = touches_.find(id);
  bool began = phase == Phase::Began || known == touches_.end();
  if (!began) tr = known->second;
  e.xStart = tr.xStart;
  e.yStart = tr.yStart;

  auto finish = [&] {
    if (ends) {
      touches_.erase(id);
      focus_.erase(id);
    }
  };

  // Taken from the layer it began on by an alert or a full-screen ad that came up since.
  if (!began && (tr.layer == Layer::Stage || tr.layer == Layer::Web) &&
      (alertOpen() || adFullScreen())) {
    TouchEvent c = e;
    c.phase = Phase::Cancelled;
    if (tr.layer == Layer::Web)
      web_->touch(c);
    else
      stageTouch(c);
    if (ends) {
      finish();
    } else {
      touches_[id].layer = Layer::None;
      focus_.erase(id);
    }
    return;
  }

  if (!began && tr.layer == Layer::Alert) {
    // A button is pressed by a touch that began on it and ends on it, on the same alert.
    if (phase == Phase::Ended && alertOpen() && alerts_->topId() == tr.alert && tr.button &&
        alertButtonAt(x, y) == tr.button)
      alerts_->press(tr.button);
    finish();
    return;
  }

  // An open alert is modal.
  if (alertOpen()) {
    if (began && !ends)
      touches_[id] = {x, y, Layer::Alert, tr.mark, alerts_->topId(), alertButtonAt(x, y)};
    finish();
    return;
  }

  if (began) {
    tr.layer = adTakes(x, y) ? Layer::Ad : Layer::Stage;  // the stage's may be a web view's
    if (!ends) touches_[id] = tr;
  }

  if (tr.layer == Layer::None) {
    finish();
    return;
  }
  if (tr.layer == Layer::Ad) {
    if (phase == Phase::Ended && adFullScreen() && ads_->closeButton().contains(x, y))
      ads_->close();
    finish();
    return;
  }
  if (tr.layer == Layer::Web || (began && web_ && web_->touch(e))) {
    if (!began) web_->touch(e);
    if (began && !ends) touches_[id].layer = Layer::Web;
    finish();
    return;
  }

  stageTouch(e);

  bool tapped = phase == Phase::Ended && std::fabs(x - e.xStart) <= kTapSlop &&
                std::fabs(y - e.yStart) <= kTapSlop;
  finish();
  if (tapped && !alertOpen() && !adFullScreen()) stageTap(x, y, tr.mark);
}

// The stage's part of a touch: the object holding its focus while it is on the stage, else
// the objects under it from the top until one handles it.
void Input::stageTouch(TouchEvent& e) {
  DisplayObject* f = focus(e.id);
  if (f && f->onStage()) {
    ObjectPtr keep = f->shared_from_this();
    e.target = f;
    f->dispatchTouch(e);
    return;
  }
  std::vector<ObjectPtr> hits;
  collectHits(stage_.shared_from_this(), e.x, e.y, hits);
  for (auto& o : hits) {
    if (!o->hasTouchListener() || !o->onStage()) continue;
    e.target = o.get();
    if (o->dispatchTouch(e)) break;
  }
}

void Input::stageTap(double x, double y, uint64_t mark) {
  TapEvent te;
  te.x = x;
  te.y = y;
  std::vector<ObjectPtr> hits;
  collectHits(stage_.shared_from_this(), x, y, hits);
  for (auto& o : hits) {
    // What the touch's own listeners made (the next scene, an overlay) was not tapped.
    if (o->serial() > mark) continue;
    if (!o->hasTapListener() || !o->onStage()) continue;
    te.target = o.get();
    if (o->dispatchTap(te)) break;
  }
}

void Input::tap(double x, double y) {
  touch(TouchEvent::Phase::Began, x, y, 0);
  touch(TouchEvent::Phase::Ended, x, y, 0);
}

void Input::setFocus(DisplayObject* obj, int touchId) {
  if (!obj) {
    focus_.erase(touchId);
    return;
  }
  focus_[touchId] = obj->weak_from_this();
}

DisplayObject* Input::focus(int touchId) const {
  auto it = focus_.find(touchId);
  if (it == focus_.end()) return nullptr;
  return it->second.lock().get();
}

DisplayObject* Input::touchTarget(double x, double y) const {
  if (alertOpen() || adTakes(x, y)) return nullptr;
  // Web views lie above the stage and take the touches on their frames first.
  if (web_ && web_->covers(x, y)) return nullptr;
  std::vector<ObjectPtr> hits;
  collectHits(stage_.shared_from_this(), x, y, hits);
  for (auto& o : hits)
    if (o->hasTouchListener() || o->hasTapListener()) return o.get();
  return nullptr;
}

void Input::key(const std::string& keyName, KeyEvent::Phase phase) {
  // The back key closes an open alert, as on a phone; the press itself goes nowhere.
  if (alertOpen()) {
    if (keyName == "back" && phase == KeyEvent::Phase::Up) alerts_->dismissTop();
    return;
  }
  KeyEvent e{keyName, phase};
  auto listeners = keyListeners_;  // a listener may add another
  for (auto& l : listeners)
    if (l && l(e)) return;
  if (keyName == "back" && phase == KeyEvent::Phase::Up && back_) back_();
}

void Input::addKeyListener(KeyListener l) { keyListeners_.push_back(std::move(l)); }

void Input::clear() {
  keyListeners_.clear();
  focus_.clear();
}

}  // namespace kv
