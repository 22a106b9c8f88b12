// The renderer of the display tree, and the app window.
//
// One renderer serves the window and the offscreen screenshots, so that what a test sees is
// what a user sees: the stage, then the web views, the banner, the test ads and the alerts on
// top, over the whole screen at the device's pixel size, letterbox margins included.
#pragma once

#include <iosfwd>
#include <string>

namespace kv {

class Runtime;

// Draws the whole screen offscreen and writes it as a PNG. False when it could not.
bool writeScreenshot(Runtime& rt, const std::string& pngPath);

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
