// The script interpreter and its answers, in-process on a small scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/host/driver.h"
#include "platform/native/native.h"
#include "platform/scene/scene.h"
#include "platform/webview/webview.h"
#include "platform/widgets/widgets.h"

namespace {

using Phase = kv::TouchEvent::Phase;

// One touch as the pad's listener received it. The frame number lets a test check how far apart in
// frames two events arrived, not just their order.
struct Touch {
  Phase phase;
  double x, y;
  int64_t frame;
};

// A pad that listens, a button, a text, a cover that does not listen and a faded branch.
class DummyScene : public kv::Scene {
 public:
  // The records belong to the fixture and are only referenced here, so what a scene recorded can
  // still be read after a goto has replaced it.
  DummyScene(std::vector<Touch>& touches, std::vector<std::string>& events)
      : touches_(touches), events_(events) {}
  kv::GroupPtr create() override {
    auto root = kv::newGroup();
    // The position is the centre, so the pad covers x 60 to 140 and y 70 to 130. The scripts below
    // pick their pad coordinates from that area.
    auto pad = kv::newRect(root.get(), 100, 100, 80, 60);
    pad->setFill(1, 0, 0);
    // The listener captures a plain pointer because it is stored in the pad itself; capturing the
    // owning pointer would make the pad keep itself alive.
    kv::DisplayObject* p = pad.get();
    pad->onTouch([this, p](const kv::TouchEvent& e) {
      // While the pad has the focus for this touch id, later events of the touch come to it. The
      // focus is given back on Ended so that it does not hold on to later touches.
      if (e.phase == Phase::Began) kv::rt().setFocus(p, e.id);
      if (e.phase == Phase::Ended) kv::rt().setFocus(nullptr, e.id);
      // Adds one entry per event, so the tests can count events exactly: a tap leaves two, Began
      // and Ended.
      touches_.push_back({e.phase, e.x, e.y, kv::rt().frameCount()});
      return true;
    });
    pad->onTap([this](const kv::TapEvent&) {
      events_.push_back("tap");
      return true;
    });

    // Over the pad's centre: draws, listens to nothing, so touches go through.
    auto cover = kv::newRect(root.get(), 100, 105, 80, 20);
    // The cover spans y 95 to 115, so a tap at 100 100 lands on it first and reaches the pad only
    // because the cover has no listener. Its half-transparent fill and its stroke are what the
    // dump test looks for.
    cover->setFill(0, 0, 1, 0.5);
    cover->setStroke({0, 1, 0, 1}, 2);

    kv::newText(root.get(), "Halo", 160, 300, kv::kSystemFontBold, 20);

    // Two buttons on one spot showing one image: the upper one is at alpha 0 and takes nothing.
    for (const char* which : {"lower", "upper"}) {
      kv::ButtonSpec s;
      s.defaultFile = "image/go.png";
      s.width = 60;
      s.height = 40;
      s.x = 160;
      s.y = 400;
      // Each button's handler captures its own copy of the name, so the recorded event tells which
      // of the two was released.
      std::string name = which;
      s.onRelease = [this, name] { events_.push_back(name); };
      auto b = kv::newButton(root.get(), s);
      // The upper button is created last and so lies on top; without alpha 0 it would take the tap
      // meant for the lower one.
      if (name == "upper") b->setAlpha(0);
    }
    // A picture nobody listens to.
    auto still = kv::newImageRect(root.get(), "image/still.png", 30, 30);
    still->setPosition(40, 440);

    auto faded = kv::newGroup(root.get());
    faded->setAlpha(0);
    // Placed at 10, 10, where nothing else is, so the dump test can prove by those coordinates
    // alone that the branch is left out.
    kv::newRect(faded.get(), 10, 10, 5, 5);
    return root;
  }

 private:
  std::vector<Touch>& touches_;
  std::vector<std::string>& events_;
};

// A scene with nothing in it, for tests that need only a second name to change to.
class Blank : public kv::Scene {
 public:
  kv::GroupPtr create() override { return std::make_shared<kv::Group>(); }
};

kv::RuntimeOptions options() {
  kv::RuntimeOptions o;
  o.resourceDir = KELVORA_TEST_RESOURCES;
  return o;
}

// Each test gets a new runtime standing in the dummy scene, with empty records. Scripts act on
// that one runtime, so scene, clock and open alerts carry over from one run() to the next within a
// test.
struct ScriptTest : ::testing::Test {
  kv::Runtime rt{options()};
  std::vector<Touch> touches;
  std::vector<std::string> events;
  std::vector<std::string> console;
  std::string out, err;

  ScriptTest() {
    rt.setConsoleSink([this](const std::string& l) { console.push_back(l); });
    rt.scenes().registerScene("dummy",
                              [this] { return std::make_unique<DummyScene>(touches, events); });
    rt.scenes().gotoScene("dummy");
    // Lets the change to the dummy scene finish first; a goto asked for while a change is under
    // way would be ignored.
    rt.advance(100);
    touches.clear();
  }
  // Runs a script from text and returns its code: 0 when it ran through or the app quit, 2 on an
  // error. out and err are replaced on each call, so they must be checked before the next run.
  int run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream o, e;
    int rc = kv::runScript(rt, in, o, e);
    out = o.str();
    err = e.str();
    return rc;
  }
  // Splits the answers of the latest run, without their line ends.
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  // The dump line of the first drawn object whose line contains all the parts.
  std::string dumped(const std::vector<std::string>& parts) {
    // This is a new run, so afterwards out and lines() hold this dump. When no line matches, the
    // result is an empty string, and a search for a field in it fails as it should.
    EXPECT_EQ(run("dump\n"), 0) << err;
    for (auto& l : lines()) {
      bool all = true;
      for (auto& p : parts) all = all && l.find(p) != std::string::npos;
      if (all) return l;
    }
    return "";
  }
};

// The script mixes in a comment line, an empty line, a line of blanks, a trailing comment and a
// carriage return, all of which must be skipped without an answer or an error.
TEST_F(ScriptTest, TapTouchAndCommentsReachTheScene) {
  // The touch ends far from where it began, so it makes no tap of its own.
  EXPECT_EQ(run("# a replay\n\n   \ntap 100 100   # on the pad\ntouch began 70 80\r\n"
                "touch moved 95 96\ntouch ended 135 125\n"),
            0)
      << err;
  EXPECT_EQ(out, "") << "only dump and state answer";
  // The tap gives two events and the three touch commands one each. This has to be fatal, as the
  // checks below index into the list.
  ASSERT_EQ(touches.size(), 5u);
  EXPECT_EQ(touches[0].phase, Phase::Began);
  EXPECT_EQ(touches[1].phase, Phase::Ended);
  EXPECT_EQ(events, std::vector<std::string>{"tap"});
  EXPECT_EQ(touches[3].phase, Phase::Moved);
  EXPECT_DOUBLE_EQ(touches[3].x, 95);
  EXPECT_DOUBLE_EQ(touches[4].y, 125);
}

// One Began, four Moved and one Ended make six events. The x distance of 60 in four steps is 15 a
// step: 85, 100, 115, 130. The last Moved is thus already at the end point, and Ended repeats it.
TEST_F(ScriptTest, DragMovesAFrameApartAndEndsAtTheSecondPoint) {
  ASSERT_EQ(run("drag 70 80 130 120 4\n"), 0) << err;
  ASSERT_EQ(touches.size(), 6u);
  EXPECT_EQ(touches.front().phase, Phase::Began);
  EXPECT_DOUBLE_EQ(touches.front().x, 70);
  const double xs[] = {85, 100, 115, 130};
  for (int i = 0; i < 4; ++i) {
    const Touch& t = touches[1 + i];
    EXPECT_EQ(t.phase, Phase::Moved);
    EXPECT_DOUBLE_EQ(t.x, xs[i]);
    // touches[i] is the event before this Moved one, so the first Moved must also come one frame
    // after Began.
    EXPECT_EQ(t.frame, touches[i].frame + 1) << "moved event " << i + 1;
  }
  EXPECT_EQ(touches.back().phase, Phase::Ended);
  EXPECT_DOUBLE_EQ(touches.back().x, 130);
  EXPECT_DOUBLE_EQ(touches.back().y, 120);

  touches.clear();
  ASSERT_EQ(run("drag 70 80 130 120\n"), 0) << err;
  EXPECT_EQ(touches.size(), 12u) << "ten moved events by default";
}

TEST_F(ScriptTest, TapImageTapsTheTouchableButton) {
  ASSERT_EQ(run("tap-image image/go.png\n"), 0) << err;
  EXPECT_EQ(events, std::vector<std::string>{"lower"}) << "the alpha-0 button on top takes nothing";

  // A drawn image that takes no touch is as much an error as one that is not on the screen at all;
  // neither becomes a silent tap.
  EXPECT_EQ(run("tap-image image/still.png\n"), 2);
  EXPECT_NE(err.find("line 1"), std::string::npos) << err;
  EXPECT_EQ(run("tap-image image/none.png\n"), 2);
}

TEST_F(ScriptTest, WaitRunsTheClockAndStopsWhenTheAppQuits) {
  double start = rt.nowMs();
  ASSERT_EQ(run("wait 1000\n"), 0);
  // The clock advances in frames of 1000/30 ms, so the sum is compared with a small tolerance.
  EXPECT_NEAR(rt.nowMs() - start, 1000, 0.01);

  // The quit falls due 200 ms into a wait of 5000. The wait must end within one frame of it, the
  // answer is the quit line instead of the state, and the code is still 0, since quitting is no
  // script error.
  rt.delay(200, [] { kv::rt().system().quit(); });
  start = rt.nowMs();
  EXPECT_EQ(run("wait 5000\nstate\n"), 0);
  EXPECT_EQ(out, "@ quit\n") << "nothing runs after the quit";
  EXPECT_NEAR(rt.nowMs() - start, 200, 1000.0 / 30 + 0.01);
}

TEST_F(ScriptTest, QuitFromAnAlertAnswer) {
  // Button numbers start at 1, in the script as in the event, so "alert 1" answers "Ya". The quit
  // happens inside the listener, and the dump after it must not run.
  rt.alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"},
                   [](const kv::AlertEvent& e) {
                     if (e.action == kv::AlertEvent::Action::Clicked && e.index == 1)
                       kv::rt().system().quit();
                   });
  EXPECT_EQ(run("alert 1\ndump\n"), 0);
  EXPECT_EQ(out, "@ quit\n");
}

// With a wait function passed in, the interpreter calls it for explicit waits and also for the
// pauses inside a drag: 250 once, then one frame for each of the two steps, three calls in all.
// run() passes no such function, hence the streams of its own here.
TEST_F(ScriptTest, WaitCanBeHandedIn) {
  std::vector<double> waits;
  std::istringstream in("wait 250\ndrag 0 0 10 10 2\n");
  std::ostringstream o, e;
  EXPECT_EQ(kv::runScript(rt, in, o, e, [&](double ms) { waits.push_back(ms); }), 0);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0], 250);
  EXPECT_NEAR(waits[1], 1000.0 / 30, 1e-9);
}

// Without a phase the command sends Down and then Up; with one it sends just that phase. The three
// commands therefore give four events.
TEST_F(ScriptTest, BackKeyPhases) {
  std::vector<kv::KeyEvent::Phase> seen;
  rt.addKeyListener([&](const kv::KeyEvent& e) {
    if (e.keyName == "back") seen.push_back(e.phase);
    return true;
  });
  ASSERT_EQ(run("key back\nkey back up\nkey back down\n"), 0) << err;
  using P = kv::KeyEvent::Phase;
  EXPECT_EQ(seen, (std::vector<P>{P::Down, P::Up, P::Up, P::Down}));
}

TEST_F(ScriptTest, AlertButtonsAndCancel) {
  std::vector<std::string> answers;
  auto listener = [&](const kv::AlertEvent& e) {
    answers.push_back(e.action == kv::AlertEvent::Action::Clicked ? std::to_string(e.index)
                                                                  : "cancel");
  };
  rt.alerts().show("A", "", {"Ya", "Tidak"}, listener);
  rt.alerts().show("B", "", {"OK"}, listener);
  // The commands answer the alert shown last. "cancel" must close B, because "alert 2" then needs
  // A's second button; had A been closed first, B with its single button would have made the
  // script fail.
  ASSERT_EQ(run("alert cancel\nalert 2\n"), 0) << err;
  EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "2"}));
  EXPECT_FALSE(rt.alerts().any());

  rt.alerts().show("C", "", {"Ya", "Tidak"}, listener);
  EXPECT_EQ(run("alert 3\n"), 2);
  EXPECT_NE(err.find("no button 3"), std::string::npos) << err;
  EXPECT_TRUE(rt.alerts().any()) << "a wrong answer leaves the alert open";
}

TEST_F(ScriptTest, GotoChangesTheSceneAsAButtonWouldAndNamesTheKnownOnesOtherwise) {
  rt.scenes().registerScene("paket 1", [] { return std::make_unique<Blank>(); });
  // The scene name contains a space, so goto has to take the rest of the line as the name. State
  // already reports the new scene before any time has passed.
  ASSERT_EQ(run("goto paket 1\nstate\n"), 0) << err;
  EXPECT_EQ(lines().at(0).rfind("@ {\"scene\":\"paket 1\",", 0), 0u) << out;
  rt.advance(100);
  EXPECT_FALSE(rt.scenes().changing()) << "the scene left went with the change";

  EXPECT_EQ(run("goto dummy\ngoto paket 1\nstate\n"), 0) << err;
  EXPECT_EQ(lines().at(0).rfind("@ {\"scene\":\"dummy\",", 0), 0u)
      << "a change asked for during another is ignored, as the app's buttons are: " << out;

  // The wait lets the pending change finish. "paket" is only the beginning of a known name and
  // must not match it; the error lists the known scenes, and the scene stays as it was.
  EXPECT_EQ(run("wait 100\ngoto paket\ntap 100 100\n"), 2);
  EXPECT_EQ(err,
            "kelvora: script line 2: unknown scene 'paket' (the scenes are: dummy, paket 1)\n");
  EXPECT_EQ(rt.scenes().currentName(), "dummy");
  for (const auto& l : console)
    EXPECT_EQ(l.find("Scene not found"), std::string::npos) << "nothing was asked of the manager";
}

// The second "ad close" finds no ad on screen: it sends no event and is no error. "ad fail" sends
// nothing by itself either, but makes the load after the script report a failure.
TEST_F(ScriptTest, AdControls) {
  std::vector<std::string> ads;
  rt.ads().init("", [&](const kv::AdEvent& e) { ads.push_back(e.phase + ":" + e.type); });
  rt.advance(600);
  ASSERT_TRUE(rt.ads().initialised());
  // Drops the events of the initialisation, so that the list compared below starts with the video.
  ads.clear();
  rt.ads().show("rewardedVideo");
  ASSERT_EQ(run("ad complete\nad close\nad close\nad fail\n"), 0) << err;
  rt.ads().load("interstitial");
  EXPECT_EQ(ads, (std::vector<std::string>{"displayed:rewardedVideo", "playbackEnded:rewardedVideo",
                                           "closed:rewardedVideo", "failed:interstitial"}));
}

TEST_F(ScriptTest, DumpListsDrawnObjectsWithTheirFields) {
  // The pad: listens, and its centre is under the cover, which lets touches through.
  EXPECT_EQ(dumped({"\"kind\":\"rect\"", "\"x\":100,\"y\":100"}),
            "@ {\"kind\":\"rect\",\"x\":100,\"y\":100,\"w\":80,\"h\":60,\"alpha\":1,"
            "\"fill\":[1,0,0,1],\"stroke\":null,\"touchable\":true}");
  std::string cover = dumped({"\"kind\":\"rect\"", "\"y\":105"});
  EXPECT_NE(cover.find("\"alpha\":1,\"fill\":[0,0,1,0.5],\"stroke\":[0,1,0,1],\"touchable\":false"),
            std::string::npos)
      << cover;
  // A text line gives the system bold font under a name of its own in angle brackets. The check
  // stops before the measured size.
  EXPECT_NE(dumped({"\"kind\":\"text\""})
                .find("{\"kind\":\"text\",\"text\":\"Halo\",\"font\":\"<system-bold>\",\"size\":20,"
                      "\"x\":160,\"y\":300,"),
            std::string::npos);
  EXPECT_NE(dumped({"image/still.png"})
                .find("\"x\":40,\"y\":440,\"w\":30,\"h\":30,\"alpha\":1,"
                      "\"fill\":[1,1,1,1],\"stroke\":null,\"touchable\":false"),
            std::string::npos);

  // Of the two buttons only the lower one draws; its image is touchable through the button.
  run("dump\n");
  int goImages = 0;
  for (auto& l : lines()) {
    EXPECT_EQ(l.rfind("@ {", 0), 0u) << l;
    EXPECT_EQ(l.back(), '}') << l;
    if (l.find("\"image\":\"image/go.png\"") != std::string::npos) {
      ++goImages;
      EXPECT_NE(l.find("\"touchable\":true"), std::string::npos) << l;
    }
    EXPECT_EQ(l.find("\"x\":10,\"y\":10"), std::string::npos) << "the faded branch is not drawn";
  }
  EXPECT_EQ(goImages, 1);

  // Bottom to top: the pad comes before the cover, and before the text.
  auto all = lines();
  // Index of the first line containing the part, or -1 when there is none. Lines come in drawing
  // order, so a smaller index means further down in the stack.
  auto at = [&](const std::string& part) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].find(part) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  EXPECT_LT(at("\"y\":100,\"w\":80"), at("\"y\":105,\"w\":"));
  EXPECT_LT(at("\"y\":105,\"w\":"), at("\"text\":\"Halo\""));
}

TEST_F(ScriptTest, NothingOnTheStageIsTouchableUnderAnAlertOrAWebView) {
  rt.alerts().show("Peringatan", "", {"Ya"});
  EXPECT_NE(dumped({"\"x\":100,\"y\":100"}).find("\"touchable\":false"), std::string::npos);
  // tap-image follows the same rule as the dump: under an open alert the button cannot be reached,
  // so the command fails.
  EXPECT_EQ(run("tap-image image/go.png\n"), 2);
  rt.alerts().cancelTop();

  // The view is created by its corner and covers x 0 to 320, y 0 to 200. The pad's centre lies
  // inside and the button at y 400 outside, so only the pad loses its touches. The dump gives the
  // view by its centre, 160, 100, and lists it last.
  auto view = rt.webViews().create(0, 0, 320, 200);
  view->request("file:///doc.html");
  EXPECT_NE(dumped({"\"x\":100,\"y\":100"}).find("\"touchable\":false"), std::string::npos);
  auto all = lines();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(),
            "@ {\"kind\":\"webview\",\"url\":\"file:///doc.html\",\"x\":160,\"y\":100,"
            "\"w\":320,\"h\":200,\"alpha\":1,\"touchable\":true}");
  EXPECT_NE(dumped({"image/go.png"}).find("\"touchable\":true"), std::string::npos)
      << "the button lies below the view";
}

// Compares the whole line, so a new, renamed or reordered field has to be added here too. The time
// is given in whole milliseconds, hence the same rounding for the expected value.
TEST_F(ScriptTest, StateLine) {
  rt.system().setImmersive("sticky");
  rt.alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"});
  ASSERT_EQ(run("state\n"), 0) << err;
  auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  char time[32];
  std::snprintf(time, sizeof time, "%.0f", rt.nowMs());
  EXPECT_EQ(l[0], std::string("@ {\"scene\":\"dummy\",\"time\":") + time +
                      ",\"alerts\":[{\"title\":\"Peringatan\",\"text\":\"Keluar dari aplikasi?\","
                      "\"buttons\":[\"Ya\",\"Tidak\"]}],\"banner\":false,\"ad\":null,"
                      "\"ads\":{\"show_banner\":0,\"load_interstitial\":0,\"show_interstitial\":0,"
                      "\"load_rewarded\":0,\"show_rewarded\":0,\"second\":{\"show_banner\":0,"
                      "\"load_interstitial\":0,\"show_interstitial\":0,\"load_rewarded\":0,"
                      "\"show_rewarded\":0}},\"status_bar\":\"default\",\"immersive\":\"sticky\","
                      "\"quit\":false}");
}

// The counters count calls, not successes: the interstitial asked for during the video raises its
// count to 1, while "ad" still names the video. stateJson is called directly, so the text has no
// "@ " in front.
TEST_F(ScriptTest, StateCountsAdsAndShowsTheAdOnScreen) {
  rt.ads().init("", {});
  rt.advance(600);
  rt.ads().show("banner");
  rt.ads().load("rewardedVideo");
  rt.ads().show("rewardedVideo");
  rt.ads().show("interstitial");  // while the video is on screen: counted only
  std::string s = kv::stateJson(rt);
  EXPECT_NE(s.find("\"banner\":true,\"ad\":\"rewardedVideo\",\"ads\":{\"show_banner\":1,"
                   "\"load_interstitial\":0,\"show_interstitial\":1,\"load_rewarded\":1,"
                   "\"show_rewarded\":1,"),
            std::string::npos)
      << s;
}

TEST_F(ScriptTest, JsonStringsAreEscapedAndUtf8) {
  // Quote, backslash, control characters, and 0x93/0x94 (Windows-1252 curly quotes).
  rt.alerts().show("a\"b\\c\n\t\x01\x7f", "\x93Ya\x94 \xc3\xa9", {});
  std::string s = kv::stateJson(rt);
  EXPECT_NE(s.find("\"title\":\"a\\\"b\\\\c\\n\\t\\u0001\\u007f\""), std::string::npos) << s;
  EXPECT_NE(s.find("\"text\":\"\xe2\x80\x9cYa\xe2\x80\x9d \xc3\xa9\""), std::string::npos)
      << "valid UTF-8 stays, other bytes are read as Windows-1252: " << s;

  auto t = kv::newText(nullptr, "say \"hi\"\n", 50, 50, kv::kSystemFontBold, 10);
  EXPECT_NE(dumped({"\"kind\":\"text\"", "say"}).find("\"text\":\"say \\\"hi\\\"\\n\""),
            std::string::npos);
}

TEST_F(ScriptTest, ShotWritesAPng) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  auto dir =
      std::filesystem::temp_directory_path() / ("kv-driver-shot-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = (dir / "screen.png").string();
  ASSERT_EQ(run("shot " + file + "\n"), 0) << err;
  std::ifstream png(file, std::ios::binary);
  // Starts as zeros, so a missing or too short file fails the comparison. The signature has no
  // zero byte, so it can be compared with a plain string literal.
  char sig[8] = {};
  png.read(sig, 8);
  EXPECT_EQ(std::string(sig, 8), "\x89PNG\r\n\x1a\n");
  std::filesystem::remove_all(dir);

  EXPECT_EQ(run("shot /nonexistent-dir/x/screen.png\n"), 2);
  EXPECT_NE(err.find("screenshot"), std::string::npos) << err;
}

TEST_F(ScriptTest, ScriptErrorsNameTheLineAndStop) {
  const char* bad[] = {
      "jump 1 2",   // unknown command
      "tap 1",      // too few numbers
      "tap 1 2 3",  // too many
      "tap 1x 2",   // malformed number
      "tap nan 2",
      "wait",
      "wait -5",
      "wait 1e999",
      "wait 1e300",  // past the clock's range
      "touch press 1 2",
      "drag 1 2 3",
      "drag 1 2 3 4 -1",
      "drag 1 2 3 4 2.5",
      "key home",
      "key back sideways",
      "alert 1",  // no alert open
      "alert cancel",
      "ad explode",
      "tap-image",
      "shot",
      "goto",
      "goto nowhere",
      "dump all",
      "state now",
  };
  for (const char* cmd : bad) {
    events.clear();
    int rc = run(std::string("# first\n") + cmd + "\ntap 100 100\n");
    EXPECT_EQ(rc, 2) << cmd;
    EXPECT_EQ(err.rfind("kelvora: script line 2: ", 0), 0u) << cmd << " -> " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << cmd << " -> " << err;
    EXPECT_TRUE(events.empty()) << cmd << ": the script stops at the error";
  }
}

// A stream that cannot be read must not pass for an empty script, which would look like success.
// run() builds its own good stream, so the interpreter is called directly.
TEST_F(ScriptTest, AnUnreadableStreamIsAnError) {
  std::istringstream in("state\n");
  in.setstate(std::ios::badbit);
  std::ostringstream o, e;
  EXPECT_EQ(kv::runScript(rt, in, o, e), 2);
  EXPECT_NE(e.str().find("cannot read"), std::string::npos);
}

}  // namespace
