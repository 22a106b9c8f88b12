// The build configuration and the settings of the build.
#pragma once

#include <string>
#include <string_view>

namespace kelvora {

// The content area with letterbox scaling and the frame rate that the engine layer is built
// for, and the application's name (the window's title) and version.
struct config {
  static constexpr int width = 320, height = 480;
  static constexpr const char* scale = "letterbox";
  static constexpr int fps = 30;
  static constexpr const char* name = "Kelvora";
  static constexpr const char* version = "1.0.0";
};

namespace settings {
// The advertising application key: the build's key when it is 48 lowercase hexadecimal
// digits, otherwise empty. Never printed.
const std::string& adAppKey();
bool validAdKey(std::string_view key);
// The reference document's address: the build's address, or the bundled document under the
// resource root.
std::string documentURL(const std::string& resourceRoot);
// The sister app's store page.
const std::string& sisterAppURL();
}  // namespace settings

}  // namespace kelvora
