// The command line: defaults, every option, and the bad ones.
#include "platform/host/command_line.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The command is empty when the arguments were refused; err then holds the message and the usage.
struct Parsed {
  std::optional<kv::CommandLine> cmd;
  std::string err;
};

Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "kelvora");
  // The pointers are taken only after the program name is inserted, because the insertion moves
  // the strings. There is no closing null pointer, so the parser has to go by the count.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream err;
  Parsed p;
  p.cmd = kv::parseCommandLine(static_cast<int>(argv.size()), argv.data(), err);
  p.err = err.str();
  return p;
}

// Sets an environment variable for the scope of a test.
struct Env {
  std::string name;
  // Empty means the variable was not set at all, which the destructor must tell apart from one set
  // to an empty string.
  std::optional<std::string> old;
  Env(const char* n, const char* value) : name(n) {
    // Copied before the change below, since setenv and unsetenv may invalidate the pointer that
    // getenv returned.
    if (const char* v = std::getenv(n)) old = v;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~Env() {
    if (old)
      setenv(name.c_str(), old->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

TEST(CommandLine, DefaultsOpenAWindowOnTheHost) {
  // Fixed here so that the documents directory expected below does not depend on who runs the
  // test.
  Env xdg("XDG_DATA_HOME", "/tmp/xdg-data");
  auto p = parse({});
  ASSERT_TRUE(p.cmd) << p.err;
  const auto& o = p.cmd->runtime;
  EXPECT_FALSE(p.cmd->headless);
  EXPECT_TRUE(o.window);
  EXPECT_EQ(p.cmd->script, "");
  EXPECT_EQ(p.cmd->scene, "") << "start-up leads to the main menu";
  EXPECT_EQ(o.pixelWidth, 360);
  EXPECT_EQ(o.pixelHeight, 780);
  EXPECT_EQ(o.safeTop, 0);
  EXPECT_EQ(o.safeBottom, 0);
  // The default platform is the host as uname reports it, so the expected values are read at run
  // time and not written down.
  struct utsname host;
  ASSERT_EQ(uname(&host), 0);
  EXPECT_EQ(o.platformName, host.sysname);
  EXPECT_EQ(o.platformVersion, host.release);
  EXPECT_EQ(o.documentsDir, "/tmp/xdg-data/kelvora");
  // The parser runs inside the test program, so the executable whose directory it finds is the
  // test binary, not the app.
  EXPECT_EQ(o.resourceDir, std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
  EXPECT_FALSE(o.date);
  EXPECT_FALSE(o.secondAdSdk);
  EXPECT_TRUE(p.err.empty());
}

TEST(CommandLine, DocumentsFallBackToHomeWithoutAnAbsoluteXdgDir) {
  Env home("HOME", "/home/ani");
  // Unset, empty and relative all count as no usable directory. The cast gives the list one
  // element type; a bare nullptr beside string literals would not compile.
  for (const char* xdg : {(const char*)nullptr, "", "relative/dir"}) {
    // Restored at the end of each round, while the HOME setting outlasts the loop.
    Env x("XDG_DATA_HOME", xdg);
    auto p = parse({});
    ASSERT_TRUE(p.cmd);
    EXPECT_EQ(p.cmd->runtime.documentsDir, "/home/ani/.local/share/kelvora")
        << "XDG_DATA_HOME=" << (xdg ? xdg : "(unset)");
  }
}

TEST(CommandLine, EveryOptionIsTaken) {
  // The values differ from the defaults, so an option that was accepted but ignored would show.
  // "paket 1" checks that a value with a space stays whole.
  auto p = parse({"--headless", "--script", "-", "--screen", "1080x2340", "--safe-area", "88,120",
                  "--platform", "Android:4.4.2", "--documents", "/tmp/d", "--date", "2024-02-29",
                  "--resources", "/opt/kv", "--second-ad-sdk", "--scene", "paket 1"});
  ASSERT_TRUE(p.cmd) << p.err;
  const auto& o = p.cmd->runtime;
  EXPECT_TRUE(p.cmd->headless);
  EXPECT_FALSE(o.window);
  EXPECT_EQ(p.cmd->script, "-");
  EXPECT_EQ(o.pixelWidth, 1080);
  EXPECT_EQ(o.pixelHeight, 2340);
  EXPECT_EQ(o.safeTop, 88);
  EXPECT_EQ(o.safeBottom, 120);
  EXPECT_EQ(o.platformName, "Android");
  EXPECT_EQ(o.platformVersion, "4.4.2");
  EXPECT_EQ(o.documentsDir, "/tmp/d");
  ASSERT_TRUE(o.date);
  EXPECT_EQ(o.date->year, 2024);
  EXPECT_EQ(o.date->month, 2);
  EXPECT_EQ(o.date->day, 29);
  EXPECT_EQ(o.resourceDir, "/opt/kv");
  EXPECT_TRUE(o.secondAdSdk);
  EXPECT_EQ(p.cmd->scene, "paket 1");
}

TEST(CommandLine, PlatformWithoutVersionAndHelp) {
  // Without a colon the whole value is the name, and the version is left empty; the host's release
  // is not filled in.
  auto p = parse({"--platform", "iPhone OS"});
  ASSERT_TRUE(p.cmd);
  EXPECT_EQ(p.cmd->runtime.platformName, "iPhone OS");
  EXPECT_EQ(p.cmd->runtime.platformVersion, "");

  auto h = parse({"--help"});
  ASSERT_TRUE(h.cmd);
  EXPECT_TRUE(h.cmd->help);
  EXPECT_NE(kv::usage().find("--second-ad-sdk"), std::string::npos);
  EXPECT_NE(kv::usage().find("--scene NAME"), std::string::npos);
}

TEST(CommandLine, BadInputGivesOneLineAndTheUsage) {
  // Each case holds the arguments after the program name, which parse puts in front.
  struct Case {
    std::vector<std::string> args;
    std::string says;  // in the first line
  };
  // The dates fail for different reasons: 1900 is divisible by 100 but not by 400 and so has no 29
  // February, April has 30 days, month 13 and day 0 do not exist, and "2024-1-01" and "20240101"
  // break the fixed form of four, two and two digits.
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"-x"}, "unknown option -x"},
      {{"menu"}, "unexpected argument menu"},
      {{"--script"}, "--script needs a value"},
      {{"--script", ""}, "--script"},
      {{"--screen", "360"}, "--screen"},
      {{"--screen", "360x"}, "--screen"},
      {{"--screen", "0x780"}, "--screen"},
      {{"--screen", "-360x780"}, "--screen"},
      {{"--screen", "360x780x2"}, "--screen"},
      {{"--screen", "360.5x780"}, "--screen"},
      {{"--safe-area", "24"}, "--safe-area"},
      {{"--safe-area", "24,-1"}, "--safe-area"},
      {{"--safe-area", "400,380"}, "--safe-area"},  // nothing left of a 780 pixel screen
      {{"--platform", ":4.4"}, "--platform"},
      {{"--date", "2023-02-29"}, "--date"},
      {{"--date", "1900-02-29"}, "--date"},
      {{"--date", "2024-04-31"}, "--date"},
      {{"--date", "2024-13-01"}, "--date"},
      {{"--date", "2024-1-01"}, "--date"},
      {{"--date", "20240101"}, "--date"},
      {{"--date", "2024-01-00"}, "--date"},
      {{"--documents", ""}, "--documents"},
      {{"--resources"}, "--resources needs a value"},
      {{"--scene"}, "--scene needs a value"},
      {{"--scene", ""}, "--scene needs a scene name"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets make an empty argument visible in a failure message, as in [--script][].
    for (auto& a : c.args) shown += "[" + a + "]";
    auto p = parse(c.args);
    EXPECT_FALSE(p.cmd) << shown;
    std::string first = p.err.substr(0, p.err.find('\n'));
    EXPECT_EQ(first.rfind("kelvora: ", 0), 0u) << shown << ": " << first;
    EXPECT_NE(first.find(c.says), std::string::npos) << shown << ": " << first;
    // Skips the first line and its line break; what remains must equal the usage exactly, so a
    // second message would fail here.
    EXPECT_EQ(p.err.substr(first.size() + 1), kv::usage()) << shown;
  }
}

TEST(CommandLine, RealDatesAtTheEdges) {
  // The counterparts of the refused dates: 2000 is divisible by 400 and so is a leap year, and 30
  // November is the last day of a 30-day month. The other two are the ends of a year.
  for (const char* d : {"2000-02-29", "2022-11-30", "1999-12-31", "2024-01-01"}) {
    auto p = parse({"--date", d});
    EXPECT_TRUE(p.cmd) << d << ": " << p.err;
  }
}

}  // namespace
