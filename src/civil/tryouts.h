// The six try-out tests of the two civil-service packages, each a row of values.
#pragma once

#include "civil/package.h"

namespace kelvora {

const PackageSpec& skd1();
const PackageSpec& skd2();
const PackageSpec& tpa1();
const PackageSpec& tpa2();
const PackageSpec& tbi1();
const PackageSpec& tbi2();

}  // namespace kelvora
