// Kelvora: opens the app in a window, or drives it headless from a script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "platform/host/command_line.h"
#include "platform/host/driver.h"
#include "platform/host/window.h"
#include "platform/scene/scene.h"
#include "shell/config.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  auto cmd = kv::parseCommandLine(argc, argv, std::cerr);
  if (!cmd) return 2;
  if (cmd->help) {
    std::cout << kv::usage();
    return 0;
  }

  // The script is opened before the app starts, so that a bad name changes nothing.
  std::ifstream file;
  std::istringstream none;
  std::istream* script = nullptr;
  if (cmd->script == "-") {
    script = &std::cin;
  } else if (!cmd->script.empty()) {
    // A directory opens as a stream but reads nothing: refuse it as well.
    std::error_code ec;
    if (!std::filesystem::is_directory(cmd->script, ec)) file.open(cmd->script);
    if (!file.is_open() || !file) {
      std::cerr << "kelvora: cannot read script " << kv::cutWord(cmd->script) << "\n";
      return 2;
    }
    script = &file;
  }

  if (!cmd->headless && !kv::windowPossible()) {
    kv::reportNoWindow();
    return 1;
  }
  kv::Runtime rt(cmd->runtime);
  if (cmd->scene.empty())
    kelvora::startApp(rt);
  else
    kelvora::startApp(rt, cmd->scene);
  // Checked once every scene is registered, before a frame runs.
  if (!cmd->scene.empty() && !rt.scenes().registered(cmd->scene)) {
    std::cerr << "kelvora: --scene: " << kv::unknownScene(rt, cmd->scene) << "\n";
    return 2;
  }
  if (!cmd->headless) return kv::runWindow(rt, kelvora::config::name, script);
  return kv::runScript(rt, script ? *script : none, std::cout, std::cerr);
}
