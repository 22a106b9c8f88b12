// The app killed at random moments while it writes its score and target files. After each
// kill every file is whole and holds what one of its writes wrote, and the sets of three, as
// the app reads them, are never half old and half new.
//
// `make test` runs 30 kills (100 in the release build); more with KELVORA_KILLS, e.g. the thousand
// of the release build:
//   KELVORA_KILLS=1000 build/test_reliability --gtest_filter='Kills.*'
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/content.h"
#include "app/files.h"
#include "app/form.h"
#include "platform/runtime/runtime.h"
#include "reliability/run.h"

namespace {

namespace fs = std::filesystem;
using Set = std::vector<std::string>;  // the three files' contents, in the order of kScores

const Set kScores = {"tkdbenar1.data", "tkdsalah1.data", "tkdkosong1.data"};
const Set kTargets = {"univ1.data", "jur1.data", "pig1.data"};
constexpr int kQuestions = 20;  // sosio

// A script of rounds, each writing one set: a sosio test finished with j answers, all right
// or all wrong (so that each set differs from the one before in all three counts), then a
// major chosen in the target selection. What each round writes is known beforehand.
struct Plan {
  std::string script;
  std::vector<Set> scores, targets;  // every set the script writes
};

Plan plan(int rounds) {
  const auto& key = kelvora::content::answerKey("sosio");
  const auto& uni = kelvora::content::universities().at(0);
  const char* letters = "abcde";
  Plan p;
  std::ostringstream s;
  s << "wait 4000\n";
  for (int r = 1; r <= rounds; ++r) {
    const int j = r % (kQuestions - 1) + 1;
    const bool right = r % 2 == 1;
    s << "ad close\ngoto sosio\nwait 100\n";
    for (int q = 0; q < j; ++q) {
      int letter = key.at(q)[0] - 'A';
      if (!right) letter = (letter + 1) % 5;
      s << "tap-image image/button/" << letters[letter] << ".png\n";
    }
    s << "tap-image image/next.png\nalert 1\n";
    p.scores.push_back({std::to_string(right ? j : 0), std::to_string(right ? 0 : j),
                        std::to_string(kQuestions - j)});
    // The first university's list, then one of its first ten majors.
    const size_t m = static_cast<size_t>(r) % std::min<size_t>(10, uni.majors.size());
    s << "ad close\ngoto pig\nwait 100\ntap 160 38\nwait 100\ntap 160 " << 38 + 30 * m << "\n";
    p.targets.push_back({uni.name, uni.majors[m].name, kelvora::numberText(uni.majors[m].grade)});
  }
  p.script = s.str();
  return p;
}

// The files as they are on disk: nothing for a file that is not there.
std::vector<std::optional<std::string>> onDisk(const fs::path& docs, const Set& names) {
  std::vector<std::optional<std::string>> out;
  for (const auto& n : names) {
    if (fs::exists(docs / n))
      out.push_back(kvrel::slurp(docs / n));
    else
      out.push_back(std::nullopt);
  }
  return out;
}

// The set as the app reads it at its next start.
std::vector<std::optional<std::string>> asTheAppReads(const fs::path& docs, const Set& names) {
  kv::RuntimeOptions o;
  o.documentsDir = docs.string();
  kv::Runtime rt(o);
  rt.setConsoleSink([](const std::string&) {});
  std::vector<std::optional<std::string>> out;
  for (const auto& n : names) out.push_back(kelvora::readText(n));
  return out;
}

std::string show(const std::vector<std::optional<std::string>>& v) {
  std::string o;
  for (const auto& s : v) o += (s ? "'" + *s + "'" : std::string("none")) + " ";
  return o;
}

// Starts the app on the script and kills it soon after the n-th temporary file of a write
// appears (at a random moment within the few milliseconds a set takes). False when the app
// ended first.
bool killDuringWrite(const fs::path& dir, const fs::path& docs, int n, int delayUs) {
  int in = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ::inotify_add_watch(in, docs.c_str(), IN_CREATE);
  pid_t pid =
      kvrel::spawnApp({"--scene", "sosio"}, docs, dir / "script.txt", "/dev/null", dir / "err.txt");
  int seen = 0;
  bool killed = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!killed && std::chrono::steady_clock::now() < end) {
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      pid = 0;
      break;
    }
    pollfd pf{in, POLLIN, 0};
    if (::poll(&pf, 1, 5) <= 0) continue;
    alignas(inotify_event) char buf[4096];
    ssize_t len = ::read(in, buf, sizeof buf);
    for (ssize_t i = 0; i < len && !killed;) {
      auto* e = reinterpret_cast<inotify_event*>(buf + i);
      std::string name = e->len ? e->name : "";
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 && ++seen == n) {
        auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs);
        while (std::chrono::steady_clock::now() < at) {
        }
        ::kill(pid, SIGKILL);
        killed = true;
      }
      i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  if (pid) {
    if (!killed) ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ::close(in);
  return killed;
}

TEST(Kills, NeverLeaveATornOrMixedSet) {
#if defined(__SANITIZE_ADDRESS__)
  const int fewer = 30;  // the sanitizer build starts slowly
#else
  const int fewer = 100;
#endif
  const int kills = std::getenv("KELVORA_KILLS") ? std::atoi(std::getenv("KELVORA_KILLS")) : fewer;
  const unsigned seed =
      std::getenv("KELVORA_SEED") ? std::atoi(std::getenv("KELVORA_SEED")) : std::random_device{}();
  SCOPED_TRACE("KELVORA_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);

  const int rounds = 30;
  Plan p = plan(rounds);
  fs::path dir = kvrel::scratch("kill");
  fs::path docs = dir / "docs";
  fs::create_directories(docs);
  std::ofstream(dir / "script.txt") << p.script;

  // A file holds one of the values written to it; a set is one that was written whole (or,
  // before the first write, nothing at all).
  auto check = [&](const Set& names, const std::vector<Set>& sets, int kill) {
    auto raw = onDisk(docs, names);
    for (size_t f = 0; f < names.size(); ++f) {
      if (!raw[f]) continue;
      bool known =
          std::any_of(sets.begin(), sets.end(), [&](const Set& s) { return s[f] == *raw[f]; });
      EXPECT_TRUE(known) << "kill " << kill << ": " << names[f] << " holds '" << *raw[f] << "'";
    }
    auto read = asTheAppReads(docs, names);
    bool none = std::all_of(read.begin(), read.end(), [](const auto& s) { return !s; });
    bool whole = std::any_of(sets.begin(), sets.end(), [&](const Set& s) {
      for (size_t f = 0; f < s.size(); ++f)
        if (read[f] != s[f]) return false;
      return true;
    });
    EXPECT_TRUE(none || whole) << "kill " << kill << ": a mixed set " << show(read);
    return none || whole;
  };

  // Each set writes three temporaries (and a journal); the plan writes 2 * rounds sets.
  const int temporaries = 2 * rounds * 4;
  int done = 0, mixedOnDisk = 0;
  for (int k = 0; k < kills && !HasFailure(); ++k) {
    int n = std::uniform_int_distribution<int>(1, temporaries)(rng);
    int delay = std::uniform_int_distribution<int>(0, 4000)(rng);
    if (!killDuringWrite(dir, docs, n, delay)) {
      // The script ran to its end first: it must have run cleanly.
      std::string err = kvrel::slurp(dir / "err.txt");
      EXPECT_EQ(err, "") << "kill " << k;
      continue;
    }
    ++done;
    // Before the app reads them again: a set cut short between its renames shows on disk.
    for (const auto& [names, sets] :
         {std::pair{kScores, p.scores}, std::pair{kTargets, p.targets}}) {
      auto raw = onDisk(docs, names);
      bool whole = std::any_of(sets.begin(), sets.end(), [&](const Set& s) {
        return raw[0] == s[0] && raw[1] == s[1] && raw[2] == s[2];
      });
      if (!whole && raw[0]) ++mixedOnDisk;
    }
    check(kScores, p.scores, k);
    check(kTargets, p.targets, k);
  }
  std::printf("%d kills during writes; %d left a set mixed on disk until the app's next read\n",
              done, mixedOnDisk);
  if (!HasFailure()) EXPECT_GT(done, kills / 2) << "most runs are killed while they write";
  fs::remove_all(dir);
}

}  // namespace
