// The package screens sbmptn1 to sbmptn4: the package's two tests, the candidate's target and
// the passing-grade estimate from the stored results.
#pragma once

#include <memory>

#include "platform/scene/scene.h"

namespace kelvora::entrance {

std::unique_ptr<kv::Scene> packageScreen(int n);

}  // namespace kelvora::entrance
