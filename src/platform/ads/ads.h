// The advertising network interface and its local test-ad backend.
//
// The backend stands in for the network: it reports "init" 500 ms after init(); the banner is
// a labelled strip of 320 by 50 at the bottom of the screen that takes the touches inside it;
// an interstitial covers the screen until it is closed; a rewarded video plays for 5 s, then
// reports "playbackEnded" and waits to be closed (closing it earlier reports no such event).
// A show request while an ad is on screen is counted and shows nothing more.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/runtime.h"

namespace kv {

struct AdEvent {
  std::string phase;  // "init", "loaded", "displayed", "playbackEnded", "closed", "failed"
  std::string type;   // "banner", "interstitial", "rewardedVideo"
  bool isError = false;
  std::string response;  // the network's words
};
using AdListener = std::function<void(const AdEvent&)>;

class Ads : public Service {
 public:
  explicit Ads(Runtime& rt);
  ~Ads() override;
  // The key is passed on to the network and never printed.
  void init(const std::string& appKey, AdListener listener);
  bool initialised() const { return ready_; }
  void show(const std::string& type);  // "banner", "interstitial", "rewardedVideo"
  void load(const std::string& type);
  void hide(const std::string& type);

  // What the backend shows: the banner, and the full-screen ad (or none).
  bool bannerShown() const { return banner_; }
  const std::optional<std::string>& onScreen() const { return onScreen_; }
  double onScreenSinceMs() const { return onScreenSince_; }
  // Requests made, by name: show_banner, load_interstitial, show_interstitial, ...
  const std::map<std::string, int>& counts() const { return counts_; }
  int count(const std::string& name) const;

  // Test-ad controls (the driver's `ad` command, and a tap on the close button).
  void close();            // closes the ad on screen; nothing when none is
  void complete();         // plays the rewarded video on screen to its end
  void failNextRequest();  // the next request reports a failure instead
  // Content box of the banner strip and of the full-screen ad's close button.
  struct Rect {
    double x, y, w, h;
  };
  Rect bannerBox() const;
  Rect closeButtonBox() const;

 private:
  struct Layer;
  void emit(AdEvent e);
  // A failure asked for with failNextRequest: reported for this request, then forgotten.
  bool failsNow(const std::string& type);
  Runtime& rt_;
  AdListener listener_;
  bool ready_ = false, banner_ = false, failNext_ = false, initCalled_ = false;
  std::optional<std::string> onScreen_;
  double onScreenSince_ = 0;
  bool videoEnded_ = false;
  std::map<std::string, int> counts_;
  TimerHandle videoTimer_;
  std::unique_ptr<Layer> layer_;
};

// The second ad SDK that four tests call and nothing initialises: absent by default (every
// request does nothing); a recording one counts the requests (--second-ad-sdk).
class SecondAds : public Service {
 public:
  explicit SecondAds(bool present) : present_(present) {}
  bool present() const { return present_; }
  void load(const std::string& type);
  void show(const std::string& type);
  const std::map<std::string, int>& counts() const { return counts_; }

 private:
  bool present_;
  std::map<std::string, int> counts_;
};

}  // namespace kv
