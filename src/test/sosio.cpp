/*
 * Holds the sosio test's settings in one static object; it lists five ad delays where teknis and
 * manajerial list four.
 */
#include "test/tests.h"

namespace kelvora {

const LiveTestConfig& sosio() {
  static const LiveTestConfig c{
      .scene = "sosio",
      .title = "Sosio Kultural",
      .titleSize = 18,
      .key = "sosio",
      .minutes = 20,
      .questionFolder = "image/sosio/",
      .questionExt = ".png",
      .explanationFolder = "image/bsosio/",
      .adDelays = {12000, 240000, 450000, 710000, 1010000},
  };
  return c;
}

}  // namespace kelvora
