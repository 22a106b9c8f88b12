// Transitions and easing.
#include "platform/runtime/transitions.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Moves numeric display properties towards their targets over time. to() queues a shared entry and
// step() writes its eased values each frame, using the frame's tick rather than the wall clock.
// Cancelling only flags an entry; step() sweeps flagged and finished ones after its loop, so
// indices hold while completions run.
struct TransitionEntry {
  std::weak_ptr<DisplayObject> obj;
  std::vector<std::pair<Prop, double>> targets;
  std::vector<double> starts;
  int64_t startTick = 0, duration = 0;
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
  bool started = false, cancelled = false, done = false;

  // Takes the values it moves from, once.
  void start(const DisplayObject& o) {
    started = true;
    starts.clear();
    for (auto& [p, v] : targets) starts.push_back(o.get(p));
  }
};

double ease(Easing e, double t) {
  // The negated test also sends NaN to 0.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump.
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InExpo:
      return std::pow(2.0, 10 * (t - 1));
    case Easing::OutExpo:
      return 1 - std::pow(2.0, -10 * t);
    case Easing::InOutExpo:
      return t < 0.5 ? 0.5 * std::pow(2.0, 20 * t - 10) : 1 - 0.5 * std::pow(2.0, -20 * t + 10);
  }
  return t;
}

TransitionHandle Transitions::to(const ObjectPtr& obj, std::vector<std::pair<Prop, double>> targets,
                                 TransitionOptions opts) {
  auto h = std::make_shared<TransitionEntry>();
  h->obj = obj;
  h->targets = std::move(targets);
  h->startTick = clock_.now + msToTicks(opts.delay);
  h->duration = msToTicks(opts.time);
  h->easing = opts.easing;
  h->onComplete = std::move(opts.onComplete);
  // Without an object the handle comes back already done and unlisted, so step() never calls its
  // completion.
  if (!obj) {
    h->done = true;
    return h;
  }
  // Without a delay the start is now.
  if (h->startTick <= clock_.now) h->start(*obj);
  list_.push_back(h);
  return h;
}

void Transitions::cancel(const TransitionHandle& h) {
  if (!h || h->done) return;
  h->cancelled = true;
  // Frees what the closure captured even if the caller keeps the handle.
  h->onComplete = nullptr;
}

size_t Transitions::running() const {
  size_t n = 0;
  for (auto& h : list_)
    if (!h->done && !h->cancelled) ++n;
  return n;
}

void Transitions::step() {
  const int64_t t = clock_.frame * kTicksPerFrame;
  // Entries added by a completion wait for the next step; the second bound covers a completion
  // that calls clear().
  const size_t count = list_.size();
  for (size_t i = 0; i < count && i < list_.size(); ++i) {
    TransitionHandle tr = list_[i];
    if (tr->done || tr->cancelled) continue;
    auto obj = tr->obj.lock();
    if (!obj) {
      tr->done = true;
      continue;
    }
    if (t < tr->startTick) continue;
    if (!tr->started) tr->start(*obj);
    // With startTick 100, duration 400 and t 200, p is 0.25; OutQuad makes k 0.4375, so 10 to 50
    // gives 27.5. Zero duration finishes at once.
    double p = tr->duration > 0 ? static_cast<double>(t - tr->startTick) / tr->duration : 1;
    if (p > 1) p = 1;
    double k = ease(tr->easing, p);
    for (size_t j = 0; j < tr->targets.size(); ++j) {
      double s = tr->starts[j], target = tr->targets[j].second;
      obj->set(tr->targets[j].first, p >= 1 ? target : s + (target - s) * k);
    }
    if (p >= 1) {
      // Marked done before the call, so cancelling its own handle inside the completion does
      // nothing.
      tr->done = true;
      auto done = std::move(tr->onComplete);
      tr->onComplete = nullptr;
      if (done) done();
    }
  }
  list_.erase(std::remove_if(list_.begin(), list_.end(),
                             [](const TransitionHandle& h) { return h->done || h->cancelled; }),
              list_.end());
}

void Transitions::clear() {
  std::vector<TransitionHandle> list;
  list.swap(list_);  // a completion that dies here may cancel others: the list is empty by then
}

}  // namespace kv
