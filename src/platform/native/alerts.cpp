// Alerts: the stack of open dialogs, their layout, and their part of the input.
#include <SDL.h>

#include <algorithm>

#include "platform/native/native.h"
#include "platform/resources/resources.h"

namespace kv {

// What the input routing sees of the alerts.
struct Alerts::Layer : AlertLayer {
  // The owning Alerts holds this layer through layer_, so the reference stays valid for the
  // layer's whole life.
  Alerts& a;
  explicit Layer(Alerts& alerts) : a(alerts) {}
  bool anyOpen() const override { return a.any(); }
  // Reads the back of the stack, as topButtons does, so both may be called only while anyOpen is
  // true; on an empty vector back() is undefined.
  int topId() const override { return a.alerts_.back().id; }
  std::vector<Box> topButtons() const override {
    return layoutAlert(a.alerts_.back(), a.rt_.metrics()).buttons;
  }
  void press(int button) override { a.click(button); }
  void dismissTop() override { a.cancelTop(); }
};

// The layer only stores the reference to this object while it is being constructed, then is
// registered as the input's view of the alerts.
Alerts::Alerts(Runtime& rt) : rt_(rt), layer_(std::make_unique<Layer>(*this)) {
  rt_.input().setAlerts(layer_.get());
}

// The body runs before layer_ is destroyed, so the input lets go of the pointer while it is still
// valid.
Alerts::~Alerts() { rt_.input().setAlerts(nullptr); }

Alerts& Runtime::alerts() {
  return service<Alerts>(ServiceSlot::Alerts, [this] { return std::make_unique<Alerts>(*this); });
}

int Alerts::show(std::string title, std::string text, std::vector<std::string> buttons,
                 AlertListener listener) {
  Alert a;
  // Ids start at 1 and are not handed out again after an alert closes, so a late cancel of a
  // closed alert cannot hit a newer one.
  a.id = next_++;
  a.title = std::move(title);
  a.text = std::move(text);
  a.buttons = std::move(buttons);
  a.listener = std::move(listener);
  alerts_.push_back(std::move(a));
  rt_.markDirty();
  return alerts_.back().id;
}

bool Alerts::click(int buttonIndex) {
  if (alerts_.empty()) return false;
  const Alert& top = alerts_.back();
  // Indices are 1-based: with two buttons 1 and 2 pass, while 0 and 3 return false and leave the
  // alert open. An alert without buttons therefore closes only through a cancel.
  if (buttonIndex < 1 || buttonIndex > static_cast<int>(top.buttons.size())) return false;
  // Closed first: the listener may open a new alert or change the scene.
  AlertListener l = std::move(alerts_.back().listener);
  alerts_.pop_back();
  rt_.markDirty();
  if (l) l(AlertEvent{AlertEvent::Action::Clicked, buttonIndex});
  return true;
}

bool Alerts::cancelTop() {
  if (alerts_.empty()) return false;
  cancel(alerts_.back().id);
  return true;
}

// Works at any depth of the stack, not just the top; an id that is not open does nothing.
void Alerts::cancel(int id) {
  for (auto it = alerts_.begin(); it != alerts_.end(); ++it) {
    if (it->id != id) continue;
    AlertListener l = std::move(it->listener);
    // Erasing invalidates the iterator and the listener may change alerts_ again, so the listener
    // is moved out beforehand and the loop is left right after the call.
    alerts_.erase(it);
    rt_.markDirty();
    if (l) l(AlertEvent{AlertEvent::Action::Cancelled, 0});
    return;
  }
}

// --- layout

namespace {
constexpr double kButtonRowHeight = 44, kPad = 20;
}  // namespace

const std::string& AlertLayout::messageFont() {
  // The font file is probed once, on the first call, and the answer is kept for the rest of the
  // process.
  static const std::string f = [] {
    const char* regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    SDL_RWops* rw = SDL_RWFromFile(regular, "rb");
    if (!rw) return std::string(kSystemFontBold);
    SDL_RWclose(rw);
    return std::string(regular);
  }();
  return f;
}

AlertLayout layoutAlert(const Alert& alert, const Metrics& m) {
  AlertLayout L;
  double sw = m.actualContentWidth, sh = m.actualContentHeight;
  // At least 20 units stay free on each side: a 320-unit screen gives a 270 card, a 300-unit one
  // gives 260 with 228 for text.
  double cardW = std::min(270.0, sw - 40);
  double inner = cardW - 2 * 16;
  std::string title = toUtf8(alert.title), text = toUtf8(alert.text);
  if (!title.empty())
    L.titleLines = wrapText(title, kSystemFontBold, AlertLayout::kTitleSize, inner);
  if (!text.empty())
    L.messageLines = wrapText(text, AlertLayout::messageFont(), AlertLayout::kMessageSize, inner);
  L.titleLineHeight = measureText(kSystemFontBold, AlertLayout::kTitleSize, "Ag").height;
  L.messageLineHeight =
      measureText(AlertLayout::messageFont(), AlertLayout::kMessageSize, "Ag").height;
  double rowH = alert.buttons.empty() ? 0 : kButtonRowHeight;
  // Captures L by reference, so each call counts the lines that remain while the loop below
  // removes them.
  auto height = [&] {
    double gap = !L.titleLines.empty() && !L.messageLines.empty() ? 8 : 0;
    return kPad + L.titleLines.size() * L.titleLineHeight + gap +
           L.messageLines.size() * L.messageLineHeight + kPad + rowH;
  };
  // A message taller than the screen is cut, its last line ending in an ellipsis.
  bool cut = false;
  // One message line is kept whatever the height, so a long title can still make the card taller
  // than the limit.
  while (height() > sh - 40 && L.messageLines.size() > 1) {
    L.messageLines.pop_back();
    cut = true;
  }
  if (cut) L.messageLines.back() += "\xE2\x80\xA6";
  double h = height();
  L.card = {m.screenOriginX + (sw - cardW) / 2, m.screenOriginY + (sh - h) / 2, cardW, h};
  L.titleTop = L.card.y + kPad;
  // This gap must equal the one in height(), or the text would run out of step with the card.
  L.messageTop = L.titleTop + L.titleLines.size() * L.titleLineHeight +
                 (!L.titleLines.empty() && !L.messageLines.empty() ? 8 : 0);
  L.buttonRow = {L.card.x, L.card.bottom() - rowH, cardW, rowH};
  size_t n = alert.buttons.size();
  // Buttons share the width equally: two on a 270 card start at offsets 0 and 135. With none the
  // loop is skipped, and so is the division by n.
  for (size_t i = 0; i < n; ++i)
    L.buttons.push_back({L.card.x + cardW * i / n, L.buttonRow.y, cardW / n, rowH});
  return L;
}

}  // namespace kv
