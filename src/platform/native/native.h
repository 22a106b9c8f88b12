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
class Alerts : public Service {
 public:
  explicit Alerts(Runtime& rt);
  ~Alerts() override;
  int show(std::string title, std::string text, std::vector<std::string> buttons,
           AlertListener listener = {});
  bool click(int buttonIndex);  // on the topmost alert, 1-based; false when none or no such button
  bool cancelTop();             // closes the topmost alert with a cancel event
  void cancel(int id);          // closes that alert with a cancel event
  const std::vector<Alert>& open() const { return alerts_; }  // bottom to top
  bool any() const { return !alerts_.empty(); }

 private:
  struct Layer;
  Runtime& rt_;
  std::vector<Alert> alerts_;
  int next_ = 1;
  std::unique_ptr<Layer> layer_;
};

// The dialog of one alert, in content units, centred on the visible screen: the renderer draws
// it, and the input presses its buttons where it puts them.
struct AlertLayout {
  static constexpr double kTitleSize = 17, kMessageSize = 14, kButtonSize = 15;
  static const std::string& messageFont();  // the regular system face, else the bold one

  Box card;
  std::vector<std::string> titleLines, messageLines;  // UTF-8
  double titleTop = 0, messageTop = 0;
  double titleLineHeight = 0, messageLineHeight = 0;
  Box buttonRow;
  std::vector<Box> buttons;  // left to right, one per button
};
AlertLayout layoutAlert(const Alert& alert, const Metrics& m);

class System : public Service {
 public:
  explicit System(Runtime& rt);
  ~System() override;  // removes the documents directory when it made a temporary one
  const std::string& platformName() const;
  const std::string& platformVersion() const;
  LocalDate localDate() const;
  // The documents directory (made at start) and a file's path in it; name must be a plain
  // file name, anything with a path separator or ".." gives "".
  const std::string& documentsDir() const;
  std::string documentsPath(const std::string& name) const;
  const std::string& resourceDir() const;
  std::string resourcePath(const std::string& relative) const;

  void quit();  // the runtime's: see Runtime::quit
  bool quitRequested() const;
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
  std::vector<std::string> opened_;
  std::string statusBar_ = "default";
  std::optional<std::string> immersive_;
};

}  // namespace kv
