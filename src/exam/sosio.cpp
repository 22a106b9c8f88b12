/*
 * Holds the socio-cultural test as one fixed TestSpec row, built once and shared, and makes a
 * TestScene from a copy of it, with default exits and score files.
 */
#include "app/scenes.h"
#include "exam/competence.h"

namespace kelvora {

const TestSpec& sosio() {
  static const TestSpec c{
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

std::unique_ptr<kv::Scene> scenes::sosio() { return std::make_unique<TestScene>(kelvora::sosio()); }

}  // namespace kelvora
