// The build's check of the data sources: the keys and the table as the app holds them are
// written back in the source form and accepted; each broken rule stops the check with a line
// that names the file and the rule.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/content.h"

namespace {

namespace fs = std::filesystem;

// Each name is used twice: to fetch the key from the app and, with ".key" added, as the name of
// the file written for the tool.
const char* kTests[] = {"teknis",   "manajerial", "sosio", "skd1",     "skd2",     "tpa1",
                        "tpa2",     "tbi1",       "tbi2",  "saintek1", "saintek2", "saintek3",
                        "saintek4", "tkpa1",      "tkpa2", "tkpa3",    "tkpa4"};

using Keys = std::map<std::string, std::vector<std::string>>;
using Table = std::vector<kelvora::content::University>;

// Status is the tool's exit code, or -1 when it could not be started or did not exit normally.
// Output holds its stdout and stderr together.
struct Outcome {
  int status;
  std::string output;
};

// Keys and table are the test's own copies of the app's data. A test breaks one of them in memory,
// then check() writes both out and runs the tool on the result.
class BuildCheck : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's files;
  // TearDown removes the directory before the next test in this process reuses it.
  fs::path dir = fs::temp_directory_path() / ("kv-content-" + std::to_string(::getpid()));
  Keys keys;
  Table table = kelvora::content::universities();

  void SetUp() override {
    fs::create_directories(dir / "keys");
    for (const char* t : kTests) keys[t] = kelvora::content::answerKey(t);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Rewrites every source file from the copies in memory. Opening a stream truncates the old file,
  // so nothing from an earlier case is left behind.
  void write() {
    for (const auto& [test, k] : keys) {
      std::ofstream f(dir / "keys" / (test + ".key"));
      f << "# " << test << "\n";
      // Ten entries to a line, each line led by the number of its first entry: i = 0 writes "1: ",
      // i = 1 to 9 write a space, and i = 10 writes a line break and "11: ".
      for (size_t i = 0; i < k.size(); ++i)
        f << (i % 10 ? " " : i ? "\n" : "") << (i % 10 ? "" : std::to_string(i + 1) + ": ") << k[i];
      f << "\n";
    }
    std::ofstream u(dir / "universities.txt", std::ios::binary);
    for (const auto& uni : table) {
      std::string name;
      // The app holds the curly quotes as the single bytes 0x93 and 0x94, while the source form
      // has them in UTF-8, three bytes each. Other bytes pass unchanged.
      for (char c : uni.name)
        name += c == '\x93' ? "\xE2\x80\x9C" : c == '\x94' ? "\xE2\x80\x9D" : std::string(1, c);
      u << name << "\n";
      for (const auto& m : uni.majors) {
        char g[32];
        // Fourteen significant digits give back the short decimal without binary rounding noise:
        // 0.3765 is written as 0.3765.
        std::snprintf(g, sizeof g, "%.14g", m.grade);
        u << "  " << m.name << " | " << g << "\n";
      }
    }
  }

  // Writes the current data first, so a test only has to change keys or table before calling this.
  Outcome check() {
    write();
    // The quotes keep a path with spaces in one piece. The final 2>&1 is needed because popen
    // reads stdout only, and error lines on stderr would be missed.
    std::string cmd = std::string("\"") + KELVORA_TEST_RESOURCES + "/tools/kvcontent\" --keys \"" +
                      (dir / "keys").string() + "\" --universities \"" +
                      (dir / "universities.txt").string() + "\" --out \"" +
                      (dir / "out.cpp").string() + "\" 2>&1";
    // Starting from -1 makes a failed popen fail the tests that expect 0 as well as those that
    // expect 1.
    Outcome r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    // pclose returns a wait status, not the exit code, so it has to be unpacked. A tool killed by
    // a signal gives -1 and is not mistaken for a rejection with code 1.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
  }
};

TEST_F(BuildCheck, TheBuiltDataPassesAndIsWrittenAgain) {
  Outcome r = check();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::file_size(dir / "out.cpp") > 1000);
}

TEST_F(BuildCheck, EachBrokenKeyRuleStopsWithTheFileAndTheRule) {
  struct Case {
    const char* what;
    std::function<void(Keys&)> breakIt;
    std::string file, message;
  };
  const std::vector<Case> cases = {
      {"a key one entry short", [](Keys& k) { k["teknis"].pop_back(); }, "teknis.key",
       "must hold 100 entries"},
      {"a competence key without E",
       [](Keys& k) {
         // Replacing every E by A leaves each entry a valid letter and the length at 20, so only
         // the missing letter is wrong.
         for (auto& e : k["sosio"])
           if (e == "E") e = "A";
       },
       "sosio.key", "every letter ABCDE must occur"},
      {"an E in a TPA key", [](Keys& k) { k["tpa1"][3] = "E"; }, "tpa1.key",
       "must be one letter of ABCD"},
      {"two equal TBI keys", [](Keys& k) { k["tbi2"] = k["tbi1"]; }, "tbi2.key",
       "must differ from tbi1.key"},
      {"a weighted entry with a letter twice",
       [](Keys& k) {
         // Index 70 is entry 71, among the weighted entries that start at 66. The second key gets
         // a valid but different value, so the two keys still differ here.
         k["skd1"][70] = "AABCD";
         k["skd2"][70] = "ABCDE";
       },
       "skd1.key", "entry 71 (\"AABCD\") must list the five letters"},
      {"SKD keys differing in 94 entries",
       [](Keys& k) {
         // Makes the first differing entry equal and stops, which takes the count from 95 to 94.
         for (size_t i = 0; i < 110; ++i)
           if (k["skd1"][i] != k["skd2"][i]) {
             k["skd2"][i] = k["skd1"][i];
             break;
           }
       },
       "skd2.key", "in exactly 95 entries, differs in 94"},
      {"a letter count off by one",
       [](Keys& k) {
         // Changes only the first A: 14 A and 12 B become 13 A and 13 B, and the length stays at
         // 60.
         for (auto& e : k["saintek1"])
           if (e == "A") {
             e = "B";
             break;
           }
       },
       "saintek1.key", "letter counts must be 14 A, 12 B, 10 C, 9 D, 15 E, are 13 A, 13 B"},
      {"the void question moved", [](Keys& k) { std::swap(k["saintek4"][45], k["saintek4"][44]); },
       "saintek4.key", "entry 46"},
      {"a TKPA section without one letter",
       [](Keys& k) {
         auto& t = k["tkpa2"];  // move every E of the first section into the second
         for (size_t i = 0; i < 45; ++i)
           if (t[i] == "E")
             for (size_t j = 45; j < 90; ++j)
               if (t[j] != "E") {
                 // Swapping rather than overwriting keeps the letter counts of the whole key. With
                 // 14 E among 90 entries, the second section always has another letter to give
                 // back.
                 std::swap(t[i], t[j]);
                 break;
               }
       },
       "tkpa2.key", "every letter A-E must occur in entries 1-45"},
      {"two equal TKPA keys", [](Keys& k) { k["tkpa4"] = k["tkpa3"]; }, "tkpa4.key",
       "must differ from tkpa3.key"},
  };
  Keys good = keys;
  for (const auto& c : cases) {
    // Starts again from the intact keys; otherwise the breaks would pile up and an earlier one
    // could be reported instead.
    keys = good;
    c.breakIt(keys);
    Outcome r = check();
    EXPECT_EQ(r.status, 1) << c.what;
    // The colon after the file name ties the match to the start of a report on that file, since a
    // message may also name a second key, as "must differ from tbi1.key" does.
    EXPECT_NE(r.output.find(c.file + ": "), std::string::npos) << c.what << ":\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ":\n" << r.output;
  }
}

TEST_F(BuildCheck, EachBrokenTableRuleStopsWithTheRule) {
  struct Case {
    const char* what;
    std::function<void(Table&)> breakIt;
    std::string message;
  };
  // Each change targets one rule. Removing index 10, for instance, leaves the first university and
  // the quoted names at the end in place, so the count of 66 is what is wrong.
  const std::vector<Case> cases = {
      {"a university missing", [](Table& t) { t.erase(t.begin() + 10); },
       "must list 67 universities, lists 66"},
      {"the first university with 30 majors", [](Table& t) { t[0].majors.pop_back(); },
       "must have 31 majors, has 30"},
      {"two names swapped", [](Table& t) { std::swap(t[4], t[5]); }, "out of alphabetical order"},
      {"a name in small letters", [](Table& t) { t[20].name[3] = 'x'; },
       "must be written in capitals"},
      {"the last name without quotes", [](Table& t) { t.back().name = "UPN VETERAN JAWA TIMUR"; },
       "must hold a word between the curly quotes"},
      {"a grade as a percentage", [](Table& t) { t[7].majors[2].grade = 30.07; },
       "must be a fraction between 0 and 1"},
  };
  Table good = table;
  for (const auto& c : cases) {
    // Restores the intact table, so each case is judged on its own break.
    table = good;
    c.breakIt(table);
    Outcome r = check();
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.output.find("universities.txt: "), std::string::npos) << c.what << ":\n"
                                                                      << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ":\n" << r.output;
  }
}

}  // namespace
