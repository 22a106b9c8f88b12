// Runs the real binary headless with a script, under a time limit, and keeps what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kvrel {

namespace fs = std::filesystem;

struct Run {
  int status = -1;    // exit status, -1 when it did not exit
  int signal = 0;     // the signal that ended it, 0 when none
  bool hung = false;  // killed at the time limit
  long maxResidentKb = 0;
  std::string out, err;
};

inline fs::path scratch(const std::string& what) {
  static int n = 0;
  fs::path p = fs::temp_directory_path() /
               ("kv-rel-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts the binary: `--headless --documents DOCS --script FILE` and the arguments given.
inline pid_t spawnApp(const std::vector<std::string>& args, const fs::path& docs,
                      const fs::path& script, const fs::path& out, const fs::path& err) {
  std::vector<std::string> argv = {KELVORA_BINARY, "--headless", "--documents",
                                   docs.string(),  "--script",   script.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int in = ::open("/dev/null", O_RDONLY);
  ::dup2(in, 0);
  ::dup2(o, 1);
  ::dup2(e, 2);
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  ::execv(cargv[0], cargv.data());
  ::_exit(127);
}

// Waits for the process, killing it at the limit.
inline void finish(pid_t pid, Run& r, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  int raw = 0;
  struct rusage use {};
  for (;;) {
    pid_t w = ::wait4(pid, &raw, WNOHANG, &use);
    if (w == pid) break;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &raw, 0, &use);
      r.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.maxResidentKb = use.ru_maxrss;
  if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) r.signal = WTERMSIG(raw);
}

inline std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Runs a script; docs is the documents folder (a fresh one when empty).
inline Run runApp(const std::vector<std::string>& args, const std::string& script,
                  fs::path docs = {}, std::chrono::seconds limit = std::chrono::seconds(120)) {
  fs::path dir = scratch("run");
  if (docs.empty()) {
    docs = dir / "docs";
    fs::create_directories(docs);
  }
  std::ofstream(dir / "script.txt", std::ios::binary) << script;
  Run r;
  pid_t pid = spawnApp(args, docs, dir / "script.txt", dir / "out.txt", dir / "err.txt");
  finish(pid, r, limit);
  r.out = slurp(dir / "out.txt");
  r.err = slurp(dir / "err.txt");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}
inline Run runApp(const std::string& args, const std::string& script) {
  return runApp(words(args), script);
}

}  // namespace kvrel
