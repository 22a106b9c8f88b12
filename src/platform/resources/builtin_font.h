// A bold sans-serif font built into the binary: what text falls back to when the system font
// on disk cannot be opened, so that alerts and labels always draw.
#pragma once

#include <cstddef>

namespace kv {

const unsigned char* builtinFontData();
size_t builtinFontSize();

}  // namespace kv
