/*
 * Holds the manajerial test's settings in one function-local static, built on the first call, so a
 * pointer to it stays valid.
 */
#include "test/tests.h"

namespace kelvora {

const LiveTestConfig& manajerial() {
  static const LiveTestConfig c{
      .scene = "manajerial",
      .title = "Kompetensi Manajerial",
      .titleSize = 15,
      .key = "manajerial",
      .minutes = 20,
      .questionFolder = "image/mana/",
      .questionExt = ".png",
      .explanationFolder = "image/bmana/",
      .adDelays = {12000, 240000, 550000, 910000},
  };
  return c;
}

}  // namespace kelvora
