// The main menu's layout and its document view's event handler.
#pragma once

#include "platform/native/native.h"
#include "platform/runtime/runtime.h"
#include "platform/webview/webview.h"

namespace kelvora {

// The sister app's icon.
inline constexpr const char* kSisterIcon = "image/darvanti.png";

struct MenuLayout {
  double columnX = 160, columnTop = 0, columnStep = 0;  // centre of the first button, step
  double howSize = 60, howPressedSize = 57, sisterSize = 50, sisterPressedSize = 47;
  double howX = 0, sisterX = 0, cornerY = 0;  // centres of the corner buttons
  double webLeft = 0, webTop = 0, webWidth = 0, webHeight = 0;
  double bc2X = 0, bc2Y = 0;
  double panelHeight = 0;  // the how-to panel
};
MenuLayout menuLayout(const kv::Metrics& m);

// URL request events of the document view: the two console lines and the "Error!" alert.
void onDocumentEvent(kv::Runtime& rt, const kv::WebEvent& e);

}  // namespace kelvora
