// A page as the web view lays it out and draws it.
#include <SDL.h>

#include "fuzz/fuzz.h"
#include "platform/webview/webview_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The runtime and the surface are made on the first input and reused for all later ones; only
  // the page is new each time.
  static kv::Runtime rt(kvfuzz::options());
  static SDL_Surface* view =
      SDL_CreateRGBSurfaceWithFormat(0, 360, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  std::string html = kv::web::decodePage(kvfuzz::text(data, size), "text/html");
  kv::web::Page page("file:///fuzz/page.html", html, false, 320, 1.125);
  page.wantedStyles();
  page.wantedImages();
  page.draw(view, 0, 0, 320, 480);
  // Draws the end of the page: a height of 1000 gives offset 520, and a page shorter than 480
  // stays at 0.
  page.draw(view, 0, std::max(0, page.height() - 480), 320, 480);
  page.linkAt(10, 10, 10, 10);
  page.anchorY("a");
  return 0;
}
