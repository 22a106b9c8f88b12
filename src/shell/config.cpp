/*
 * Turns the build's macros into the settings the app reads. The advertising key is checked once
 * and then kept, with an empty string standing for no usable key. The document address prefers the
 * build's value and otherwise becomes a file URL under the resource root.
 */
#include "shell/config.h"

#include <filesystem>
#include <iostream>

#include "platform/native/native.h"
#include "platform/webview/webview.h"

namespace kelvora::settings {

bool validAdKey(std::string_view key) {
  if (key.size() != 48) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

const std::string& adAppKey() {
  static const std::string key = [] {
    std::string_view built = KELVORA_AD_APP_KEY;
    if (built.empty()) return std::string();
    if (!validAdKey(built)) {
      // A build mistake: say so on the developer's channel, without the key itself.
      std::cerr << "kelvora: the advertising key of this build is not 48 lowercase hexadecimal "
                   "digits; running without it\n";
      return std::string();
    }
    return std::string(built);
  }();
  return key;
}

std::string documentURL(const std::string& resourceRoot) {
  std::string built = KELVORA_DOCUMENT_URL;
  if (!built.empty()) return built;
  std::error_code ec;
  auto root = std::filesystem::absolute(resourceRoot.empty() ? "." : resourceRoot, ec);
  // If the path cannot be made absolute, the root is used as given. Normalising can leave a
  // trailing slash, which the loop strips: "/opt/app/" gives "/opt/app/doc/index.html".
  std::string dir = ec ? resourceRoot : root.lexically_normal().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return kv::fileURL(dir + "/doc/index.html");
}

const std::string& sisterAppURL() {
  static const std::string url = KELVORA_SISTER_APP_URL;
  return url;
}

}  // namespace kelvora::settings
