// Delayed calls with handles, and frame listeners.
//
// A delayed call fires on the first frame at or after its due time and never on the frame that
// armed it; ties fire in arming order. A repeating call is due again one period after its due
// time, so repeats do not drift.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/runtime/clock.h"

namespace kv {

using TimerHandle = std::shared_ptr<struct TimerEntry>;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}

  // iterations: 1 = once, n = n times, 0 = for ever.
  TimerHandle delay(double ms, std::function<void()> fn, int iterations = 1);
  // Cancels a delayed call; an empty handle, or one already done, is fine.
  void cancel(const TimerHandle& h);
  bool pending(const TimerHandle& h) const;
  // Runs the calls due by the running frame's start, in (due, arming) order.
  void runDue();

  // Per-frame listeners, keyed by their owner so that removing the owner unregisters them.
  void addFrameListener(const void* owner, std::function<void()> fn);
  void removeFrameListener(const void* owner);
  void runFrameListeners();

  // The platform's own work at the start of every frame, before the due calls (the web views
  // take in what their loads brought). One per owner.
  void setFrameStart(const void* owner, std::function<void()> fn);
  void runFrameStart();

  // Drops every call and listener: their closures may hold display objects.
  void clear();

 private:
  struct Listener {
    const void* owner;
    std::function<void()> fn;
  };
  void schedule(const TimerHandle& h);
  void unschedule(const TimerHandle& h);
  void sweep();

  const Clock& clock_;
  std::map<std::pair<int64_t, uint64_t>, TimerHandle> timers_;  // by (due, arming order)
  uint64_t seq_ = 0;
  std::vector<Listener> listeners_;
  bool listenersDirty_ = false;
  std::vector<Listener> frameStart_;
};

}  // namespace kv
