// kvgen --content DIR --out DIR --font ROLE=PATH ... [--stamp FILE] [--only PREFIX]
// Draws every image of the app into the resource root, many at a time on all cores.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "kvgen.h"

namespace kvgen {

namespace {
// Filled while main parses its arguments, before the workers start, and only read afterwards, so
// it needs no lock.
Fonts gFonts;
}

const Fonts& fonts() { return gFonts; }

Font Fonts::get(const std::string& role, int size) const {
  auto it = files.find(role);
  if (it == files.end()) {
    std::fprintf(stderr, "kvgen: no font given for the role \"%s\"\n", role.c_str());
    std::fflush(stderr);
    // May be reached from a worker thread inside a draw, so it ends the whole process directly.
    std::_Exit(2);
  }
  return {it->second, size};
}

}  // namespace kvgen

int main(int argc, char** argv) {
  using namespace kvgen;
  std::string content, out, stamp, only;
  // Options come as name and value pairs. A font value is split at its first '=', so the path may
  // contain more of them, and a repeated role keeps the last path.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--content")
      content = v;
    else if (a == "--out")
      out = v;
    else if (a == "--stamp")
      stamp = v;
    else if (a == "--only")
      only = v;
    else if (a == "--font" && v.find('=') != std::string::npos)
      gFonts.files[v.substr(0, v.find('='))] = v.substr(v.find('=') + 1);
    else {
      std::fprintf(stderr, "kvgen: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (content.empty() || out.empty()) {
    std::fprintf(stderr, "usage: kvgen --content DIR --out DIR --font ROLE=PATH ...\n");
    return 2;
  }
  // IMG_Init returns the set of formats that are ready, so both bits are compared; a nonzero
  // result could mean only one of them.
  if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) !=
                             (IMG_INIT_PNG | IMG_INIT_JPG)) {
    std::fprintf(stderr, "kvgen: SDL_ttf or SDL_image cannot start: %s\n", SDL_GetError());
    return 1;
  }

  std::vector<Job> all, jobs;
  addArtJobs(all);
  addQuestionJobs(all, content);
  std::set<std::string> seen;
  for (auto& j : all) {
    // Checked before the --only filter, so a clash is reported even in a partial run. Two jobs
    // with one path could otherwise write the same file from two threads.
    if (!seen.insert(j.path).second) {
      std::fprintf(stderr, "kvgen: %s is made twice\n", j.path.c_str());
      return 1;
    }
    if (only.empty() || j.path.rfind(only, 0) == 0) jobs.push_back(std::move(j));
  }
  std::set<std::filesystem::path> dirs;
  for (const auto& j : jobs)
    dirs.insert(std::filesystem::path(out) / std::filesystem::path(j.path).parent_path());
  // Done before the workers start, so save finds its directory in place.
  for (const auto& d : dirs) std::filesystem::create_directories(d);

  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errMutex;
  // hardware_concurrency may return 0 when the count is unknown.
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t)
    pool.emplace_back([&] {
      // The atomic increment hands each index to one thread. With 2 jobs and 4 threads, two
      // threads draw 0 and 1, the others get 2 or more and stop.
      for (size_t i; (i = next++) < jobs.size();) {
        std::string file = (std::filesystem::path(out) / jobs[i].path).string();
        Canvas c = jobs[i].draw();
        if (!c.save(file)) {
          std::lock_guard<std::mutex> lock(errMutex);
          std::fprintf(stderr, "kvgen: cannot write %s: %s\n", file.c_str(), SDL_GetError());
          // The other images are still made, so one run lists all write errors before returning 1.
          failed = true;
        }
      }
    });
  for (auto& t : pool) t.join();
  if (failed) return 1;
  std::printf("kvgen: %zu images\n", jobs.size());
  // Written only after a full run without failures; a run with --only leaves the stamp alone.
  if (!stamp.empty() && only.empty()) std::ofstream(stamp) << jobs.size() << " images\n";
  return 0;
}
