// The driver's script lines, against the app as it starts (a fresh app for every input).
#include <cstdlib>
#include <sstream>

#include "fuzz/fuzz.h"
#include "platform/host/driver.h"
#include "shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string script = kvfuzz::text(data, size);
  if (size > 4096) return 0;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string cmd, a, b, c, d, steps;
    words >> cmd >> a >> b >> c >> d >> steps;
    // Screenshots write where they are told; long waits and drags only cost time (a
    // countdown's end is the monkey's and the suites' to check).
    if (cmd == "shot") return 0;
    if (cmd == "wait" && std::strtod(a.c_str(), nullptr) > 60000) return 0;
    if (cmd == "drag" && std::strtod(steps.c_str(), nullptr) > 1000) return 0;
  }
  kv::RuntimeOptions o = kvfuzz::options();
  o.date = kv::LocalDate{2022, 11, 30};
  kv::Runtime rt(o);
  rt.setConsoleSink([](const std::string&) {});
  kelvora::startApp(rt);
  std::istringstream in(script);
  std::ostringstream out, err;
  kv::runScript(rt, in, out, err);
  return 0;
}
