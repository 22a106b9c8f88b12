// The three competence tests of the main menu, each a row of values of the live template.
#pragma once

#include "exam/scene.h"

namespace kelvora {

const TestSpec& teknis();
const TestSpec& manajerial();
const TestSpec& sosio();

}  // namespace kelvora
