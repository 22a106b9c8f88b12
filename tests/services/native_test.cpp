// Alerts and the system services.
#include "platform/native/native.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/runtime/runtime.h"

namespace {

using Action = kv::AlertEvent::Action;

// Declaration order matters: alerts refers to a member of rt, so rt has to be built first. events
// collects what the listeners were told, in order of arrival.
struct AlertsTest : ::testing::Test {
  kv::Runtime rt;
  kv::Alerts& alerts = rt.alerts();
  std::vector<std::pair<Action, int>> events;
  // The listener keeps a pointer to the fixture, so it may run only while the fixture is alive.
  kv::AlertListener record() {
    return [this](const kv::AlertEvent& e) { events.emplace_back(e.action, e.index); };
  }
};

TEST_F(AlertsTest, ClickGivesTheOneBasedIndexAfterClosing) {
  for (int button : {1, 2, 3}) {
    events.clear();
    // Starts as true so that a listener that never runs fails the check below as well.
    bool openDuringListener = true;
    alerts.show("Peringatan", "Keluar dari aplikasi?", {"Ya", "Tidak", "Nanti"},
                [&](const kv::AlertEvent& e) {
                  openDuringListener = alerts.any();
                  events.emplace_back(e.action, e.index);
                });
    ASSERT_TRUE(alerts.click(button));
    EXPECT_EQ(events, (std::vector<std::pair<Action, int>>{{Action::Clicked, button}}));
    EXPECT_FALSE(openDuringListener) << "the alert is closed before its listener runs";
  }
}

TEST_F(AlertsTest, NoSuchButtonLeavesTheAlertOpen) {
  EXPECT_FALSE(alerts.click(1)) << "no alert";
  EXPECT_FALSE(alerts.cancelTop());
  alerts.show("", "Download Darvanti?", {"Ya", "Tidak"}, record());
  // With two buttons the valid indexes are 1 and 2. 0 and 3 lie just outside them, and none of the
  // bad values may close the alert or reach the listener.
  for (int bad : {0, 3, -1}) EXPECT_FALSE(alerts.click(bad)) << bad;
  EXPECT_EQ(alerts.open().size(), 1u);
  EXPECT_TRUE(events.empty());
  // One without buttons can only be cancelled; one without a listener closes quietly.
  alerts.show("Info", "no buttons", {});
  EXPECT_FALSE(alerts.click(1));
  EXPECT_TRUE(alerts.cancelTop());
  // Only the buttonless alert went. The one opened before it is still waiting for an answer.
  EXPECT_EQ(alerts.open().size(), 1u);
}

TEST_F(AlertsTest, AlertsStackAndTheTopmostAnswers) {
  int first = alerts.show("A", "first", {"Ya"}, record());
  int second = alerts.show("B", "second", {"Ya", "Tidak"}, record());
  EXPECT_NE(first, second);
  ASSERT_EQ(alerts.open().size(), 2u);
  EXPECT_EQ(alerts.open().back().title, "B");

  // Opening the alerts may already have marked the runtime dirty. Clearing the mark first ties the
  // check below to the click.
  rt.clearDirty();
  ASSERT_TRUE(alerts.click(2));
  EXPECT_TRUE(rt.dirty());
  EXPECT_EQ(alerts.open().back().title, "A");
  EXPECT_TRUE(alerts.cancelTop());
  EXPECT_FALSE(alerts.any());
  // A cancel reports index 0, which can't be mistaken for a button because buttons count from 1.
  EXPECT_EQ(events,
            (std::vector<std::pair<Action, int>>{{Action::Clicked, 2}, {Action::Cancelled, 0}}));
}

TEST_F(AlertsTest, CancelByIdClosesThatAlertOnly) {
  int bottom = alerts.show("A", "bottom", {"Ya"}, record());
  // Opened without a listener, so the one recorded event can only come from cancelling the bottom
  // alert.
  alerts.show("B", "top", {"Ya"});
  alerts.cancel(bottom);
  alerts.cancel(bottom);  // already closed: nothing
  alerts.cancel(999);
  ASSERT_EQ(alerts.open().size(), 1u);
  EXPECT_EQ(alerts.open()[0].title, "B");
  EXPECT_EQ(events, (std::vector<std::pair<Action, int>>{{Action::Cancelled, 0}}));
}

TEST_F(AlertsTest, ListenerMayOpenTheNextAlert) {
  alerts.show("Mohon maaf", "video?", {"Ya", "Tidak"},
              [&](const kv::AlertEvent&) { alerts.show("Error!", "again", {"OK"}); });
  // The listener opens its alert from inside click(). One open alert afterwards means the answered
  // one is gone and the new one was not closed along with it.
  ASSERT_TRUE(alerts.click(1));
  ASSERT_EQ(alerts.open().size(), 1u);
  EXPECT_EQ(alerts.open()[0].title, "Error!");
}

TEST(SystemTest, DocumentsPathTakesOnlyPlainNames) {
  kv::Runtime rt;
  const std::string& dir = rt.system().documentsDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_EQ(rt.system().documentsPath("tkdbenar1.data"), dir + "/tkdbenar1.data");
  // An empty result is the refusal. A backslash counts as a separator too, and "x..y" shows that
  // two dots are refused even in the middle of a name.
  for (const char* bad : {"", "../secret", "..", "a/b", "/etc/passwd", "a\\b", "x..y"})
    EXPECT_EQ(rt.system().documentsPath(bad), "") << bad;
}

TEST(SystemTest, DocumentsDirIsMadeOrFresh) {
  // Copies, because the names are still needed after the runtimes that gave them are gone.
  std::string a, b;
  {
    kv::Runtime one;
    a = one.system().documentsDir();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // second runtime starts.
    std::ofstream(one.system().documentsPath("x.data")) << "7";
  }
  {
    kv::Runtime two;
    b = two.system().documentsDir();
    EXPECT_FALSE(std::filesystem::exists(two.system().documentsPath("x.data")))
        << "each runtime without a directory gets an empty one of its own";
  }
  EXPECT_NE(a, b);

  kv::RuntimeOptions o;
  // Two levels below a, so the runtime has to make the missing parent as well as the directory
  // itself.
  o.documentsDir = a + "/nested/deeper";
  kv::Runtime given(o);
  EXPECT_EQ(given.system().documentsDir(), o.documentsDir);
  EXPECT_TRUE(std::filesystem::is_directory(o.documentsDir));
  std::filesystem::remove_all(a);
  std::filesystem::remove_all(b);
}

TEST(SystemTest, PlatformDateAndModesComeFromOptionsAndAreRecorded) {
  kv::RuntimeOptions o;
  o.platformName = "Android";
  o.platformVersion = "4.4.2";
  o.date = kv::LocalDate{2022, 11, 29};
  o.resourceDir = "/res";
  kv::Runtime rt(o);
  kv::System& s = rt.system();
  EXPECT_EQ(s.platformName(), "Android");
  EXPECT_EQ(s.platformVersion(), "4.4.2");
  kv::LocalDate d = s.localDate();
  // Packs the date into one number so that a single check covers all three fields: 2022 * 10000 +
  // 11 * 100 + 29 = 20221129.
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20221129);
  EXPECT_EQ(s.resourcePath("image/t1.png"), "/res/image/t1.png");

  EXPECT_EQ(s.statusBar(), "default");
  EXPECT_FALSE(s.immersive());
  s.setImmersive("sticky");
  EXPECT_EQ(s.immersive(), "sticky");
  s.openURL("market://details?id=com.darvanti.app");  // no window: recorded, nothing run
  EXPECT_EQ(s.openedURLs(), (std::vector<std::string>{"market://details?id=com.darvanti.app"}));
  EXPECT_FALSE(s.quitRequested());
  s.quit();
  EXPECT_TRUE(s.quitRequested());
}

// In the window the address goes to the desktop's opener as one argument, never through a
// shell. A stand-in opener on PATH records what it was given.
TEST(SystemTest, OpenURLHandsTheAddressToTheOpenerAsOneArgument) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("kv-opener-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path log = dir / "args";
  {
    std::ofstream script(dir / "xdg-open");
    // Writes each argument in brackets on its own line. The output goes to a .tmp file that is
    // then renamed, so once the log exists it is complete and the wait below can't read half of
    // it. Streaming a path puts it in double quotes, which makes it one word for the shell.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " << log << ".tmp\n"
           << "mv " << log << ".tmp " << log << "\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  kv::RuntimeOptions o;
  o.window = true;
  kv::Runtime rt(o);
  std::vector<std::string> console;
  rt.setConsoleSink([&](const std::string& l) { console.push_back(l); });
  // The space, the semicolon, the ampersand and $( ) all mean something to a shell. Had one split
  // or expanded the address, the log would not hold it whole inside one pair of brackets.
  const std::string url = "https://example.org/a b?x=1;touch /tmp/kv-pwned&y=$(id)";
  rt.system().openURL(url);
  rt.system().openURL("--help");  // would be read as an option: refused
  ::setenv("PATH", oldPath.c_str(), 1);

  // The opener runs as a process of its own, so the log is polled for up to 200 * 10 ms = 2 s.
  for (int i = 0; i < 200 && !fs::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a second call would land now
  std::ifstream in(log);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "[" + url + "]\n");
  // Both addresses are recorded, although only the first one reached the opener.
  EXPECT_EQ(rt.system().openedURLs().size(), 2u);
  EXPECT_EQ(console.size(), 1u);
  fs::remove_all(dir);
}

}  // namespace
