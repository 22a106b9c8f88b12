// Delayed calls and frame listeners.
#include "platform/runtime/scheduler.h"

#include <algorithm>

namespace kv {

struct TimerEntry {
  int64_t due = 0;       // ticks
  int64_t period = 0;    // ticks between repeats
  int remaining = 1;     // calls left; 0 = for ever
  int64_t minFrame = 0;  // never on the frame that armed it
  uint64_t seq = 0;
  std::function<void()> fn;
  bool queued = false, cancelled = false, done = false;
};

void Scheduler::schedule(const TimerHandle& h) {
  h->queued = true;
  timers_.emplace(std::make_pair(h->due, h->seq), h);
}

void Scheduler::unschedule(const TimerHandle& h) {
  if (!h->queued) return;
  timers_.erase(std::make_pair(h->due, h->seq));
  h->queued = false;
}

TimerHandle Scheduler::delay(double ms, std::function<void()> fn, int iterations) {
  auto h = std::make_shared<TimerEntry>();
  h->period = msToTicks(ms);
  h->due = clock_.now + h->period;
  h->remaining = std::max(iterations, 0);
  h->minFrame = clock_.firstFrameFromNow();
  h->seq = ++seq_;
  h->fn = std::move(fn);
  schedule(h);
  return h;
}

void Scheduler::cancel(const TimerHandle& h) {
  if (!h || h->done || h->cancelled) return;
  h->cancelled = true;
  unschedule(h);
  h->fn = nullptr;
}

bool Scheduler::pending(const TimerHandle& h) const { return h && !h->done && !h->cancelled; }

void Scheduler::runDue() {
  const int64_t n = clock_.frame;
  const int64_t t = n * kTicksPerFrame;
  // One armed during this frame waits for the next.
  for (;;) {
    TimerHandle h;
    for (auto& [key, e] : timers_) {
      if (key.first > t) break;
      if (e->minFrame <= n) {
        h = e;
        break;
      }
    }
    if (!h) break;
    unschedule(h);
    std::function<void()> fn = h->fn;  // the call may cancel or drop its own handle
    if (fn) fn();
    if (h->cancelled) continue;
    if (h->remaining == 1) {
      h->done = true;
      h->fn = nullptr;
      continue;
    }
    if (h->remaining > 1) --h->remaining;
    h->due += std::max<int64_t>(h->period, 1);
    h->minFrame = n + 1;
    h->seq = ++seq_;
    schedule(h);
  }
}

void Scheduler::addFrameListener(const void* owner, std::function<void()> fn) {
  listeners_.push_back({owner, std::move(fn)});
}

void Scheduler::removeFrameListener(const void* owner) {
  for (auto& l : listeners_) {
    if (l.owner == owner && l.fn) {
      l.fn = nullptr;
      listenersDirty_ = true;
    }
  }
  if (!clock_.inFrame && listenersDirty_) sweep();
}

void Scheduler::runFrameListeners() {
  // Ones removed meanwhile are skipped and swept afterwards; ones added start next frame.
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
    auto fn = listeners_[i].fn;
    if (fn) fn();
  }
  if (listenersDirty_) sweep();
}

void Scheduler::sweep() {
  auto& v = listeners_;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Listener& l) { return !l.fn; }), v.end());
  listenersDirty_ = false;
}

void Scheduler::setFrameStart(const void* owner, std::function<void()> fn) {
  auto& v = frameStart_;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Listener& l) { return l.owner == owner; }),
          v.end());
  if (fn) v.push_back({owner, std::move(fn)});
}

void Scheduler::runFrameStart() {
  auto work = frameStart_;  // the work may end its owner
  for (auto& w : work) w.fn();
}

void Scheduler::clear() {
  std::map<std::pair<int64_t, uint64_t>, TimerHandle> timers;
  timers.swap(timers_);  // a closure that dies here may cancel calls: the map is empty by then
  timers.clear();
  listeners_.clear();
  listenersDirty_ = false;
  frameStart_.clear();
}

}  // namespace kv
