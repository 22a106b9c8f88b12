// The app window: SDL events in, frames on wall time at 30 fps, a redraw only on change.
#pragma once

#include <iosfwd>
#include <string>

namespace kv {

class Runtime;

// False when there is no display to open a window on (checked before the app starts, so that
// the one line that says so is all a user sees); reportNoWindow prints that line.
bool windowPossible();
void reportNoWindow();

// Opens the window and runs the frame loop on wall time until the app quits or the window is
// closed. Returns the process exit status; without a display it prints one line and returns 1.
// With a script, its commands run against the window (waits on wall time), then the window
// closes.
int runWindow(Runtime& rt, const std::string& title, std::istream* script = nullptr);

}  // namespace kv
