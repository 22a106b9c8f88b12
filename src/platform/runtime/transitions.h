// Transitions of numeric display properties, with easing.
//
// Several may act on one property: each frame they are applied in the order they were made, so
// the last made wins while both run. A transition takes its start values when it starts (after
// its delay), and lands exactly on its targets.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/clock.h"

namespace kv {

using TransitionHandle = std::shared_ptr<struct TransitionEntry>;

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InExpo, OutExpo, InOutExpo };
double ease(Easing e, double t);  // t in 0..1 -> 0..1, ease(e,0)=0 and ease(e,1)=1

struct TransitionOptions {
  double time = 500;  // ms
  double delay = 0;   // ms before it starts; the start value is read when it starts
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
};

class Transitions {
 public:
  explicit Transitions(const Clock& clock) : clock_(clock) {}

  TransitionHandle to(const ObjectPtr& obj, std::vector<std::pair<Prop, double>> targets,
                      TransitionOptions opts);
  void cancel(const TransitionHandle& h);
  size_t running() const;
  // Moves every transition to the running frame's time; ones made meanwhile start next frame.
  void step();
  void clear();  // their completions may hold display objects

 private:
  const Clock& clock_;
  std::vector<TransitionHandle> list_;  // creation order
};

}  // namespace kv
