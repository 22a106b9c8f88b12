// The target selection: its layout, the target files it writes and the reader of the stored
// target.
#pragma once

#include <optional>
#include <string>

#include "platform/runtime/runtime.h"

namespace kelvora {

inline constexpr const char* kUnivFile = "univ1.data";
inline constexpr const char* kJurFile = "jur1.data";
inline constexpr const char* kPigFile = "pig1.data";

// Write the app-wide `univ1`, `jur1` and `pig1` to their target files, each replaced whole.
void saveuniv();
void savejur();
void savepig();

struct Target {
  std::string univ, jur;  // bytes as in the table
  double pig = 0;         // passing grade, a fraction of 1
};
// The target in the target files; nothing when a file is missing, empty or does not hold what
// it should (a name with control characters, a grade that is not a number from 0 to 1).
std::optional<Target> storedTarget();

// A major row's text: the name, a blank, the grade in percent in the default number form, "%".
std::string majorText(const std::string& name, double grade);

struct PigLayout {
  double listTop = 0, listHeight = 0;  // both lists, in content units
  double titleY = 0;                   // the title's centre, 15 above the lists
};
PigLayout pigLayout(const kv::Metrics& m);

}  // namespace kelvora
