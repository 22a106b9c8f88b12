// The three competence tests of the main menu, each a row of values of the live test template.
#pragma once

#include "exam/live.h"

namespace kelvora {

const LiveTestConfig& teknis();
const LiveTestConfig& manajerial();
const LiveTestConfig& sosio();

}  // namespace kelvora
