// The app's monkey: random sessions of driver commands (taps on what is touchable and
// anywhere, drags, touches in odd orders, back keys, alert answers, ad events, waits of up to
// 200 s, scene changes by name) on random screens and platforms, run in-process through the
// driver exactly as `kelvora --headless --script` would run them, with the app's invariants
// checked after every command. A session is given by its seed; its script is written to a
// file as it runs, so that a failure (or a sanitizer's abort) leaves the script that
// reproduces it.
#pragma once

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/content.h"
#include "app/files.h"
#include "exam/key.h"
#include "exam/scene.h"
#include "platform/ads/ads.h"
#include "platform/display/display.h"
#include "platform/host/command_line.h"
#include "platform/host/driver.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/webview/webview.h"
#include "shell/startup.h"

namespace kvmonkey {

namespace fs = std::filesystem;

struct Session {
  uint64_t seed = 0;
  std::vector<std::string> args;  // the command line, without --headless, --documents, --script
  std::vector<std::string> script;
  std::vector<std::string> problems;  // broken invariants, each with the command it followed
  bool quit = false;
  std::set<std::string> scenes;  // every scene entered
  int finishes = 0;              // tests finished
};

inline std::string joined(const std::vector<std::string>& v, const char* sep) {
  std::string o;
  for (const auto& s : v) o += (o.empty() ? "" : sep) + s;
  return o;
}

// How to run a session's script through the binary.
inline std::string replayCommand(const Session& s, const fs::path& scriptFile) {
  std::string args;
  for (const auto& a : s.args) args += " '" + a + "'";  // none holds a quote
  return "kelvora --headless --documents \"$(mktemp -d)\"" + args + " --script '" +
         scriptFile.string() + "'";
}

class Monkey {
 public:
  // The script of the running session goes to scriptFile, line by line.
  // beat is called after every command (a watchdog's heartbeat).
  Monkey(uint64_t seed, fs::path scriptFile, std::function<void()> beat = {})
      : rng_(seed), scriptFile_(std::move(scriptFile)), beat_(std::move(beat)) {
    s_.seed = seed;
  }

  Session run(int events) {
    chooseCommandLine();
    docs_ = scriptFile_;
    docs_ += ".docs";
    fs::remove_all(docs_);
    fs::create_directories(docs_);
    std::ofstream(scriptFile_) << "# " << replayCommand(s_, scriptFile_) << "\n";
    start();
    for (int i = 0; i < events && !s_.quit && s_.problems.empty(); ++i) {
      step();
      if (beat_) beat_();
    }
    finish();
    return s_;
  }

 private:
  // --- the session's set-up

  void chooseCommandLine() {
    static const char* kScreens[] = {"360x780",  "320x480",  "480x320",    "1080x2340", "750x1334",
                                     "1x1",      "2000x500", "500x2000",   "1x4000",    "4000x1",
                                     "768x1024", "640x1136", "16384x16384"};
    static const char* kPlatforms[] = {"Linux",          "Android:4.4.2", "Android:4.3",
                                       "Android:Q",      "Android:",      "Android:11",
                                       "iPhone OS:16.1", "Android:4.4.x", "Win32"};
    std::string screen = pick(kScreens);
    s_.args = {"--screen",       screen,   "--platform",
               pick(kPlatforms), "--date", chance(0.5) ? "2022-11-30" : "2027-01-01"};
    int w = std::stoi(screen), h = std::stoi(screen.substr(screen.find('x') + 1));
    if (chance(0.3) && h > 100) s_.args.insert(s_.args.end(), {"--safe-area", "24,34"});
    if (chance(0.2)) s_.args.push_back("--second-ad-sdk");
    small_ = static_cast<long>(w) * h <= 1200 * 1200;
  }

  void start() {
    std::vector<std::string> argv = {"kelvora",      "--headless",  "--documents",
                                     docs_.string(), "--resources", KELVORA_TEST_RESOURCES};
    argv.insert(argv.end(), s_.args.begin(), s_.args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    std::ostringstream err;
    auto cmd = kv::parseCommandLine(static_cast<int>(cargv.size()), cargv.data(), err);
    if (!cmd) {
      s_.problems.push_back("bad command line: " + err.str());
      return;
    }
    rt_ = std::make_unique<kv::Runtime>(cmd->runtime);
    rt_->setConsoleSink([](const std::string&) {});
    kelvora::startApp(*rt_);
    for (auto& c : rt_->stage().children()) appLevel_.insert(c.get());
    names_ = rt_->scenes().names();
    snapshotFiles(files_);
  }

  void finish() {
    rt_.reset();
    std::error_code ec;
    fs::remove_all(docs_, ec);
  }

  // --- one command

  void step() {
    if (!rt_) return;
    std::string line = next();
    s_.script.push_back(line);
    {
      std::ofstream f(scriptFile_, std::ios::app);
      f << line << "\n";
    }
    const uint64_t before = kv::lastSerial();
    const kv::Scene* scene = rt_->scenes().current();
    auto* test = dynamic_cast<kelvora::TestScene*>(rt_->scenes().current());
    const bool running = test && test->running();

    std::istringstream in(line);
    std::ostringstream out, err;
    int status = kv::runScript(*rt_, in, out, err);
    if (status != 0) problem("the driver refused it: " + err.str());
    // What the driver answered, beside the script (as the binary would print it).
    if (!out.str().empty())
      std::ofstream(scriptFile_.string() + ".out", std::ios::app) << out.str();
    if (rt_->quitRequested()) s_.quit = true;

    checkScenes(scene, before);
    const bool finished = checkTests(scene, test, running);
    s_.finishes += finished;
    checkFiles(finished);
    s_.scenes.insert(rt_->scenes().currentName());
  }

  // The next command: mostly what a user can reach, some of anything at all.
  std::string next() {
    kv::Runtime& rt = *rt_;
    if (rt.alerts().any() && chance(0.6)) {
      const auto& a = rt.alerts().open().back();
      if (chance(0.15) || a.buttons.empty()) return "alert cancel";
      // Leaving the app ends the session: now and then.
      if (a.text == "Keluar dari aplikasi?" && chance(0.95)) return "alert 2";
      return "alert " + std::to_string(uniform(1, static_cast<int>(a.buttons.size())));
    }
    if (rt.ads().onScreen() && chance(0.5)) return chance(0.7) ? "ad close" : "ad complete";
    double r = real(0, 1);
    if (r < 0.34) {
      if (auto p = touchablePoint()) return "tap " + num(p->first) + " " + num(p->second);
    }
    if (r < 0.42) return "tap " + point();
    if (r < 0.48) return "drag " + point() + " " + point() + " " + std::to_string(uniform(0, 10));
    if (r < 0.55) {
      static const char* kPhases[] = {"began", "moved", "ended", "cancelled"};
      return std::string("touch ") + pick(kPhases) + " " + point();
    }
    if (r < 0.59) {
      static const char* kKeys[] = {"key back", "key back down", "key back up"};
      return pick(kKeys);
    }
    if (r < 0.62) {
      static const char* kAds[] = {"ad close", "ad complete", "ad fail"};
      return pick(kAds);
    }
    if (r < 0.66) return "goto " + names_[static_cast<size_t>(uniform(0, names_.size() - 1))];
    if (r < 0.67) return "dump";
    if (r < 0.675) return "state";
    if (r < 0.676 && small_) return "shot " + scriptFile_.string() + ".png";
    // A wait: mostly a moment, now and then up to 200 s (each second is 30 frames to run).
    if (chance(0.006)) return "wait " + std::to_string(uniform(1, 200) * 1000);
    if (chance(0.12)) return "wait " + std::to_string(uniform(1, 100) * 100);
    return "wait " + std::to_string(uniform(0, 20) * 33);
  }

  // The centre of a touchable object (as `dump` finds them), or nothing.
  std::optional<std::pair<double, double>> touchablePoint() {
    std::vector<kv::DisplayObject*> all;
    std::function<void(kv::DisplayObject&)> walk = [&](kv::DisplayObject& o) {
      if (!o.visible() || o.alpha() <= 0) return;
      if (o.hasTouchListener() || o.hasTapListener()) all.push_back(&o);
      if (auto* g = dynamic_cast<kv::Group*>(&o))
        for (auto& c : g->children()) walk(*c);
    };
    walk(rt_->stage());
    for (int tries = 0; tries < 6 && !all.empty(); ++tries) {
      kv::DisplayObject* o = all[static_cast<size_t>(uniform(0, all.size() - 1))];
      kv::Box b = o->contentBounds();
      for (auto* t = rt_->touchTarget(b.centerX(), b.centerY()); t; t = t->parent())
        if (t == o) return std::make_pair(b.centerX(), b.centerY());
    }
    return std::nullopt;
  }

  // A point on the screen, or now and then beside it.
  std::string point() {
    const kv::Metrics& m = rt_->metrics();
    double x = real(m.screenOriginX - 20, m.screenOriginX + m.actualContentWidth + 20);
    double y = real(m.screenOriginY - 20, m.screenOriginY + m.actualContentHeight + 20);
    return num(x) + " " + num(y);
  }

  // --- invariants

  void problem(const std::string& what) {
    s_.problems.push_back("after line " + std::to_string(s_.script.size()) + " (" +
                          s_.script.back() + ", in " + rt_->scenes().currentName() + "): " + what);
  }

  // Nothing drawn or open belongs to a scene that has gone.
  void checkScenes(const kv::Scene* sceneBefore, uint64_t serialBefore) {
    kv::SceneManager& sm = rt_->scenes();
    const auto& roots = sm.root()->children();
    if (roots.empty() || roots.size() > (sm.changing() ? 2u : 1u))
      problem(std::to_string(roots.size()) + " scene roots" +
              (sm.changing() ? " in a change" : ""));
    if (sm.current() != sceneBefore) {
      ++changes_;
      changeMark_ = serialBefore;  // the change began in this command
      // The roots seen before go; what they held must never be drawn again.
      for (const auto& r : seenRoots_)
        if (auto g = r.lock(); g && !holds(roots, g.get())) collect(*g);
      webViewsBefore_ = openViews_;
    }
    seenRoots_.clear();
    for (const auto& r : roots) seenRoots_.push_back(std::static_pointer_cast<kv::Group>(r));
    for (auto it = gone_.begin(); it != gone_.end();) {
      auto o = it->lock();
      if (!o) {
        it = gone_.erase(it);
        continue;
      }
      if (o->onStage() && o->effectivelyVisible() && o->effectiveAlpha() > 0)
        problem(std::string("a ") + kv::kindName(o->kind()) + " of a scene that has gone is drawn");
      ++it;
    }
    // Strays on the stage are the current scene's: made after its change began.
    if (!sm.changing())
      for (const auto& c : rt_->stage().children())
        if (!appLevel_.count(c.get()) && c->serial() <= changeMark_ && changes_ > 0)
          problem(std::string("a stray ") + kv::kindName(c->kind()) + " outlived its scene");
    openViews_.clear();
    for (auto& v : rt_->webViews().open()) openViews_.push_back(v);
    for (auto& w : webViewsBefore_)
      if (auto v = w.lock(); v && !v->removed() && sm.current() != sceneBefore)
        problem("a web view outlived the scene that opened it");
  }

  static bool holds(const std::vector<kv::ObjectPtr>& v, const kv::DisplayObject* o) {
    for (auto& c : v)
      if (c.get() == o) return true;
    return false;
  }
  void collect(kv::DisplayObject& o) {
    gone_.push_back(o.weak_from_this());
    if (auto* g = dynamic_cast<kv::Group*>(&o))
      for (auto& c : g->children()) collect(*c);
  }

  // A test finishes once, and its counts add up to its questions (weighted ones aside).
  // True when a test finished in this command.
  bool checkTests(const kv::Scene* sceneBefore, kelvora::TestScene* test, bool wasRunning) {
    if (rt_->scenes().current() != sceneBefore || !test) return false;  // it went, or no test
    const bool done = finished_.count(changes_) > 0;
    if (test->running() && !wasRunning && done) problem("a test ran again after its finish");
    if (test->running() || !wasRunning) return false;
    if (done) problem("a test finished twice");
    finished_.insert(changes_);
    const auto& files = test->spec().files;
    kelvora::AnswerKey key = kelvora::parseKey(kelvora::content::answerKey(test->spec().key));
    int weighted = 0;
    for (const auto& e : key) weighted += e.kind == kelvora::KeyEntry::Kind::Weighted;
    const double sum = kelvora::readNumber(files.benar) + kelvora::readNumber(files.salah) +
                       kelvora::readNumber(files.kosong);
    // The generation that writes its counts by section writes no test-wide files.
    if (!sectioned(test) && sum != test->questionCount() - weighted)
      problem(test->spec().scene + ": the counts add up to " + std::to_string(sum) + ", not " +
              std::to_string(test->questionCount() - weighted));
    return true;
  }
  static bool sectioned(kelvora::TestScene* t) { return t->spec().scene.rfind("tkpa", 0) == 0; }

  // Score and target files hold whole values, and score files change only when a test
  // finishes.
  struct FileState {
    ino_t inode = 0;
    std::string text;
  };
  void snapshotFiles(std::map<std::string, FileState>& into) {
    into.clear();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(docs_, ec)) {
      std::string name = e.path().filename().string();
      if (name.size() < 5 || name.compare(name.size() - 5, 5, ".data") != 0) continue;
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) != 0) continue;
      into[name] = {st.st_ino, ""};
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      into[name].text = ss.str();
    }
  }
  void checkFiles(bool testFinished) {
    // Every write renames a file into the folder, which changes the folder's time.
    struct stat dir {};
    ::stat(docs_.c_str(), &dir);
    const auto stamp = std::make_pair(dir.st_mtim.tv_sec, dir.st_mtim.tv_nsec);
    if (stamp == docsStamp_) return;
    docsStamp_ = stamp;
    std::map<std::string, FileState> now;
    snapshotFiles(now);
    for (const auto& [name, st] : now) {
      const bool score = name.find("benar") != std::string::npos ||
                         name.find("salah") != std::string::npos ||
                         name.find("kosong") != std::string::npos;
      if (score && !wholeNumber(st.text)) problem(name + " holds '" + st.text + "'");
      if (name.rfind("pig", 0) == 0 && !decimal(st.text))
        problem(name + " holds '" + st.text + "'");
      if ((name.rfind("univ", 0) == 0 || name.rfind("jur", 0) == 0) &&
          st.text.find('\0') != std::string::npos)
        problem(name + " holds a NUL");
      auto old = files_.find(name);
      bool written = old == files_.end() || old->second.inode != st.inode;
      if (score && written && !testFinished) problem(name + " was written with no test finishing");
    }
    files_ = std::move(now);
  }
  static bool wholeNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  }
  static bool decimal(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    return ec == std::errc() && end == s.data() + s.size() && v >= 0 && s[0] != '-';
  }

  // --- randomness

  bool chance(double p) { return real(0, 1) < p; }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int uniform(long lo, long hi) {
    return static_cast<int>(std::uniform_int_distribution<long>(lo, hi)(rng_));
  }
  template <size_t N>
  const char* pick(const char* const (&v)[N]) {
    return v[static_cast<size_t>(uniform(0, N - 1))];
  }
  static std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
  }

  std::mt19937_64 rng_;
  fs::path scriptFile_, docs_;
  std::function<void()> beat_;
  Session s_;
  bool small_ = true;
  std::unique_ptr<kv::Runtime> rt_;
  std::vector<std::string> names_;
  std::set<const kv::DisplayObject*> appLevel_;
  std::vector<std::weak_ptr<kv::Group>> seenRoots_;
  std::vector<std::weak_ptr<kv::DisplayObject>> gone_;
  std::vector<std::weak_ptr<kv::WebView>> openViews_, webViewsBefore_;
  uint64_t changeMark_ = 0;
  int changes_ = 0;
  std::set<int> finished_;  // the scene entries (counted by changes_) whose test finished
  std::map<std::string, FileState> files_;
  std::pair<time_t, long> docsStamp_{0, 0};
};

}  // namespace kvmonkey
