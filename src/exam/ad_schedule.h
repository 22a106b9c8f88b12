// The ad schedule: one-shot calls of the ad action at fixed delays after entry. The scene owns
// those it cancels when it is left; the app owns those that must still fire after it.
#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/runtime.h"

namespace kelvora {

class AdSchedule {
 public:
  enum class Owner {
    Scene,  // cancelled when the scene is left (`clean`)
    App,    // never cancelled: fires in whatever scene is shown then
  };

  AdSchedule() = default;
  AdSchedule(const AdSchedule&) = delete;
  AdSchedule& operator=(const AdSchedule&) = delete;
  ~AdSchedule() { cancel(); }

  // An App-owned call outlives the scene, so its action must not reach into the scene.
  void arm(double delayMs, std::function<void()> action, Owner owner);
  // Cancels the scene's own calls that have not fired.
  void cancel();

 private:
  kv::Runtime& rt_ = kv::rt();
  std::vector<kv::TimerHandle> timers_;  // the scene's own handles
};

}  // namespace kelvora
