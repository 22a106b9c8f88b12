// The countdown clock: a label that ticks down once a second and calls the finish one tick
// after it has shown 0:00.
#pragma once

#include <functional>
#include <memory>

#include "exam/layout.h"
#include "platform/runtime/runtime.h"

namespace kelvora {

class Countdown {
 public:
  Countdown(kv::Group* parent, const TextPlace& place, int minutes);
  ~Countdown();
  // Starts the repeating tick; onZero runs on each tick once the clock shows 0:00.
  void start(std::function<void()> onZero);
  void stop();
  void tick();  // `waktu`

  int minutes() const { return menit_; }
  int seconds() const { return detik_; }

 private:
  kv::Runtime& rt_ = kv::rt();
  int menit_, detik_ = 0;
  std::shared_ptr<kv::Text> label_;
  std::function<void()> onZero_;
  kv::TimerHandle timer_;
};

}  // namespace kelvora
