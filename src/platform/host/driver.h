// The headless driver: scripts of commands against a running app, and its JSON answers.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/runtime/runtime.h"

namespace kv {

// Runs a script against a running app. Answers go to out ("@ " lines), problems to err.
// Returns the exit status: 0 at the end of the script or when the app quits ("@ quit"),
// 2 on a script error. `wait MS` calls wait(MS): by default the virtual clock's advance; the
// window passes one that runs its frame loop on wall time.
int runScript(Runtime& rt, std::istream& script, std::ostream& out, std::ostream& err,
              std::function<void(double)> wait = {});

// The problem with a scene name that is not registered, naming the ones that are.
std::string unknownScene(Runtime& rt, const std::string& name);

// One JSON line per drawn display object, bottom to top, and the state line (without "@ ").
void dumpLines(Runtime& rt, std::ostream& out);
std::string stateJson(Runtime& rt);

}  // namespace kv
