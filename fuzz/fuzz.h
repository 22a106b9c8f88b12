// What the fuzz targets share: the libFuzzer entry point, and a runtime to run against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kvfuzz {

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A quiet runtime over the build's resources, without the app.
inline kv::RuntimeOptions options() {
  kv::RuntimeOptions o;
  o.resourceDir = KELVORA_RESOURCE_DIR;
  return o;
}

}  // namespace kvfuzz
