// The app-wide values that scenes share, and the start-up of the app.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/runtime/runtime.h"
#include "shell/convertcolor.h"

namespace kelvora {

struct AppValues {
  std::string judul;  // header line of the test scenes
  int reward = 0;     // 1 once a rewarded video has played to its end
  int paket = 0;      // subject package chosen in the subject-package menus
  long skrg = 0;      // today as yyyymmdd
  long set = 20221130;
  convertcolor color;            // the colour converter
  std::function<void()> appo;    // the advertising initialisation
  std::function<void()> fabout;  // the about buttons' action: does nothing
  std::vector<std::string> jwb;  // the answer sheet of the running test
};

// The values of this run; reset by startApp.
AppValues& app();

// The app root group of this run (held by the stage): it holds the scene manager's group.
kv::GroupPtr appRoot();

// The start-up script: prepares the platform, sets the app-wide values, initialises the
// advertising network, registers every scene, enters `splash` and installs the back-key handler.
void startApp(kv::Runtime& rt);

// The handlers that startApp installs.
// Back key released: the exit alert, handled. Anything else: not handled.
bool onKey(kv::Runtime& rt, const kv::KeyEvent& e);
void onAdEvent(kv::Runtime& rt, const kv::AdEvent& e);

// Immersive mode for a platform: "sticky", "low_profile", or "" for none.
std::string immersiveMode(const std::string& platformName, const std::string& version);

}  // namespace kelvora
