/*
 * Holds the managerial test as one fixed TestSpec row, built on first use and shared afterwards,
 * and makes a TestScene from it; exits and score files keep TestSpec's defaults.
 */
#include "app/scenes.h"
#include "exam/competence.h"

namespace kelvora {

const TestSpec& manajerial() {
  static const TestSpec c{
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

std::unique_ptr<kv::Scene> scenes::manajerial() {
  return std::make_unique<TestScene>(kelvora::manajerial());
}

}  // namespace kelvora
