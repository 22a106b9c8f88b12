// The headless driver: the script interpreter and its JSON answers (`dump`, `state`).
#include "platform/host/driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/host/command_line.h"
#include "platform/native/native.h"
#include "platform/render/render.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/webview/webview.h"

namespace kv {
namespace {

// Numbers without float noise: whole values as integers, others to six decimals.
void num(std::string& o, double v) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(v)) {
    o += "null";
    return;
  }
  char buf[64];
  // The fixed six decimals guarantee a point, which stops the stripping of zeros: 100.000000 ends
  // as 100, not 1, and 0.250000 as 0.25.
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.0000001 prints as -0.000000 and is stripped to "-0".
  if (s == "-0") s = "0";
  o += s;
}

// A JSON string. Text is bytes: what is not valid UTF-8 is read as Windows-1252 first, so the
// line is always valid UTF-8.
void str(std::string& o, const std::string& bytes) {
  o += '"';
  for (char ch : toUtf8(bytes)) {
    // The unsigned copy matters where char is signed: a UTF-8 byte of 0x80 or more would otherwise
    // be negative and pass the c < 0x20 test below.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        o += "\\\"";
        break;
      case '\\':
        o += "\\\\";
        break;
      case '\n':
        o += "\\n";
        break;
      case '\r':
        o += "\\r";
        break;
      case '\t':
        o += "\\t";
        break;
      case '\b':
        o += "\\b";
        break;
      case '\f':
        o += "\\f";
        break;
      default:
        // JSON requires escapes below 0x20; DEL is escaped as well. Bytes from 0x80 up are parts
        // of UTF-8 sequences and pass through unchanged.
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o += buf;
        } else {
          o += ch;
        }
    }
  }
  o += '"';
}

void color(std::string& o, const Color& c) {
  o += '[';
  num(o, c.r);
  o += ',';
  num(o, c.g);
  o += ',';
  num(o, c.b);
  o += ',';
  num(o, c.a);
  o += ']';
}

// The comma depends on the length: a string holding just its opening "{" gets none, a longer one
// does. Each object therefore has to be built in a string of its own that starts with "{". k is
// not escaped, so it must be plain text.
void key(std::string& o, const char* k) {
  if (o.size() > 1) o += ',';
  o += '"';
  o += k;
  o += "\":";
}

void boolean(std::string& o, bool v) { o += v ? "true" : "false"; }

void strOrNull(std::string& o, const std::optional<std::string>& s) {
  if (s)
    str(o, *s);
  else
    o += "null";
}

// Where an object is drawn: the centre of its box and its size.
void place(std::string& o, const Box& b) {
  key(o, "x");
  num(o, b.centerX());
  key(o, "y");
  num(o, b.centerY());
  key(o, "w");
  num(o, b.w);
  key(o, "h");
  num(o, b.h);
}

// Walks up from obj through its parents, so an object also counts as holding itself.
bool holds(const DisplayObject* group, const DisplayObject* obj) {
  for (const DisplayObject* p = obj; p; p = p->parent())
    if (p == group) return true;
  return false;
}

// The runtime's touch target gives way to alerts, ads and web views.
bool touchableAt(Runtime& rt, const DisplayObject& obj, double x, double y) {
  // The target may be a group around the object instead of the object itself, which still counts
  // as touchable. When something else takes the touch at that point, the answer is false.
  DisplayObject* target = rt.touchTarget(x, y);
  return target && holds(target, &obj);
}

std::string objectLine(Runtime& rt, const DisplayObject& obj) {
  std::string o = "{";
  // One box serves both the printed place and the touch test, so "touchable" speaks about the very
  // centre given as x and y.
  Box b = obj.contentBounds();
  key(o, "kind");
  str(o, kindName(obj.kind()));
  if (obj.kind() == Kind::Image) {
    key(o, "image");
    str(o, static_cast<const Image&>(obj).path());
  } else if (obj.kind() == Kind::Text) {
    auto& t = static_cast<const Text&>(obj);
    key(o, "text");
    str(o, t.text());
    key(o, "font");
    str(o, t.font());
    key(o, "size");
    num(o, t.fontSize());
  }
  place(o, b);
  key(o, "alpha");
  num(o, obj.effectiveAlpha());
  // Kinds outside this list get no fill, gradient or stroke keys at all. For the listed ones the
  // gradient key appears only when there is a gradient, while stroke is always there, as null if
  // unset.
  switch (obj.kind()) {
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Image:
    case Kind::Text:
      key(o, "fill");
      color(o, obj.fill());
      if (obj.hasGradient()) {
        key(o, "gradient");
        o += '[';
        color(o, obj.gradientTop());
        o += ',';
        color(o, obj.gradientBottom());
        o += ']';
      }
      key(o, "stroke");
      if (obj.stroke())
        color(o, *obj.stroke());
      else
        o += "null";
      break;
    default:
      break;
  }
  key(o, "touchable");
  boolean(o, touchableAt(rt, obj, b.centerX(), b.centerY()));
  o += '}';
  return o;
}

// Bottom to top, a group before what it holds; hidden or transparent branches are not drawn.
void collectDrawn(const DisplayObject& obj, std::vector<const DisplayObject*>& out) {
  // Returning here skips the whole branch, so a visible child of a hidden group is left out too.
  if (!obj.visible() || obj.effectiveAlpha() <= 0) return;
  // The group goes in before its children, which gives the bottom-to-top order that dumpLines
  // prints and that tap-image walks backwards.
  out.push_back(&obj);
  if (auto* g = dynamic_cast<const Group*>(&obj))
    for (auto& c : g->children()) collectDrawn(*c, out);
}

// The pointers belong to the stage's objects and are good only while those live, so use the list
// before running frames or sending touches.
std::vector<const DisplayObject*> drawnObjects(Runtime& rt) {
  std::vector<const DisplayObject*> out;
  // The stage itself has nothing to draw; what it holds is.
  for (auto& c : rt.stage().children()) collectDrawn(*c, out);
  return out;
}

void counts(std::string& o, const std::map<std::string, int>& m) {
  // A fixed list of names gives the same keys in the same order each time; a request that was
  // never made reads as 0.
  static const char* kNames[] = {"show_banner", "load_interstitial", "show_interstitial",
                                 "load_rewarded", "show_rewarded"};
  for (const char* n : kNames) {
    key(o, n);
    auto it = m.find(n);
    num(o, it == m.end() ? 0 : it->second);
  }
}

}  // namespace

void dumpLines(Runtime& rt, std::ostream& out) {
  for (const DisplayObject* obj : drawnObjects(rt)) out << objectLine(rt, *obj) << '\n';
  // Web views follow all the stage's objects in the output, so they read as lying on top of them.
  for (auto& v : rt.webViews().open()) {
    Box f = v->frame();
    std::string o = "{";
    key(o, "kind");
    str(o, kindName(Kind::WebView));
    key(o, "url");
    str(o, v->currentURL());
    place(o, f);
    key(o, "alpha");
    num(o, 1);
    // A web view takes the touches on its frame unless an alert is open.
    key(o, "touchable");
    boolean(o, !rt.alerts().any());
    o += '}';
    out << o << '\n';
  }
}

std::string stateJson(Runtime& rt) {
  std::string o = "{";
  key(o, "scene");
  str(o, rt.scenes().currentName());
  key(o, "time");
  num(o, rt.nowMs());
  key(o, "alerts");
  o += '[';
  bool first = true;
  for (const Alert& a : rt.alerts().open()) {
    if (!first) o += ',';
    first = false;
    // Each alert is built in its own string because key() would put a comma after the "{" if it
    // were appended to o directly.
    std::string one = "{";
    key(one, "title");
    str(one, a.title);
    key(one, "text");
    str(one, a.text);
    key(one, "buttons");
    one += '[';
    for (size_t i = 0; i < a.buttons.size(); ++i) {
      if (i) one += ',';
      str(one, a.buttons[i]);
    }
    one += "]}";
    o += one;
  }
  o += ']';
  key(o, "banner");
  boolean(o, rt.ads().bannerShown());
  key(o, "ad");
  strOrNull(o, rt.ads().onScreen());
  key(o, "ads");
  // The same rule for key() explains the separate strings for ads and second; the two closing
  // braces end second and then ads.
  std::string ads = "{";
  counts(ads, rt.ads().counts());
  key(ads, "second");
  std::string second = "{";
  counts(second, rt.secondAds().counts());
  ads += second + "}}";
  o += ads;
  key(o, "status_bar");
  str(o, rt.system().statusBar());
  key(o, "immersive");
  strOrNull(o, rt.system().immersive());
  key(o, "quit");
  boolean(o, rt.quitRequested());
  o += '}';
  return o;
}

std::string unknownScene(Runtime& rt, const std::string& name) {
  std::string known;
  for (const std::string& n : rt.scenes().names()) known += (known.empty() ? "" : ", ") + n;
  return "unknown scene '" + cutWord(name) + "' (the scenes are: " + known + ")";
}

// --- the script

namespace {

// The clock counts 30 ticks to a millisecond, so a frame of 1000/30 ms is 1000 ticks, a whole
// number.
constexpr double kFrameMs = 1000.0 / 30;
constexpr double kMaxWaitMs = 1e10;

// Counting '\r' as blank lets scripts with CRLF line ends work, since getline leaves it at the end
// of the line.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A '#' at the start of the line or after a blank starts a comment; one inside a word (a path)
// does not.
std::string_view stripComment(std::string_view s) {
  // "tap 5 5 # go" is cut to "tap 5 5 ", while "shot a#1.png" stays whole.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || isBlank(s[i - 1]))) return s.substr(0, i);
  return s;
}

// Both members are views into the script line, so a Words is valid only while that line is neither
// changed nor destroyed.
struct Words {
  std::vector<std::string_view> list;
  std::string_view rest;  // the line after the command word, trimmed
};

Words split(std::string_view s) {
  Words w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    if (i >= s.size()) break;
    size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    // Taken once, at the first word. rest keeps the blanks inside it, so "shot my file.png" gives
    // the file name "my file.png", which the word list would split.
    if (w.list.empty()) w.rest = trim(s.substr(i));
    w.list.push_back(s.substr(start, i - start));
  }
  return w;
}

bool parseNumber(std::string_view s, double& out) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars reads "inf" and "nan" as numbers, hence the isfinite test. The whole word has to be
  // used up, so "10px" is refused.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseCount(std::string_view s, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // out is left alone on failure, so a caller's default survives a bad word.
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return false;
  out = v;
  return true;
}

// Runs frames until the clock has moved by ms, stopping early when the app quits.
void advanceWatchingQuit(Runtime& rt, double ms) {
  // The target is fixed once in whole ticks, so rounding does not add up over the frames: 100 ms
  // is 3000 ticks.
  int64_t target = rt.ticks() + std::llround(ms * 30);
  while (rt.ticks() < target && !rt.quitRequested()) {
    int64_t before = rt.ticks();
    // Steps of at most one frame let the loop see a quit soon after the frame that asked for it,
    // where a single long advance would not.
    rt.advance(std::min((target - before) / 30.0, kFrameMs));
    if (rt.ticks() == before) break;  // less than a frame left
  }
}

// Holds references to the runtime and the output, so both have to outlive it; runScript makes one
// for the length of a script.
struct Interpreter {
  Runtime& rt;
  std::ostream& out;
  std::function<void(double)> wait;

  // Each returns "" when done, else the problem. A quit stops a command that runs frames.
  std::string run(const Words& w) {
    const auto& a = w.list;
    // Needs at least one word; runScript skips lines that have none.
    std::string_view cmd = a[0];
    // Reads count words starting at from without checking that they exist, so arity has to come
    // first. v needs room for count values.
    auto nums = [&](size_t from, size_t count, double* v) -> std::string {
      for (size_t i = 0; i < count; ++i)
        if (!parseNumber(a[from + i], v[i]))
          return "malformed number '" + cutWord(a[from + i]) + "'";
      return "";
    };
    auto arity = [&](size_t lo, size_t hi, const char* form) -> std::string {
      // The command word is not counted, so lo and hi speak of its arguments alone.
      if (a.size() - 1 < lo || a.size() - 1 > hi) return std::string("usage: ") + form;
      return "";
    };
    std::string e;

    if (cmd == "wait") {
      if (!(e = arity(1, 1, "wait MS")).empty()) return e;
      double ms;
      if (!(e = nums(1, 1, &ms)).empty()) return e;
      if (ms < 0) return "wait needs a time of 0 ms or more";
      // Beyond this the tick count would overflow; no script means to wait for years.
      if (ms > kMaxWaitMs) return "wait needs a time of at most 10000000000 ms";
      // A wait of 0 is allowed; with the default wait no frame runs, because the target is already
      // reached.
      wait(ms);
      return "";
    }
    if (cmd == "tap") {
      if (!(e = arity(2, 2, "tap X Y")).empty()) return e;
      double p[2];
      if (!(e = nums(1, 2, p)).empty()) return e;
      rt.tap(p[0], p[1]);
      return "";
    }
    if (cmd == "touch") {
      if (!(e = arity(3, 3, "touch began|moved|ended|cancelled X Y")).empty()) return e;
      TouchEvent::Phase phase;
      if (a[1] == "began")
        phase = TouchEvent::Phase::Began;
      else if (a[1] == "moved")
        phase = TouchEvent::Phase::Moved;
      else if (a[1] == "ended")
        phase = TouchEvent::Phase::Ended;
      else if (a[1] == "cancelled")
        phase = TouchEvent::Phase::Cancelled;
      else
        return "unknown touch phase '" + cutWord(a[1]) + "' (began, moved, ended, cancelled)";
      double p[2];
      // The numbers start at word 2 here because the phase takes word 1.
      if (!(e = nums(2, 2, p)).empty()) return e;
      rt.touch(phase, p[0], p[1]);
      return "";
    }
    if (cmd == "drag") {
      if (!(e = arity(4, 5, "drag X1 Y1 X2 Y2 [STEPS]")).empty()) return e;
      double p[4];
      if (!(e = nums(1, 4, p)).empty()) return e;
      // Ten moves, one per frame, take about a third of a second.
      int steps = 10;
      if (a.size() == 6 && !parseCount(a[5], steps))
        return "malformed step count '" + cutWord(a[5]) + "'";
      rt.touch(TouchEvent::Phase::Began, p[0], p[1]);
      // With 0 steps the loop is skipped, so t is never divided by zero and the touch ends without
      // a move.
      for (int i = 1; i <= steps; ++i) {
        // Both the touch just sent and the frames run by wait can lead to a quit, so it is checked
        // before and after the wait. After a quit no further touch is sent, not even the end.
        if (rt.quitRequested()) return "";
        wait(kFrameMs);
        if (rt.quitRequested()) return "";
        // t runs from 1/steps to 1, so the last move reaches the end point: "drag 0 0 100 0 4"
        // moves to x 25, 50, 75 and 100.
        double t = static_cast<double>(i) / steps;
        rt.touch(TouchEvent::Phase::Moved, p[0] + (p[2] - p[0]) * t, p[1] + (p[3] - p[1]) * t);
      }
      if (rt.quitRequested()) return "";
      rt.touch(TouchEvent::Phase::Ended, p[2], p[3]);
      return "";
    }
    if (cmd == "tap-image") {
      if (w.rest.empty()) return "usage: tap-image PATH";
      std::string path(w.rest);
      auto drawn = drawnObjects(rt);
      // Goes from the top down, so of several images with the same path the uppermost touchable
      // one is tapped. A covered one is passed over and the search goes on below it.
      for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        auto* img = dynamic_cast<const Image*>(*it);
        if (!img || img->path() != path) continue;
        Box b = img->contentBounds();
        if (!touchableAt(rt, *img, b.centerX(), b.centerY())) continue;
        // The command ends right after the tap, since app code it sets off may change the stage
        // and leave the pointers in drawn stale.
        rt.tap(b.centerX(), b.centerY());
        return "";
      }
      return "nothing to tap: no touchable object shows " + cutWord(path);
    }
    if (cmd == "key") {
      if (!(e = arity(1, 2, "key back [down|up]")).empty()) return e;
      if (a[1] != "back") return "unknown key '" + cutWord(a[1]) + "' (only back)";
      if (a.size() == 2) {
        rt.key("back", KeyEvent::Phase::Down);
        // A bare "key back" is a full press, but the release is left out when the press itself
        // made the app quit.
        if (!rt.quitRequested()) rt.key("back", KeyEvent::Phase::Up);
      } else if (a[2] == "down") {
        rt.key("back", KeyEvent::Phase::Down);
      } else if (a[2] == "up") {
        rt.key("back", KeyEvent::Phase::Up);
      } else {
        return "unknown key phase '" + cutWord(a[2]) + "' (down or up)";
      }
      return "";
    }
    if (cmd == "alert") {
      if (!(e = arity(1, 1, "alert N|cancel")).empty()) return e;
      // Checked first, so the error text further down can rely on open() having a last element.
      if (!rt.alerts().any()) return "no alert to answer";
      if (a[1] == "cancel") {
        rt.alerts().cancelTop();
        return "";
      }
      int n;
      // Buttons are numbered from 1, so 0 is reported as malformed and not as a missing button.
      if (!parseCount(a[1], n) || n < 1) return "malformed button number '" + cutWord(a[1]) + "'";
      if (!rt.alerts().click(n))
        return "the alert has no button " + std::to_string(n) + " (it has " +
               std::to_string(rt.alerts().open().back().buttons.size()) + ")";
      return "";
    }
    if (cmd == "ad") {
      if (!(e = arity(1, 1, "ad close|complete|fail")).empty()) return e;
      // These act on rt.ads() only; the second SDK shows up in the state line with its counts.
      if (a[1] == "close")
        rt.ads().close();
      else if (a[1] == "complete")
        rt.ads().complete();
      else if (a[1] == "fail")
        rt.ads().failNextRequest();
      else
        return "unknown ad action '" + cutWord(a[1]) + "' (close, complete, fail)";
      return "";
    }
    if (cmd == "goto") {
      if (w.rest.empty()) return "usage: goto NAME";
      std::string name(w.rest);
      // An unknown name stops the script with the list of scenes, so a typo is not mistaken for a
      // change that was ignored.
      if (!rt.scenes().registered(name)) return unknownScene(rt, name);
      rt.scenes().gotoScene(name);  // ignored during a change, as a button press would be
      return "";
    }
    if (cmd == "shot") {
      if (w.rest.empty()) return "usage: shot FILE";
      std::string file(w.rest);
      if (!writeScreenshot(rt, file)) return "cannot write the screenshot " + cutWord(file);
      return "";
    }
    if (cmd == "dump") {
      if (!(e = arity(0, 0, "dump")).empty()) return e;
      // Texts are escaped, so every answer is one line.
      std::ostringstream lines;
      // The lines are collected first so that each one can get the "@ " that marks an answer;
      // dumpLines itself writes none.
      dumpLines(rt, lines);
      std::istringstream in(lines.str());
      for (std::string line; std::getline(in, line);) out << "@ " << line << '\n';
      return "";
    }
    if (cmd == "state") {
      if (!(e = arity(0, 0, "state")).empty()) return e;
      out << "@ " << stateJson(rt) << '\n';
      return "";
    }
    return "unknown command '" + cutWord(cmd) + "'";
  }
};

}  // namespace

int runScript(Runtime& rt, std::istream& script, std::ostream& out, std::ostream& err,
              std::function<void(double)> wait) {
  // This default captures rt by reference, which is fine because it is used only during this call.
  if (!wait) wait = [&rt](double ms) { advanceWatchingQuit(rt, ms); };
  Interpreter in{rt, out, wait};
  auto quit = [&] {
    if (!rt.quitRequested()) return false;
    out << "@ quit" << std::endl;
    return true;
  };
  // The app may have quit before the script starts; then no command is read at all.
  if (quit()) return 0;
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Blank lines and comments are counted too, so the number in a message matches the line in the
    // script.
    ++number;
    Words w = split(stripComment(line));
    // Keeps the promise run() needs, that there is a command word.
    if (w.list.empty()) continue;
    std::string problem = in.run(w);
    // Flushing after each command lets a program on the other end of a pipe read the answer before
    // it sends the next line.
    out.flush();
    // A problem is looked at before a quit, so a command that fails gives 2 even if the app has
    // also quit. The rest of the script is not run.
    if (!problem.empty()) {
      err << "kelvora: script line " << number << ": " << problem << std::endl;
      return 2;
    }
    if (quit()) return 0;
  }
  // getline also stops at a read error, and bad() tells that from the normal end of the script,
  // which gives 0.
  if (script.bad()) {
    err << "kelvora: cannot read the script after line " << number << std::endl;
    return 2;
  }
  return 0;
}

}  // namespace kv
