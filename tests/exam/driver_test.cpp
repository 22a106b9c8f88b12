// The competence test through the real binary and its headless driver, at 320 x 480.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A run that could not be started keeps status -1. The value is otherwise pclose's raw wait
// status, which is 0 only after a normal exit with code 0.
struct ScriptRun {
  std::vector<std::string> answers;  // the driver's "@ " lines, without the prefix
  int status = -1;
};

ScriptRun runScript(const fs::path& docs, const std::string& script) {
  // The script lies beside the documents directory, not in it. The unnamed stream below is
  // destroyed at the end of its statement, which flushes the file before the program reads it.
  fs::path file = docs.parent_path() / "script.txt";
  std::ofstream(file) << script;
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy ") + KELVORA_BINARY +
                    " --headless --screen 320x480 --documents " + docs.string() + " --script " +
                    file.string() + " 2>&1";
  ScriptRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string line;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    // fgets cuts long lines into pieces of at most 4095 characters, so pieces are joined until the
    // newline arrives. Lines without the "@ " prefix, such as stderr output merged in by 2>&1, are
    // dropped.
    line += buf;
    if (line.empty() || line.back() != '\n') continue;
    line.pop_back();
    if (line.rfind("@ ", 0) == 0) r.answers.push_back(line.substr(2));
    line.clear();
  }
  r.status = pclose(p);
  return r;
}

// The raw value of a key in a flat JSON line ("" when absent); strings without their quotes.
std::string field(const std::string& json, const std::string& key) {
  // The first match anywhere in the line wins, also inside a nested object, and no space is
  // expected between the colon and the value.
  const std::string k = "\"" + key + "\":";
  size_t at = json.find(k);
  if (at == std::string::npos) return "";
  size_t i = at + k.size();
  if (json[i] == '"') {
    std::string out;
    for (++i; i < json.size() && json[i] != '"'; ++i) {
      if (json[i] == '\\') ++i;
      out += json[i];
    }
    return out;
  }
  // Brackets are counted so that a nested value comes back whole: from "ads":{"a":1,"b":2},"c":3
  // the key ads gives {"a":1,"b":2}, as the inner comma lies at depth 1.
  int depth = 0;
  size_t start = i;
  for (; i < json.size(); ++i) {
    char c = json[i];
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
  }
  return json.substr(start, i - start);
}

// The dump lines between two state lines, by a field's value.
std::vector<std::string> objects(const std::vector<std::string>& lines, const std::string& key,
                                 const std::string& value) {
  // Keeps the order of the lines. A line without the key reads as "", so it would match an empty
  // value.
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (field(l, key) == value) out.push_back(l);
  return out;
}

// stod throws on the "" of a missing key, which fails the test rather than yielding 0.
double num(const std::string& line, const std::string& key) { return std::stod(field(line, key)); }

// Gives a test its own directory, named by process id and test name, so that runs side by side do
// not share files.
class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kelvora-driver-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "docs");
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string read(const std::string& name) {
    std::ifstream f(root_ / "docs" / name);
    if (!f) return "<missing>";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path root_;
};

// The splash lasts three seconds; the main menu's first button enters teknis.
const char* const kEnter = "wait 3100\ntap-image image/t1.png\nwait 34\n";

TEST_F(Driver, TeknisLayoutAndClockAt320x480) {
  ScriptRun r = runScript(root_ / "docs", std::string(kEnter) + "state\ndump\nwait 1000\ndump\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.answers.empty());
  // Waits and taps give no answer line, so the first answer is the state.
  EXPECT_EQ(field(r.answers[0], "scene"), "teknis");

  auto header = objects(r.answers, "font", "impact.ttf");
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(field(header[0], "text"), "");
  EXPECT_EQ(num(header[0], "y"), 13);

  auto views = objects(r.answers, "kind", "scrollview");
  ASSERT_GE(views.size(), 2u);
  // The dump gives centres, so half the height leads to the edges: centre 170 and height 200 span
  // 70 to 270.
  EXPECT_EQ(num(views[0], "y") - num(views[0], "h") / 2, 70);  // question view 70..270
  EXPECT_EQ(num(views[0], "y") + num(views[0], "h") / 2, 270);
  EXPECT_EQ(num(views[1], "y"), 350);  // the strip

  for (const char* b : {"image/button/a.png", "image/button/e.png"}) {
    auto v = objects(r.answers, "image", b);
    ASSERT_FALSE(v.empty()) << b;
    EXPECT_EQ(num(v[0], "y"), 300) << b;
  }
  for (const char* b : {"image/next.png", "image/home.png"}) {
    auto v = objects(r.answers, "image", b);
    ASSERT_FALSE(v.empty()) << b;
    EXPECT_EQ(num(v[0], "y"), 396) << b;
  }
  // Both dumps are searched together: the first holds 120:00, the second 119:59.
  EXPECT_EQ(objects(r.answers, "text", "120:00").size(), 1u);
  EXPECT_EQ(objects(r.answers, "text", "119:59").size(), 1u);
}

TEST_F(Driver, TeknisLeftToItsClock) {
  ScriptRun r =
      runScript(root_ / "docs", std::string("wait 3100\nstate\ntap-image image/t1.png\n") +
                                    "wait 7200000\nstate\nwait 1000\nstate\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 3u);
  const std::string before = r.answers[0], atZero = r.answers[1], after = r.answers[2];
  auto count = [](const std::string& state, const std::string& name) {
    return std::stoi(field(field(state, "ads"), name));
  };
  EXPECT_EQ(field(atZero, "scene"), "teknis");
  // Differences leave out requests made before the test was entered. After 120 minutes the four
  // timers have fired and the clock is at zero; the finish with its fifth show needs one more
  // second.
  EXPECT_EQ(count(atZero, "show_interstitial") - count(before, "show_interstitial"), 4);
  EXPECT_EQ(count(after, "show_interstitial") - count(before, "show_interstitial"), 5);
  EXPECT_EQ(count(after, "load_interstitial") - count(before, "load_interstitial"),
            4);  // 5th is 1 s later
  EXPECT_EQ(read("tkdbenar1.data"), "0");
  EXPECT_EQ(read("tkdsalah1.data"), "0");
  EXPECT_EQ(read("tkdkosong1.data"), "100");
}

}  // namespace
