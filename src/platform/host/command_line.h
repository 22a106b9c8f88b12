// The command line: options, their defaults and the usage.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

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

// A word of the command line or of a script as messages show it: a long one (a 10 MB line) is
// cut to its start, with its length.
std::string cutWord(std::string_view word);

}  // namespace kv
