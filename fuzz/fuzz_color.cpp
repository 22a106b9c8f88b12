// The colour text: six hexadecimal digits to components from 0 to 1.
#include "app/convertcolor.h"
#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvora::convertcolor c;
  auto v = c.hex(kvfuzz::text(data, size));
  for (double x : v)
    if (!(x >= 0 && x <= 1)) __builtin_trap();
  return 0;
}
