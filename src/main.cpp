// Kelvora: opens the app in a window, or drives it headless from a script.
#include <fstream>
#include <sstream>
#include <iostream>

#include "platform/driver/driver.h"
#include "platform/render/render.h"
#include "platform/render/resources.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  auto cmd = kv::parseCommandLine(argc, argv, std::cerr);
  if (!cmd) return 2;
  kv::Runtime rt(cmd->runtime);
  kelvora::startApp(rt);
  if (!cmd->headless) return kv::runWindow(rt, "Kelvora");

  std::ifstream file;
  std::istream* in = &std::cin;
  if (!cmd->script.empty() && cmd->script != "-") {
    file.open(cmd->script);
    if (!file) {
      std::cerr << "kelvora: cannot read script " << cmd->script << "\n";
      return 2;
    }
    in = &file;
  } else if (cmd->script.empty()) {
    static std::istringstream none;
    in = &none;
  }
  return kv::runScript(rt, *in, std::cout, std::cerr);
}
