// The target selection: its layout and the target files it writes (the package screens read
// them, see estimate.h).
#pragma once

#include <string>

#include "platform/runtime/runtime.h"

namespace kelvora {

inline constexpr const char* kUnivFile = "univ1.data";
inline constexpr const char* kJurFile = "jur1.data";
inline constexpr const char* kPigFile = "pig1.data";

// Writes the app-wide `univ1`, `jur1` and `pig1` to their target files (what `saveuniv`,
// `savejur` and `savepig` write) as one set: a crash never leaves a new university beside the
// old major and grade.
void saveTarget();

// A major row's text: the name, a blank, the grade in percent in the default number form, "%".
std::string majorText(const std::string& name, double grade);

struct PigLayout {
  double listTop = 0, listHeight = 0;  // both lists, in content units
  double titleY = 0;                   // the title's centre, 15 above the lists
};
PigLayout pigLayout(const kv::Metrics& m);

}  // namespace kelvora
