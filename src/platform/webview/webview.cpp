// The embedded web view: native views above the stage that load pages on worker threads,
// lay them out with litehtml, scroll with a drag and follow tapped links.
#include "platform/webview/webview.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>

#include "platform/webview/webview_internal.h"

namespace kv {
namespace {

using web::Fetched;
using web::Job;
using web::Page;

// A touch that moves less than this (content units) is a tap.
constexpr double kTapSlop = 8;
// @import chains deeper than this are not followed.
constexpr int kMaxStyleRounds = 3;
// How long a new page waits for its style sheets before it shows without them.
constexpr auto kStyleWait = std::chrono::seconds(3);

// What the views share; it outlives the views' owner when the app keeps a view longer.
struct Host {
  Runtime* rt = nullptr;
  web::Loader loader;
  bool dirty = true;
  // On the virtual clock (headless driver, tests) local files are read within the frame, so
  // that a replayed session shows the same page at the same frame. Web addresses stay
  // asynchronous on wall time.
  bool virtualClock = false;
  void changed() {
    dirty = true;
    if (rt) rt->markDirty();
  }
  double scale() const { return rt ? rt->metrics().scale : 1; }
};

std::string escapeHtml(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

class NativeWebView : public WebView {
 public:
  NativeWebView(std::shared_ptr<Host> host, Box frame) : host_(std::move(host)), frame_(frame) {}
  ~NativeWebView() override { stop(); }

  void request(const std::string& url) override {
    if (removed_) return;
    load(web::normalizeAddress(url), "other", true);
  }
  void setListener(WebListener l) override { listener_ = std::move(l); }
  Box frame() const override { return frame_; }
  void removeSelf() override {
    if (removed_) return;
    removed_ = true;
    touching_ = false;
    stop();
    page_.reset();
    incoming_.reset();
    events_.clear();
    listener_ = {};
    freeCanvas();
    host_->changed();
  }
  bool removed() const override { return removed_; }
  std::string currentURL() const override { return url_; }

  // --- driven by NativeWebViews

  void poll() {
    if (removed_) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto localPending = [&] {
      for (auto* j : {&pageJob_, &styleJob_, &imageJob_})
        if (*j && (*j)->local) return true;  // not taken up yet, finished or not
      return false;
    };
    // A page brings its style sheets, then its images: a few rounds. A round's polling can
    // start the next local load, so the rounds go on while one is pending, whether or not
    // this round had to wait (a load may finish before the frame that asks for it).
    for (int round = 0; round < 4; ++round) {
      if (host_->virtualClock)
        for (auto* j : {&pageJob_, &styleJob_, &imageJob_}) {
          if (!*j || !(*j)->local || (*j)->finished) continue;
          auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
              deadline - std::chrono::steady_clock::now());
          if (left.count() > 0) (*j)->wait(left);
        }
      pollPage();
      pollResources();
      if (!host_->virtualClock || !localPending()) break;
    }
    deliverEvents();
  }

  void draw(SDL_Renderer* r, const Metrics& m) {
    if (removed_) return;
    double x0, y0, x1, y1;
    m.contentToPixel(frame_.x, frame_.y, x0, y0);
    m.contentToPixel(frame_.right(), frame_.bottom(), x1, y1);
    SDL_Rect dst{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    dst.w = static_cast<int>(std::lround(x1)) - dst.x;
    dst.h = static_cast<int>(std::lround(y1)) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return;
    if (page_ && m.scale != page_scale_) {
      page_scale_ = m.scale;
      page_->relayout(layoutWidth(), m.scale);
      clampScroll();
      stale_ = true;
    }
    if (!canvas_ || canvas_->w != dst.w || canvas_->h != dst.h) {
      freeCanvas();
      canvas_ = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
      stale_ = true;
    }
    if (!canvas_) return;
    if (stale_) {
      if (page_) {
        page_->draw(canvas_, static_cast<int>(std::lround(scrollX_)),
                    static_cast<int>(std::lround(scrollY_)), layoutWidth(), layoutHeight());
      } else {
        SDL_FillRect(canvas_, nullptr, SDL_MapRGBA(canvas_->format, 255, 255, 255, 255));
      }
      stale_ = false;
    }
    // Textures belong to one renderer, and the screenshots use renderers of their own: a
    // texture lives for one draw only.
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, canvas_);
    if (!tex) return;
    SDL_Rect oldClip;
    SDL_bool clipped = SDL_RenderIsClipEnabled(r);
    SDL_RenderGetClipRect(r, &oldClip);
    SDL_Rect clip = dst;
    if (clipped) SDL_IntersectRect(&dst, &oldClip, &clip);
    SDL_RenderSetClipRect(r, &clip);
    SDL_RenderCopy(r, tex, nullptr, &dst);
    SDL_RenderSetClipRect(r, clipped ? &oldClip : nullptr);
    SDL_DestroyTexture(tex);
  }

  // A touch on this view (began inside, or one it owns). True when taken.
  bool touch(const TouchEvent& e) {
    if (removed_) return false;
    switch (e.phase) {
      case TouchEvent::Phase::Began:
        touchId_ = e.id;
        touching_ = true;
        dragging_ = false;
        startX_ = lastX_ = e.x;
        startY_ = lastY_ = e.y;
        return true;
      case TouchEvent::Phase::Moved:
        if (!touching_ || e.id != touchId_) return false;
        if (std::hypot(e.x - startX_, e.y - startY_) > kTapSlop) dragging_ = true;
        if (dragging_) scrollBy(lastX_ - e.x, lastY_ - e.y);
        lastX_ = e.x;
        lastY_ = e.y;
        return true;
      case TouchEvent::Phase::Ended:
        if (!touching_ || e.id != touchId_) return false;
        touching_ = false;
        if (!dragging_ && std::hypot(e.x - startX_, e.y - startY_) <= kTapSlop)
          tapAt(e.x, e.y);
        else
          scrollBy(lastX_ - e.x, lastY_ - e.y);
        return true;
      case TouchEvent::Phase::Cancelled:
        if (!touching_ || e.id != touchId_) return false;
        touching_ = false;
        return true;
    }
    return false;
  }
  bool owns(const TouchEvent& e) const { return touching_ && e.id == touchId_; }

  double scrollX() const { return scrollX_; }
  double scrollY() const { return scrollY_; }
  const Page* page() const { return page_.get(); }
  bool busy() const { return pageJob_ || styleJob_ || imageJob_; }

 private:
  int layoutWidth() const { return std::max(1, static_cast<int>(std::lround(frame_.w))); }
  int layoutHeight() const { return std::max(1, static_cast<int>(std::lround(frame_.h))); }

  void stop() {
    for (auto* j : {&pageJob_, &styleJob_, &imageJob_}) {
      if (*j) (*j)->cancelled = true;
      j->reset();
    }
  }
  void freeCanvas() {
    if (canvas_) SDL_FreeSurface(canvas_);
    canvas_ = nullptr;
  }

  void load(const std::string& url, const std::string& type, bool allowFile) {
    // A link within the page shown only scrolls to its anchor.
    if (type == "link" && page_ && url.find('#') != std::string::npos &&
        web::withoutFragment(url) == web::withoutFragment(page_->url())) {
      events_.push_back({url, type, std::nullopt, ""});
      url_ = url;
      scrollToFragment(web::fragmentOf(url));
      return;
    }
    if (pageJob_) pageJob_->cancelled = true;
    if (styleJob_) styleJob_->cancelled = true;
    styleJob_.reset();
    incoming_.reset();
    url_ = url;
    events_.push_back({url, type, std::nullopt, ""});
    pageJob_ = host_->loader.start({url}, allowFile, web::kMaxPageBytes);
  }

  void pollPage() {
    if (!pageJob_) return;
    bool finished = pageJob_->finished;  // read first: a worker hands over, then finishes
    auto results = pageJob_->take();
    if (results.empty()) {
      if (finished) pageJob_.reset();
      return;
    }
    pageJob_.reset();
    Fetched& f = results.front();
    if (f.errorCode) {
      WebEvent e;
      e.errorCode = f.errorCode;
      e.errorMessage = f.errorMessage;
      events_.push_back(e);
      return;
    }
    std::string html;
    std::string ct = f.contentType;
    for (auto& c : ct) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool image = startsWith(ct, "image/");
    if (image) {
      html = "<html><body style=\"margin:0\"><img src=\"" + escapeHtml(f.finalUrl) +
             "\"></body></html>";
    } else if (startsWith(ct, "text/plain") || startsWith(ct, "text/css")) {
      html = "<html><body><pre>" + escapeHtml(web::decodePage(f.body, f.contentType)) +
             "</pre></body></html>";
    } else {
      html = web::decodePage(f.body, f.contentType);
    }
    bool fromWeb = web::schemeOf(f.finalUrl) != "file";
    page_scale_ = host_->scale();
    auto page = std::make_unique<Page>(f.finalUrl, html, fromWeb, layoutWidth(), page_scale_);
    if (image) {
      page->wantedImages();
      page->addImage(f.finalUrl, f.body);
      page->relayout(layoutWidth(), page_scale_);
    }
    incomingFragment_ = web::fragmentOf(f.url);
    incoming_ = std::move(page);
    styleRounds_ = 0;
    askStyles();
  }

  // Style sheets hold the new page back (as in a browser) until they arrived or failed, but
  // not for longer than a moment: then it shows as it is and takes them when they come.
  void askStyles() {
    auto wanted = incoming_->wantedStyles();
    if (!wanted.empty() && styleRounds_ < kMaxStyleRounds) {
      ++styleRounds_;
      styleSince_ = std::chrono::steady_clock::now();
      styleJob_ = host_->loader.start(wanted, web::schemeOf(incoming_->url()) == "file",
                                      web::kMaxPageBytes);
      return;
    }
    show();
  }

  void show() {
    if (imageJob_) imageJob_->cancelled = true;
    imageJob_.reset();
    page_ = std::move(incoming_);
    url_ = page_->url() + (incomingFragment_.empty() ? "" : "#" + incomingFragment_);
    scrollX_ = scrollY_ = 0;
    if (!incomingFragment_.empty()) scrollToFragment(incomingFragment_);
    stale_ = true;
    host_->changed();
    askImages();
  }

  // The images the page names and has not asked for yet, one worker at a time.
  void askImages() {
    if (imageJob_ || !page_) return;
    auto images = page_->wantedImages();
    if (!images.empty())
      imageJob_ =
          host_->loader.start(images, web::schemeOf(page_->url()) == "file", web::kMaxImageBytes);
  }

  void redrawPage() {
    page_->relayout(layoutWidth(), page_scale_);
    clampScroll();
    stale_ = true;
    host_->changed();
  }

  void pollResources() {
    Page* styled = incoming_ ? incoming_.get() : page_.get();
    if (styleJob_ && styled) {
      bool finished = styleJob_->finished;
      for (auto& f : styleJob_->take())
        styled->addStyle(web::withoutFragment(f.url),
                         f.errorCode
                             ? std::nullopt
                             : std::optional<std::string>(web::decodePage(f.body, f.contentType)));
      if (finished) {
        styleJob_.reset();
        styled->rebuild();
        if (incoming_) {
          askStyles();
        } else {
          // Late style sheets of the page on show; what they import in turn is left out.
          styled->wantedStyles();
          redrawPage();
          askImages();
        }
      } else if (incoming_ && std::chrono::steady_clock::now() - styleSince_ > kStyleWait) {
        show();
      }
    }
    if (imageJob_ && page_) {
      bool any = false;
      bool finished = imageJob_->finished;
      for (auto& f : imageJob_->take()) {
        page_->addImage(web::withoutFragment(f.url), f.errorCode ? std::string() : f.body);
        any = true;
      }
      if (finished) imageJob_.reset();
      if (any) redrawPage();
      // Images that the new layout names for the first time.
      if (finished) askImages();
    }
  }

  void deliverEvents() {
    while (!events_.empty() && !removed_) {
      WebEvent e = std::move(events_.front());
      events_.pop_front();
      if (listener_) {
        WebListener l = listener_;  // the listener may replace itself or remove the view
        l(e);
      }
    }
  }

  void scrollToFragment(const std::string& fragment) {
    if (!page_) return;
    if (auto y = page_->anchorY(fragment)) {
      scrollY_ = *y;
      clampScroll();
      stale_ = true;
      host_->changed();
    }
  }

  void clampScroll() {
    double maxX = page_ ? std::max(0, page_->width() - layoutWidth()) : 0;
    double maxY = page_ ? std::max(0, page_->height() - layoutHeight()) : 0;
    scrollX_ = std::clamp(scrollX_, 0.0, maxX);
    scrollY_ = std::clamp(scrollY_, 0.0, maxY);
  }

  void scrollBy(double dx, double dy) {
    double ox = scrollX_, oy = scrollY_;
    scrollX_ += dx;
    scrollY_ += dy;
    clampScroll();
    if (ox != scrollX_ || oy != scrollY_) {
      stale_ = true;
      host_->changed();
    }
  }

  void tapAt(double x, double y) {
    if (!page_) return;
    double cx = x - frame_.x, cy = y - frame_.y;
    auto link = page_->linkAt(static_cast<int>(std::lround(cx + scrollX_)),
                              static_cast<int>(std::lround(cy + scrollY_)),
                              static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
    if (!link) return;
    std::string scheme = web::schemeOf(*link);
    if (scheme == "javascript") return;  // no scripts run here
    load(*link, "link", web::schemeOf(page_->url()) == "file");
  }

  std::shared_ptr<Host> host_;
  Box frame_;
  WebListener listener_;
  bool removed_ = false;
  std::string url_;
  std::deque<WebEvent> events_;

  std::shared_ptr<Job> pageJob_, styleJob_, imageJob_;
  std::unique_ptr<Page> page_, incoming_;
  std::string incomingFragment_;
  int styleRounds_ = 0;
  std::chrono::steady_clock::time_point styleSince_;
  double page_scale_ = 1;

  double scrollX_ = 0, scrollY_ = 0;
  SDL_Surface* canvas_ = nullptr;
  bool stale_ = true;

  bool touching_ = false, dragging_ = false;
  int touchId_ = 0;
  double startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
};

class NativeWebViews : public WebViews, private WebLayer {
 public:
  explicit NativeWebViews(Runtime& rt) : host_(std::make_shared<Host>()) {
    host_->rt = &rt;
    host_->virtualClock = !rt.options().window;
    rt.input().setWebViews(this);
    rt.scheduler().setFrameStart(this, [this] { poll(); });
  }
  ~NativeWebViews() override {
    host_->rt->input().setWebViews(nullptr);
    host_->rt->scheduler().setFrameStart(this, {});
    host_->rt = nullptr;  // the runtime is going away
    for (auto& v : views_) v->removeSelf();
    views_.clear();
  }

  std::shared_ptr<WebView> create(double l, double t, double w, double h) override {
    auto v = std::make_shared<NativeWebView>(host_, Box{l, t, w, h});
    views_.push_back(v);
    host_->changed();
    return v;
  }
  std::vector<std::shared_ptr<WebView>> open() const override {
    std::vector<std::shared_ptr<WebView>> out;
    for (auto& v : views_)
      if (!v->removed()) out.push_back(v);
    return out;
  }
  void render(SDL_Renderer* renderer, const Metrics& metrics) override {
    for (size_t i = 0; i < views_.size(); ++i) views_[i]->draw(renderer, metrics);
    host_->dirty = false;
  }
  bool covers(double x, double y) const override {
    for (auto& v : views_)
      if (!v->removed() && v->frame().contains(x, y)) return true;
    return false;
  }
  bool touch(const TouchEvent& e) override {
    // The view that owns the touch keeps it; a new touch goes to the topmost view under it.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
      if ((*it)->owns(e)) return (*it)->touch(e);
    if (e.phase != TouchEvent::Phase::Began) return false;
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
      if (!(*it)->removed() && (*it)->frame().contains(e.x, e.y)) return (*it)->touch(e);
    return false;
  }
  void poll() override {
    // A listener may create or remove views: go over a copy.
    auto views = views_;
    for (auto& v : views) v->poll();
    views_.erase(
        std::remove_if(views_.begin(), views_.end(), [](const auto& v) { return v->removed(); }),
        views_.end());
    host_->loader.reap();
  }
  bool dirty() const override { return host_->dirty; }

 private:
  std::shared_ptr<Host> host_;
  std::vector<std::shared_ptr<NativeWebView>> views_;
};

}  // namespace

WebViews& Runtime::webViews() {
  return service<WebViews>(ServiceSlot::WebViews,
                           [this] { return std::make_unique<NativeWebViews>(*this); });
}

}  // namespace kv
