// The monkey over every scene the app has. `make test` runs a short one (10,000 commands under the
// sanitizers, 5,000 in the release build); the long one is
//   KELVORA_MONKEY_EVENTS=100000 build-debug/test_reliability --gtest_filter='Monkey.*'
// KELVORA_MONKEY_SEED fixes the first session's seed (each next session takes the next seed);
// a failing session prints its seed, what broke, and the script with the command line that
// replays it through the binary (beside it, FILE.out holds what the driver answered).
// KELVORA_MONKEY_KEEP=1 keeps every session's script.
#include "reliability/monkey.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "reliability/run.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// What a sanitizer's abort or the watchdog prints: where the script of the session is.
char gScriptPath[4096];
std::atomic<uint64_t> gSeed{0};
void tellWhereTheScriptIs() {
  std::fprintf(stderr, "\nmonkey: session seed %llu; its script so far is %s\n",
               static_cast<unsigned long long>(gSeed.load()), gScriptPath);
}

// A command that takes more than this (on the wall clock) is a hang.
class Watchdog {
 public:
  Watchdog() : thread_([this] { watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void beat() { beats_.fetch_add(1); }

 private:
  void watch() {
    uint64_t last = beats_;
    auto since = std::chrono::steady_clock::now();
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (beats_ != last) {
        last = beats_;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
        std::fprintf(stderr, "\nmonkey: no progress for 60 s (a hang)");
        tellWhereTheScriptIs();
        std::abort();
      }
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> beats_{0};
  std::thread thread_;
};

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

TEST(Monkey, EverySceneHoldsItsInvariants) {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(tellWhereTheScriptIs);
  const long fallback = 10000;
#else
  const long fallback = 5000;  // the sanitizer build is where the monkey finds the most
#endif
  const long events = envNumber("KELVORA_MONKEY_EVENTS", fallback);
  uint64_t seed = static_cast<uint64_t>(envNumber("KELVORA_MONKEY_SEED", 0));
  if (seed == 0) seed = std::random_device{}();
  std::printf("monkey: first seed %llu, %ld events\n", static_cast<unsigned long long>(seed),
              events);

  kvmonkey::fs::path dir = kvrel::scratch("monkey");
  Watchdog dog;
  long run = 0;
  int sessions = 0, quits = 0, finishes = 0;
  std::set<std::string> scenes;
  for (; run < events; ++seed) {
    std::mt19937_64 sizes(seed);
    const int length = std::uniform_int_distribution<int>(100, 1000)(sizes);
    kvmonkey::fs::path script = dir / ("session-" + std::to_string(seed) + ".script");
    std::snprintf(gScriptPath, sizeof gScriptPath, "%s", script.c_str());
    gSeed = seed;
    kvmonkey::Monkey monkey(seed, script, [&] { dog.beat(); });
    kvmonkey::Session s = monkey.run(static_cast<int>(std::min<long>(length, events - run)));
    run += static_cast<long>(s.script.size());
    ++sessions;
    quits += s.quit;
    finishes += s.finishes;
    scenes.insert(s.scenes.begin(), s.scenes.end());
    if (!s.problems.empty()) {
      ADD_FAILURE() << "monkey session seed " << s.seed << " (KELVORA_MONKEY_SEED=" << s.seed
                    << "):\n  " << kvmonkey::joined(s.problems, "\n  ")
                    << "\nreplay: " << kvmonkey::replayCommand(s, script) << "\nthe script:\n"
                    << kvmonkey::joined(s.script, "\n");
      break;
    }
    if (!std::getenv("KELVORA_MONKEY_KEEP")) {
      kvmonkey::fs::remove(script);
      kvmonkey::fs::remove(script.string() + ".png");
      kvmonkey::fs::remove(script.string() + ".out");
    }
  }
  std::printf(
      "monkey: %ld events in %d sessions (%d ended by quitting the app), %d tests "
      "finished, %zu scenes entered: %s\n",
      run, sessions, quits, finishes, scenes.size(),
      kvmonkey::joined({scenes.begin(), scenes.end()}, ", ").c_str());
  if (!HasFailure() && !std::getenv("KELVORA_MONKEY_KEEP")) kvmonkey::fs::remove_all(dir);
}

}  // namespace
