// The real binary, driven headless from a script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A status of -1 means there was no normal exit: the command could not be started or a signal
// ended it.
struct Output {
  std::vector<std::string> lines;
  int status = -1;
};

// Writes the script into a directory of this process, runs the binary on it and reads until the
// output ends. Standard error is joined to standard output, so lines from both end up in one list.
Output runKelvora(const std::string& args, const std::string& script) {
  auto dir = std::filesystem::temp_directory_path() /
             ("kelvora-shell-driver-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto scriptPath = dir / "script.txt";
  std::ofstream(scriptPath) << script;
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy '") + KELVORA_BINARY + "' " + args +
                    " --documents '" + (dir / "docs").string() + "' --script '" +
                    scriptPath.string() + "' 2>&1";
  Output run;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    std::string line;
    // An int, because EOF has to differ from every byte value.
    int c;
    while ((c = std::fgetc(p)) != EOF) {
      if (c == '\n') {
        run.lines.push_back(line);
        line.clear();
      } else {
        line += static_cast<char>(c);
      }
    }
    // Keeps a last line that ends without a newline.
    if (!line.empty()) run.lines.push_back(line);
    int st = ::pclose(p);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // With an error code the removal doesn't throw, so a failed clean-up can't fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return run;
}

TEST(Driver, StartsShowsTheMenuAndQuitsOnYa) {
  // The first state shows the menu without alerts. The back key then raises the exit question, and
  // button 1, Ya, has to end the program.
  Output run = runKelvora("--headless --date 2022-11-30",
                          "wait 3000\n"
                          "state\n"
                          "key back\n"
                          "state\n"
                          "alert 1\n"
                          "wait 100\n");
  std::string all;
  for (auto& l : run.lines) all += l + "\n";
  ASSERT_EQ(run.status, 0) << all;
  ASSERT_GE(run.lines.size(), 6u) << all;
  EXPECT_EQ(run.lines[0], "20221130") << all;
  EXPECT_EQ(run.lines[1], "20221130") << all;
  EXPECT_EQ(run.lines[2], "aktif") << all;

  std::vector<std::string> states;
  // Searching backwards from position 0 can match only at the start of the line.
  for (auto& l : run.lines)
    if (l.rfind("@ {", 0) == 0) states.push_back(l);
  ASSERT_EQ(states.size(), 2u) << all;
  EXPECT_NE(states[0].find("\"scene\":\"menuawal\""), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("\"alerts\":[]"), std::string::npos) << states[0];
  EXPECT_NE(states[1].find("\"title\":\"Peringatan\""), std::string::npos) << states[1];
  EXPECT_NE(states[1].find("\"text\":\"Keluar dari aplikasi?\""), std::string::npos) << states[1];
  EXPECT_NE(states[1].find("\"buttons\":[\"Ya\",\"Tidak\"]"), std::string::npos) << states[1];
  EXPECT_EQ(run.lines.back(), "@ quit") << all;
}

}  // namespace
