// Stand-in web views until the real one lands: they record what they were asked to load.
#include <algorithm>

#include "platform/native/native.h"

namespace kv {
namespace {

class PlainWebView : public WebView {
 public:
  explicit PlainWebView(Box f) : frame_(f) {}
  void request(const std::string& url) override { url_ = url; }
  void setListener(WebListener l) override { listener_ = std::move(l); }
  Box frame() const override { return frame_; }
  // Only sets a flag, so pointers held by callers stay usable; open() then leaves the view out,
  // and touches on its frame are no longer claimed.
  void removeSelf() override { removed_ = true; }
  bool removed() const override { return removed_; }
  std::string currentURL() const override { return url_; }

 private:
  Box frame_;
  std::string url_;
  WebListener listener_;
  bool removed_ = false;
};

class PlainWebViews : public WebViews {
 public:
  std::shared_ptr<WebView> create(double l, double t, double w, double h) override {
    auto v = std::make_shared<PlainWebView>(Box{l, t, w, h});
    // The list and the caller share ownership, so a view stays listed even if the caller drops its
    // pointer.
    views_.push_back(v);
    return v;
  }
  // Builds a fresh list in creation order on each call, so callers may remove views while walking
  // it.
  std::vector<std::shared_ptr<WebView>> open() const override {
    std::vector<std::shared_ptr<WebView>> out;
    for (auto& v : views_)
      if (!v->removed()) out.push_back(v);
    return out;
  }
  void render(SDL_Renderer*, const Metrics&) override {}
  // Claims a touch of whatever phase inside an open view's frame and does nothing else with it.
  bool touch(const TouchEvent& e) override {
    for (auto& v : open())
      if (v->frame().contains(e.x, e.y)) return true;
    return false;
  }
  void poll() override {}
  // Nothing is drawn by render, so these views have no redraw to ask for.
  bool dirty() const override { return false; }

 private:
  std::vector<std::shared_ptr<PlainWebView>> views_;
};

}  // namespace

std::unique_ptr<WebViews> makeWebViews(Runtime&) { return std::make_unique<PlainWebViews>(); }

}  // namespace kv
