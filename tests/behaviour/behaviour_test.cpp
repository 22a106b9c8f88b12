// Recorded sessions of the app: each script here is replayed through the real binary and its
// whole output (driver answers, console lines, the files it left) must match the recording
// beside it. They hold the app's behaviour still while its code is moved about.
//
// KELVORA_RECORD=1 writes the recordings anew instead of comparing; read the diff before
// committing one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::path(KELVORA_SOURCE_DIR) / "tests" / "behaviour";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> scripts() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kDir))
    if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The options on the script's first line, "# args: ...".
std::string argsOf(const std::string& script) {
  std::istringstream in(script);
  std::string first;
  std::getline(in, first);
  const std::string tag = "# args:";
  return first.rfind(tag, 0) == 0 ? first.substr(tag.size()) : "";
}

// Runs the script and returns what a person would compare: the exit status, standard output
// and error, and every file left in the documents directory.
std::string replay(const std::string& name) {
  const fs::path work = fs::temp_directory_path() / ("kv-behaviour-" + name + "-" +
                                                     std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "docs");
  const fs::path script = kDir / (name + ".script");
  const std::string cmd = std::string("'") + KELVORA_BINARY + "' --headless --date 2027-01-01" +
                          " --documents '" + (work / "docs").string() + "'" +
                          argsOf(slurp(script)) + " --script '" + script.string() + "' > '" +
                          (work / "out").string() + "' 2> '" + (work / "err").string() + "'";
  const int raw = std::system(cmd.c_str());
  std::ostringstream r;
  r << "exit " << (WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) << "\n";
  r << slurp(work / "out") << "--- stderr\n" << slurp(work / "err");
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(work / "docs")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) r << "--- " << f.filename().string() << "\n" << slurp(f) << "\n";
  fs::remove_all(work);
  // Where the build lies is not behaviour.
  std::string text = r.str();
  const std::string build = KELVORA_TEST_RESOURCES;
  for (size_t at; (at = text.find(build)) != std::string::npos;)
    text.replace(at, build.size(), "$BUILD");
  return text;
}

struct Recorded : ::testing::TestWithParam<std::string> {};

TEST_P(Recorded, ReplaysAsRecorded) {
  const std::string got = replay(GetParam());
  const fs::path expected = kDir / (GetParam() + ".expected");
  if (const char* rec = std::getenv("KELVORA_RECORD"); rec && std::string(rec) == "1") {
    std::ofstream(expected, std::ios::binary) << got;
    GTEST_SKIP() << "recorded " << expected;
  }
  ASSERT_TRUE(fs::exists(expected)) << "no recording: run with KELVORA_RECORD=1";
  const std::string want = slurp(expected);
  if (got == want) return;
  // Point at the first line that differs; the whole texts would drown it.
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) break;
    if (!ha || !hb || la != lb) {
      FAIL() << GetParam() << ".expected line " << line << "\n  recorded: " << (ha ? la : "(end)")
             << "\n  now:      " << (hb ? lb : "(end)");
    }
  }
  FAIL() << "outputs differ";
}

INSTANTIATE_TEST_SUITE_P(Sessions, Recorded, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
