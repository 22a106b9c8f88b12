// The package hub's layout.
#pragma once

#include "platform/runtime/runtime.h"

namespace kelvora {

struct HubLayout {
  double panelWidth = 0, panelHeight = 0;  // the two upper panels
  double leftX = 0, rightX = 0, panelY = 0;
  double wideWidth = 0, wideHeight = 0, wideY = 0;  // the wide panel below them
  double logoFrom = 0, logoTo = 0;                  // the logo's centre y, slide start and end
};
HubLayout hubLayout(const kv::Metrics& m);

}  // namespace kelvora
