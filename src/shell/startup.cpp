// The start-up script: runs once when the app starts.
#include "shell/startup.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/scenes.h"
#include "platform/native/native.h"
#include "platform/scene/scene.h"
#include "shell/config.h"

namespace kelvora {
namespace {

// The stage owns the group; a weak reference does not outlive the runtime's tree.
std::weak_ptr<kv::Group>& rootRef() {
  static std::weak_ptr<kv::Group> root;
  return root;
}

// A plain decimal number ("4.4", "10", "5."), or nothing.
std::optional<double> decimal(const std::string& s) {
  int digits = 0, points = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      return std::nullopt;
  }
  if (digits == 0 || points > 1) return std::nullopt;
  return std::stod(s);
}

long dateNumber(const kv::LocalDate& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%d%02d%02d", d.year, d.month, d.day);
  return std::stol(text);
}

}  // namespace

std::string& firstSceneRef() {
  static std::string name = "menuawal";
  return name;
}

const std::string& firstScene() { return firstSceneRef(); }

kv::GroupPtr appRoot() { return rootRef().lock(); }

std::string immersiveMode(const std::string& platformName, const std::string& version) {
  if (platformName != "Android") return "";
  // A version whose first three characters are not a plain decimal number ("Q", "", "4.x")
  // says nothing about the system bars, so they are left alone as on other platforms.
  auto v = decimal(version.substr(0, 3));
  if (!v) return "";
  return *v >= 4.4 ? "sticky" : "low_profile";
}

bool onKey(kv::Runtime& rt, const kv::KeyEvent& e) {
  if (e.keyName != "back" || e.phase != kv::KeyEvent::Phase::Up) return false;
  rt.alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"},
                   [&rt](const kv::AlertEvent& a) {
                     if (a.action == kv::AlertEvent::Action::Clicked && a.index == 1)
                       rt.system().quit();
                   });
  return true;
}

void onAdEvent(kv::Runtime& rt, const kv::AdEvent& e) {
  if (e.phase == "init") {
    rt.ads().show("banner");
    rt.ads().load("interstitial");
  } else if (e.phase == "playbackEnded") {
    if (e.type == "rewardedVideo") app().reward = 1;
  } else if (e.phase == "failed") {
    rt.print(e.type);
    rt.print(e.isError ? "true" : "false");
    rt.print(e.response);
  }
}

void startApp(kv::Runtime& rt, const std::string& first) {
  // Every value starts from its default on each start (tests start the app many times).
  AppValues& v = app();
  v = AppValues{};
  firstSceneRef() = first;

  // The order matters: every step runs before the app handles any event.
  rt.system().setStatusBar("default");

  // Today as yyyymmdd beside the fixed date.
  v.skrg = dateNumber(rt.system().localDate());
  rt.print(std::to_string(v.skrg));
  rt.print(std::to_string(v.set));

  // Immersive navigation by Android version.
  std::string mode = immersiveMode(rt.system().platformName(), rt.system().platformVersion());
  if (!mode.empty()) rt.system().setImmersive(mode);

  // The app root group, made before the first scene change so that it is never adopted.
  auto root = kv::newGroup();
  rootRef() = root;

  // Advertising: the banner and a preloaded interstitial once the network is ready.
  v.appo = [&rt] {
    rt.ads().init(settings::adAppKey(), [&rt](const kv::AdEvent& e) { onAdEvent(rt, e); });
  };
  v.appo();

  // Nothing depends on it.
  rt.print(v.skrg >= v.set ? "aktif" : "tidak");

  v.fabout = [] {};

  // The back key is handled only once the splash has been built.
  registerScenes(rt.scenes());
  rt.scenes().gotoScene("splash");
  root->insert(rt.scenes().root());
  rt.addKeyListener([&rt](const kv::KeyEvent& e) { return onKey(rt, e); });
}

}  // namespace kelvora
