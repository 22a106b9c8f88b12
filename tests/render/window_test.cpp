// The window's input mapping, on SDL's dummy display: events are queued before the window
// opens and handled by its frame loop.
#include <sstream>

#include "platform/native/native.h"
#include "platform/render/renderer.h"
#include "render_fixture.h"

using namespace kv;

namespace {

class Window : public kvtest::RenderTest {
 protected:
  void SetUp() override {
    // Has to be set before anything starts SDL's video, which reads the variable to choose its
    // driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    kvtest::RenderTest::SetUp();
    // Without the event subsystem there is no queue to push to before the window opens. SDL counts
    // subsystem starts, so this one is held until TearDown gives it back.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Events left over from an earlier test would be handled first; a stray quit would end the
    // loop before the queued input counts.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    kvtest::RenderTest::TearDown();
  }

  static void mouse(Uint32 type, int x, int y) {
    // SDL_Event is a union, so just the member that belongs to the type is filled in.
    // SDL_PushEvent copies it, which lets the local go out of scope.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      // The held left button makes this motion a drag rather than a hover.
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  }
  static void key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  int runFor(double ms) {
    // Fractions of a millisecond are cut off. The stream lives until runWindow returns, so passing
    // its address is fine.
    std::istringstream script("wait " + std::to_string(static_cast<int>(ms)) + "\n");
    return runWindow(rt(), "Kelvora", &script);
  }
};

TEST_F(Window, MouseIsATouchInContentUnitsAndEscapeAndBackspaceAreTheBackKey) {
  makeRuntime(640, 960);  // scale 2
  std::vector<std::string> seen;
  auto pad = newRect(stage(), 160, 240, 320, 480);
  // The pad covers the content area, and its coordinates are in content units: pixel (360, 500) at
  // scale 2 arrives as 180,250.
  pad->onTouch([&](const TouchEvent& e) {
    seen.push_back(std::string(phaseName(e.phase)) + " " + std::to_string(int(e.x)) + "," +
                   std::to_string(int(e.y)));
    return true;
  });
  rt().addKeyListener([&](const KeyEvent& e) {
    seen.push_back(e.keyName + (e.phase == KeyEvent::Phase::Down ? " down" : " up"));
    return true;
  });
  mouse(SDL_MOUSEBUTTONDOWN, 320, 480);
  mouse(SDL_MOUSEMOTION, 360, 500);
  mouse(SDL_MOUSEBUTTONUP, 360, 500);
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYUP, SDLK_BACKSPACE);
  // A key without a mapping; the expected list has no entry for it.
  key(SDL_KEYDOWN, SDLK_a);
  EXPECT_EQ(runFor(100), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 160,240", "moved 180,250", "ended 180,250",
                                            "back down", "back up", "back down", "back up"}));
}

TEST_F(Window, AClickOnAnAlertButtonPressesItAndNothingReachesTheStage) {
  bool stageTouched = false;
  // Lies under the whole dialog, so a click that slipped through would set the flag.
  newRect(stage(), 160, 240, 320, 480)->onTouch([&](const TouchEvent&) {
    stageTouched = true;
    return true;
  });
  int pressed = 0;
  rt().alerts().show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak"},
                     [&](const AlertEvent& e) { pressed = e.index; });
  AlertLayout L = layoutAlert(rt().alerts().open().back(), rt().metrics());
  // A click on the card but off the buttons does nothing; one on "Tidak" presses it.
  mouse(SDL_MOUSEBUTTONDOWN, int(L.card.centerX()), int(L.titleTop + 3));
  mouse(SDL_MOUSEBUTTONUP, int(L.card.centerX()), int(L.titleTop + 3));
  mouse(SDL_MOUSEBUTTONDOWN, int(L.buttons[1].centerX()), int(L.buttons[1].centerY()));
  mouse(SDL_MOUSEBUTTONUP, int(L.buttons[1].centerX()), int(L.buttons[1].centerY()));
  EXPECT_EQ(runFor(100), 0);
  // The event's index counts from 1: buttons[1] reports 2, and 0 still means no press. Had the
  // first click closed the alert, the second would have found no button.
  EXPECT_EQ(pressed, 2);
  EXPECT_FALSE(rt().alerts().any());
  EXPECT_FALSE(stageTouched);
}

TEST_F(Window, ClosingTheWindowEndsTheLoopAndTheClockFollowsWallTime) {
  // With a script, a wait runs frames on wall time.
  EXPECT_EQ(runFor(300), 0);
  EXPECT_GE(rt().nowMs(), 100);  // loose: a loaded machine may skip frames
  EXPECT_LE(rt().nowMs(), 1000);
  // Without one, the loop runs until the window is closed.
  SDL_Event quit{};
  // Queued beforehand, since runWindow without a script returns only once the window is closed.
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(runWindow(rt(), "Kelvora"), 0);
}

TEST_F(Window, NoDisplayIsOneLineAndStatusOne) {
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    // Only variables that were set are saved, so the others stay unset afterwards. The value is
    // copied into a string before unsetenv can invalidate the pointer.
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    unsetenv(name);
  }
  testing::internal::CaptureStderr();
  int rc = runWindow(rt(), "Kelvora");
  std::string err = testing::internal::GetCapturedStderr();
  // Restored before the checks, so that a failing one cannot leave the environment changed.
  for (auto& [name, v] : saved) setenv(name.c_str(), v.c_str(), 1);
  EXPECT_EQ(rc, 1);
  // Compared as a whole, so an extra line from SDL or elsewhere would fail too.
  EXPECT_EQ(err,
            "kelvora needs a desktop session to open its window; run it with --headless --script "
            "FILE instead\n");
}

}  // namespace
