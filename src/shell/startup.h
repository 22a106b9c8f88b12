// The start-up of the app.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/values.h"
#include "platform/ads/ads.h"
#include "platform/runtime/runtime.h"

namespace kelvora {

// The app root group of this run (held by the stage): it holds the scene manager's group.
kv::GroupPtr appRoot();

// The start-up script: prepares the platform, sets the app-wide values, initialises the
// advertising network, registers every scene, enters `splash` and installs the back-key handler.
// The splash leads to firstScene (the main menu unless the command line names another).
void startApp(kv::Runtime& rt, const std::string& firstScene = "menuawal");

// The scene the splash leads to in this run.
const std::string& firstScene();

// The handlers that startApp installs.
// Back key released: the exit alert, handled. Anything else: not handled.
bool onKey(kv::Runtime& rt, const kv::KeyEvent& e);
void onAdEvent(kv::Runtime& rt, const kv::AdEvent& e);

// Immersive mode for a platform: "sticky", "low_profile", or "" for none.
std::string immersiveMode(const std::string& platformName, const std::string& version);

}  // namespace kelvora
