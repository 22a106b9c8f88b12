// The renderer of the display tree, offscreen.
//
// One renderer serves the window and the offscreen screenshots, so that what a test sees is
// what a user sees: the stage, then the web views, the banner, the test ads and the alerts on
// top, over the whole screen at the device's pixel size, letterbox margins included.
#pragma once

#include <string>

namespace kv {

class Runtime;

// Draws the whole screen offscreen and writes it as a PNG. False when it could not.
bool writeScreenshot(Runtime& rt, const std::string& pngPath);

}  // namespace kv
