#include "exam/countdown.h"

#include "app/form.h"
#include "platform/native/native.h"

namespace kelvora {

Countdown::Countdown(kv::Group* parent, const TextPlace& p, int minutes) : menit_(minutes) {
  label_ = drawText(parent, clockText(menit_, detik_), p);
}

Countdown::~Countdown() { stop(); }

void Countdown::start(std::function<void()> onZero) {
  onZero_ = std::move(onZero);
  // The first tick comes a second after the start; the timer dies with this clock.
  timer_ = rt_.delay(
      1000, [this] { tick(); }, 0);
}

void Countdown::stop() {
  if (timer_) rt_.cancel(timer_);
  timer_.reset();
}

void Countdown::tick() {
  if (menit_ < 1 && detik_ < 1) {
    if (onZero_) onZero_();
    return;
  }
  if (--detik_ < 0) {
    detik_ = 59;
    --menit_;
  }
  const std::string t = clockText(menit_, detik_);
  label_->setText(t);
  rt_.print(t);
}

}  // namespace kelvora
