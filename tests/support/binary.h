// Runs the real binary headless on a script and collects what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvtest {

struct BinaryRun {
  int status = -1;
  std::vector<std::string> lines;    // standard output and error, in order
  std::vector<std::string> answers;  // the driver's "@ " lines, without the prefix
};

// The script is written beside the documents directory; args are already quoted.
inline BinaryRun runBinary(const std::filesystem::path& docs, const std::string& args,
                           const std::string& script) {
  std::filesystem::create_directories(docs);
  auto file = docs.parent_path() / (docs.filename().string() + "-script.txt");
  std::ofstream(file) << script;
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy '") + KELVORA_BINARY + "' --headless " +
                    args + " --documents '" + docs.string() + "' --script '" + file.string() +
                    "' 2>&1";
  BinaryRun r;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    std::string line;
    for (int c; (c = std::fgetc(p)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      if (line.rfind("@ ", 0) == 0) r.answers.push_back(line.substr(2));
      r.lines.push_back(line);
      line.clear();
    }
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::filesystem::remove(file);
  return r;
}

}  // namespace kvtest
