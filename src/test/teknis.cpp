/*
 * Holds the teknis test's settings in one static object; its question images are .jpg, and it runs
 * for 120 minutes.
 */
#include "test/tests.h"

namespace kelvora {

const LiveTestConfig& teknis() {
  static const LiveTestConfig c{
      .scene = "teknis",
      .title = "Kompetensi Teknis",
      .titleSize = 18,
      .key = "teknis",
      .minutes = 120,
      .questionFolder = "image/teknis/",
      .questionExt = ".jpg",
      .explanationFolder = "image/bteknis/",
      .adDelays = {12000, 240000, 550000, 910000},
  };
  return c;
}

}  // namespace kelvora
