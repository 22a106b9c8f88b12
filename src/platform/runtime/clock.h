// The frame clock's units and state, shared by the runtime's parts.
//
// Time is kept in ticks of 1/30 ms so that frame times are exact: frame n starts at n * 1000
// ticks, and 1000/30 ms is one frame.
#pragma once

#include <cstdint>

namespace kv {

inline constexpr int64_t kTicksPerMs = 30;
inline constexpr int64_t kTicksPerFrame = 1000;

// Milliseconds as ticks; none for a negative time or NaN, and at most about 300 years (a longer
// delay would overflow the tick count and come due at once).
int64_t msToTicks(double ms);

// Where the clock stands. The runtime moves it; the scheduler and the transitions read it.
struct Clock {
  int64_t now = 0;       // ticks
  int64_t frame = 0;     // the frame that runs, or the next one between frames
  bool inFrame = false;  // a frame is running

  // The first frame that may run what is armed now: never the frame that arms it.
  int64_t firstFrameFromNow() const { return inFrame ? frame + 1 : frame; }
};

}  // namespace kv
