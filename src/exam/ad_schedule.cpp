/*
 * Starts the delayed calls and keeps handles just for scene-owned ones, so cancel cannot reach
 * app-owned calls.
 */
#include "exam/ad_schedule.h"

namespace kelvora {

void AdSchedule::arm(double delayMs, std::function<void()> action, Owner owner) {
  kv::TimerHandle h = rt_.delay(delayMs, std::move(action));
  if (owner == Owner::Scene) timers_.push_back(std::move(h));
}

void AdSchedule::cancel() {
  for (auto& h : timers_)
    if (h) rt_.cancel(h);
  timers_.clear();
}

}  // namespace kelvora
