// The command line: options, their defaults and the usage.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "platform/runtime/runtime.h"

namespace kv {

struct CommandLine {
  RuntimeOptions runtime;
  bool headless = false;
  std::string script;  // file, "-" for standard input, empty for none
  std::string scene;   // where start-up leads in place of the main menu; empty for the menu
  bool help = false;   // --help: print the usage and exit 0
};

// Parses the options; on a bad option prints the problem and the usage to err and returns
// nothing (the caller exits 2).
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::ostream& err);
std::string usage();

}  // namespace kv
