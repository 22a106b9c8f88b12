// The local test-ad backend and the optional second ad SDK.
#include "platform/ads/ads.h"

#include <algorithm>

namespace kv {
namespace {

constexpr double kInitDelayMs = 500;
constexpr double kVideoMs = 5000;
constexpr double kBannerW = 320, kBannerH = 50, kCloseSize = 40;

// "rewardedVideo" is counted as "rewarded" (show_rewarded, load_rewarded).
std::string countName(const char* verb, const std::string& type) {
  return std::string(verb) + "_" + (type == "rewardedVideo" ? std::string("rewarded") : type);
}

bool fullScreen(const std::string& type) {
  return type == "interstitial" || type == "rewardedVideo";
}

}  // namespace

// What the input routing sees of the ads: the full-screen ad takes every touch, the banner the
// ones inside it, and a tap on the close button closes the ad.
struct Ads::Layer : AdLayer {
  Ads& a;
  explicit Layer(Ads& ads) : a(ads) {}
  bool fullScreen() const override { return a.onScreen_.has_value(); }
  std::optional<Box> banner() const override {
    if (!a.banner_) return std::nullopt;
    Rect r = a.bannerBox();
    return Box{r.x, r.y, r.w, r.h};
  }
  Box closeButton() const override {
    Rect r = a.closeButtonBox();
    return Box{r.x, r.y, r.w, r.h};
  }
  void close() override { a.close(); }
};

Ads::Ads(Runtime& rt) : rt_(rt), layer_(std::make_unique<Layer>(*this)) {
  rt_.input().setAds(layer_.get());
}

Ads::~Ads() { rt_.input().setAds(nullptr); }

Ads& Runtime::ads() {
  return service<Ads>(ServiceSlot::Ads, [this] { return std::make_unique<Ads>(*this); });
}

SecondAds& Runtime::secondAds() {
  return service<SecondAds>(ServiceSlot::SecondAds,
                            [this] { return std::make_unique<SecondAds>(options().secondAdSdk); });
}

void Ads::emit(AdEvent e) {
  AdListener l = listener_;  // the listener may make new requests
  if (l) l(e);
}

void Ads::init(const std::string& appKey, AdListener listener) {
  (void)appKey;  // the test backend serves every key; it is neither kept nor printed
  listener_ = std::move(listener);
  if (initCalled_) return;
  initCalled_ = true;
  rt_.delay(kInitDelayMs, [this] {
    ready_ = true;
    emit(AdEvent{"init", "", false, ""});
  });
}

int Ads::count(const std::string& name) const {
  auto it = counts_.find(name);
  return it == counts_.end() ? 0 : it->second;
}

void Ads::load(const std::string& type) {
  counts_[countName("load", type)]++;
  if (!ready_) return;
  if (failsNow(type)) return;
  emit(AdEvent{"loaded", type, false, ""});
}

void Ads::show(const std::string& type) {
  counts_[countName("show", type)]++;
  if (!ready_) return;
  if (type == "banner") {
    if (banner_) return;
    if (failsNow(type)) return;
    banner_ = true;
    rt_.markDirty();
    emit(AdEvent{"displayed", type, false, ""});
    return;
  }
  if (!fullScreen(type) || onScreen_) return;  // one full-screen ad at a time
  if (failsNow(type)) return;
  onScreen_ = type;
  onScreenSince_ = rt_.nowMs();
  videoEnded_ = false;
  rt_.markDirty();
  if (type == "rewardedVideo") {
    videoTimer_ = rt_.delay(kVideoMs, [this] {
      videoTimer_.reset();
      complete();
    });
  }
  emit(AdEvent{"displayed", type, false, ""});
}

void Ads::hide(const std::string& type) {
  counts_[countName("hide", type)]++;
  if (type == "banner" && banner_) {
    banner_ = false;
    rt_.markDirty();
  }
}

void Ads::close() {
  if (!onScreen_) return;
  std::string type = *onScreen_;
  rt_.cancel(videoTimer_);
  videoTimer_.reset();
  onScreen_.reset();
  videoEnded_ = false;
  rt_.markDirty();
  emit(AdEvent{"closed", type, false, ""});
}

void Ads::complete() {
  if (onScreen_ != "rewardedVideo" || videoEnded_) return;
  rt_.cancel(videoTimer_);
  videoTimer_.reset();
  videoEnded_ = true;
  // The video's clock (what the ad layer counts down from) ends with it.
  onScreenSince_ = std::min(onScreenSince_, rt_.nowMs() - kVideoMs);
  rt_.markDirty();
  emit(AdEvent{"playbackEnded", "rewardedVideo", false, ""});
}

void Ads::failNextRequest() { failNext_ = true; }

bool Ads::failsNow(const std::string& type) {
  if (!failNext_) return false;
  failNext_ = false;
  emit(AdEvent{"failed", type, true, "Test ad: no fill for " + type});
  return true;
}

Ads::Rect Ads::bannerBox() const {
  const Metrics& m = rt_.metrics();
  return Rect{0, m.screenOriginY + m.actualContentHeight - kBannerH, kBannerW, kBannerH};
}

Ads::Rect Ads::closeButtonBox() const {
  const Metrics& m = rt_.metrics();
  return Rect{m.screenOriginX + m.actualContentWidth - kCloseSize, m.screenOriginY, kCloseSize,
              kCloseSize};
}

void SecondAds::load(const std::string& type) {
  if (present_) counts_[countName("load", type)]++;
}

void SecondAds::show(const std::string& type) {
  if (present_) counts_[countName("show", type)]++;
}

}  // namespace kv
