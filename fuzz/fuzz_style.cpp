// A style sheet, applied to a page that has a little of everything.
#include <SDL.h>

#include "fuzz/fuzz.h"
#include "platform/webview/webview_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kv::Runtime rt(kvfuzz::options());
  static SDL_Surface* view =
      SDL_CreateRGBSurfaceWithFormat(0, 360, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  // The page is fixed and only the sheet comes from the input; the markup gives its rules ids,
  // classes, lists, a table, an inline style and an image to match.
  const char* html =
      "<html><head><link rel='stylesheet' href='s.css'><title>t</title></head><body>"
      "<h1 id='a'>Kelvora</h1><p class='c'>Latihan <b>soal</b> <i>tes</i> <a href='#a'>link</a>"
      "</p><ul><li>satu</li><li>dua</li></ul><table border=1><tr><td>1</td><td>2</td></tr>"
      "</table><div style='background:#ccc'>x</div><img src='i.png'></body></html>";
  kv::web::Page page("file:///fuzz/page.html", html, false, 320, 1.125);
  // The input stands in for each sheet the page asks for, here the linked s.css. The page was
  // built before the sheet was added, hence the rebuild ahead of drawing.
  for (const auto& url : page.wantedStyles())
    page.addStyle(url, kv::web::decodePage(kvfuzz::text(data, size), "text/css"));
  page.rebuild();
  page.wantedStyles();
  page.draw(view, 0, 0, 320, 480);
  return 0;
}
