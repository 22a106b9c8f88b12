// The command line: the input's NUL-separated words as the arguments.
#include <sstream>
#include <vector>

#include "fuzz/fuzz.h"
#include "platform/host/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"kelvora"};
  std::string in = kvfuzz::text(data, size);
  size_t start = 0;
  for (size_t i = 0; i <= in.size(); ++i)
    if (i == in.size() || in[i] == '\0') {
      words.push_back(in.substr(start, i - start));
      start = i + 1;
    }
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::ostringstream err;
  auto cmd = kv::parseCommandLine(static_cast<int>(words.size()), argv.data(), err);
  // A refused command line always says why, in a bounded message.
  if (!cmd && err.str().empty()) __builtin_trap();
  if (!cmd && err.str().size() > 4096) __builtin_trap();
  if (cmd && (cmd->runtime.pixelWidth < 1 || cmd->runtime.pixelHeight < 1)) __builtin_trap();
  kv::cutWord(in);
  return 0;
}
