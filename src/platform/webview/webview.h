// The embedded web view: native views above the stage that load pages, lay them out and
// follow tapped links.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

struct SDL_Renderer;

namespace kv {

// What a view reports as it loads.
struct WebEvent {
  std::string url;               // the address that starts to load, or empty
  std::string type;              // "link" for a followed link, "other" for the first load
  std::optional<int> errorCode;  // set when a load failed
  std::string errorMessage;
};
using WebListener = std::function<void(const WebEvent&)>;

// A native view above the stage at a rectangle in content units.
class WebView {
 public:
  virtual ~WebView() = default;
  virtual void request(const std::string& url) = 0;
  virtual void setListener(WebListener l) = 0;
  virtual Box frame() const = 0;
  virtual void removeSelf() = 0;  // frees the page and stops a load under way
  virtual bool removed() const = 0;
  virtual std::string currentURL() const = 0;
};

class WebViews : public Service {
 public:
  // Left and top edge, width and height in content units.
  virtual std::shared_ptr<WebView> create(double left, double top, double width, double height) = 0;
  virtual std::vector<std::shared_ptr<WebView>> open() const = 0;
  // Called by the renderer after the stage: draws every open view, clipped to its frame.
  virtual void render(SDL_Renderer* renderer, const Metrics& metrics) = 0;
  // A touch in content units; true when it landed on a web view (and so not on the stage).
  // The input routing gives the views their touches.
  virtual bool touch(const TouchEvent& e) = 0;
  // Called at the start of every frame: delivers finished loads and their events on the event
  // thread.
  virtual void poll() = 0;
  // True when a view needs a redraw.
  virtual bool dirty() const = 0;
};

// The file: address of an absolute path, its bytes percent-encoded where an address needs it.
std::string fileURL(const std::string& absolutePath);

}  // namespace kv
