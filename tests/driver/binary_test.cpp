// The real binary: headless runs from a script, and its exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The -1 stands for a run without a normal exit, which no expected status can match.
struct Result {
  int status = -1;
  std::vector<std::string> answers;  // the "@ " lines
  std::string out, err;
};

// The process id in the directory name keeps test processes that run side by side apart. Within
// one process the tests take turns, and each removes the directory when it ends, so no documents
// pass from one test to the next.
struct BinaryTest : ::testing::Test {
  fs::path dir;
  BinaryTest() {
    dir = fs::temp_directory_path() / ("kv-driver-bin-" + std::to_string(getpid()));
    fs::create_directories(dir / "docs");
  }
  ~BinaryTest() override { fs::remove_all(dir); }

  // A file that cannot be opened gives an empty string and no error.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs the binary with the arguments (already quoted) and the text on standard input.
  Result run(const std::string& args, const std::string& input = "") {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it for reading.
    std::ofstream(dir / "in.txt") << input;
    // Standard input always comes from the file, so a run that reads its script from "-" meets an
    // end of file and never waits on a terminal.
    std::string cmd = std::string("'") + KELVORA_BINARY + "' " + args + " < '" +
                      (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2> '" +
                      (dir / "err.txt").string() + "'";
    int raw = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not the exit code: on Linux exit 2 arrives as 512 and is
    // unpacked to 2 here. A crash of the binary comes out as -1 or as the shell's 128 plus the
    // signal number, never as 0.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out.txt");
    r.err = slurp(dir / "err.txt");
    std::istringstream lines(r.out);
    // Other output of the app stays in out but is not counted as an answer.
    for (std::string l; std::getline(lines, l);)
      if (l.rfind("@ ", 0) == 0) r.answers.push_back(l);
    return r;
  }
  // Points the documents directory into the temporary one, so that runs do not touch the user's
  // own files.
  std::string headless() const {
    return "--headless --documents '" + (dir / "docs").string() + "'";
  }
};

TEST_F(BinaryTest, StateFromStandardInput) {
  Result r = run(headless() + " --script -", "wait 100\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 1u) << r.out;
  const std::string& s = r.answers[0];
  EXPECT_EQ(s.rfind("@ {", 0), 0u);
  EXPECT_EQ(s.back(), '}');
  // Most fields are only looked for by name. The time is compared by value: after "wait 100" it
  // must be exactly 100, however long the process really took.
  for (const char* field :
       {"\"scene\":", "\"time\":100,", "\"alerts\":[", "\"banner\":", "\"ad\":", "\"ads\":{",
        "\"show_banner\":", "\"load_interstitial\":", "\"show_interstitial\":",
        "\"load_rewarded\":", "\"show_rewarded\":", "\"second\":{",
        "\"status_bar\":", "\"immersive\":", "\"quit\":false"})
    EXPECT_NE(s.find(field), std::string::npos) << field << " in " << s;
}

TEST_F(BinaryTest, ScriptFileAndItsErrors) {
  // The comment and the wait give no answer, so the two state commands account for both lines.
  std::ofstream(dir / "ok.txt") << "# a comment\nwait 100\nstate\nstate\n";
  Result ok = run(headless() + " --script '" + (dir / "ok.txt").string() + "'");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.answers.size(), 2u);

  std::ofstream(dir / "bad.txt") << "wait 100\nfly away\nstate\n";
  Result bad = run(headless() + " --script '" + (dir / "bad.txt").string() + "'");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.answers.empty());
  EXPECT_EQ(bad.err, "kelvora: script line 2: unknown command 'fly'\n");

  // The directory is a case of its own: on Linux opening one for reading can succeed, and only the
  // read itself fails.
  for (std::string missing : {(dir / "none.txt").string(), dir.string()}) {
    Result r = run(headless() + " --script '" + missing + "'");
    EXPECT_EQ(r.status, 2) << missing;
    EXPECT_EQ(r.err, "kelvora: cannot read script " + missing + "\n");
  }
}

TEST_F(BinaryTest, BadOptionsGiveTheUsageAndHelpDoesNot) {
  Result r = run("--bogus");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("kelvora: unknown option --bogus\nusage: kelvora ", 0), 0u) << r.err;

  // 2023 is not a leap year, so the date has the right form but does not exist.
  Result d = run("--headless --date 2023-02-29");
  EXPECT_EQ(d.status, 2);
  EXPECT_NE(d.err.find("--date"), std::string::npos);

  Result h = run("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.rfind("usage: kelvora ", 0), 0u) << h.out;
  EXPECT_TRUE(h.err.empty());
}

// The splash leads to the scene the command line names; goto changes to one from the script.
TEST_F(BinaryTest, SceneOptionAndGoto) {
  Result r =
      run(headless() + " --scene game18 --script -", "wait 5000\nstate\ngoto black\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 2u) << r.out;
  EXPECT_EQ(r.answers[0].rfind("@ {\"scene\":\"game18\",", 0), 0u) << r.answers[0];
  EXPECT_EQ(r.answers[1].rfind("@ {\"scene\":\"black\",", 0), 0u) << r.answers[1];

  Result bad = run(headless() + " --scene nowhere --script -", "state\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.answers.empty()) << "no frame runs";
  EXPECT_EQ(bad.err.rfind("kelvora: --scene: unknown scene 'nowhere' (the scenes are: ", 0), 0u)
      << bad.err;
  for (const char* known : {"menuawal", "splash", "teknis"})
    EXPECT_NE(bad.err.find(known), std::string::npos) << known << " in " << bad.err;
}

// Without a display the window says so in one line, before the app starts (no start-up prints).
TEST_F(BinaryTest, NoDisplayIsTheOnlyLine) {
  // The child inherits this process's environment, so the variables are removed here.
  // SDL_VIDEODRIVER goes too, since it could select a driver that needs no display. Only those
  // that were set are saved, so the others stay unset afterwards.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    unsetenv(name);
  }
  Result r = run("--documents '" + (dir / "docs").string() + "'");
  for (auto& [name, v] : saved) setenv(name.c_str(), v.c_str(), 1);
  // Status 1 sets a missing display apart from the 2 given for bad options and scripts.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "kelvora needs a desktop session to open its window; run it with --headless --script "
            "FILE instead\n");
}

}  // namespace
