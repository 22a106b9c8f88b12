// Native services: alerts and the system (quit, open URL, platform info, status bar, immersive
// mode, local date, documents directory).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace kv {

struct AlertEvent {
  enum class Action { Clicked, Cancelled } action = Action::Clicked;
  int index = 0;  // 1-based button index when clicked
};
using AlertListener = std::function<void(const AlertEvent&)>;

struct Alert {
  int id = 0;
  std::string title, text;
  std::vector<std::string> buttons;
  AlertListener listener;  // may be empty
};

// Modal alerts drawn above the stage. Several stack; the topmost one takes the input while
// the clock and the scene run on. A click closes the alert, then calls its listener.
class Alerts {
 public:
  explicit Alerts(Runtime& rt) : rt_(rt) {}
  int show(std::string title, std::string text, std::vector<std::string> buttons,
           AlertListener listener = {});
  bool click(int buttonIndex);  // on the topmost alert, 1-based; false when none or no such button
  bool cancelTop();             // closes the topmost alert with a cancel event
  void cancel(int id);          // closes that alert with a cancel event
  const std::vector<Alert>& open() const { return alerts_; }  // bottom to top
  bool any() const { return !alerts_.empty(); }

 private:
  Runtime& rt_;
  std::vector<Alert> alerts_;
  int next_ = 1;
};

class System {
 public:
  explicit System(Runtime& rt);
  ~System();  // removes the documents directory when it made a temporary one
  const std::string& platformName() const;
  const std::string& platformVersion() const;
  LocalDate localDate() const;
  // The documents directory (made at start) and a file's path in it; name must be a plain
  // file name, anything with a path separator or ".." gives "".
  const std::string& documentsDir() const;
  std::string documentsPath(const std::string& name) const;
  const std::string& resourceDir() const;
  std::string resourcePath(const std::string& relative) const;

  void quit();
  bool quitRequested() const { return quit_; }
  // Hands the address to the desktop's opener (without a shell); records it.
  void openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return opened_; }

  // Recorded and shown by the driver's `state`.
  void setStatusBar(const std::string& mode);  // "default", "hidden", ...
  const std::string& statusBar() const { return statusBar_; }
  void setImmersive(const std::string& mode);  // "sticky" or "low_profile"
  const std::optional<std::string>& immersive() const { return immersive_; }

 private:
  Runtime& rt_;
  std::string docs_;
  bool ownsDocs_ = false;
  bool quit_ = false;
  std::vector<std::string> opened_;
  std::string statusBar_ = "default";
  std::optional<std::string> immersive_;
};

}  // namespace kv
