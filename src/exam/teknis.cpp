/*
 * Builds the test's settings once in a function-local static and returns it by reference; the
 * scene factory qualifies its call because plain teknis() there would name the factory itself.
 */
#include "app/scenes.h"
#include "exam/competence.h"

namespace kelvora {

const TestSpec& teknis() {
  static const TestSpec c{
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

std::unique_ptr<kv::Scene> scenes::teknis() {
  return std::make_unique<TestScene>(kelvora::teknis());
}

}  // namespace kelvora
