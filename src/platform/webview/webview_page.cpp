// The page: a litehtml document and our container, which measures and draws text with the
// app's fonts (SDL_ttf) and paints boxes, borders and images into an SDL surface.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <litehtml/litehtml.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <map>
#include <set>

#include "platform/display/display.h"
#include "platform/resources/resources.h"
#include "platform/webview/webview_internal.h"

namespace kv::web {
namespace {

// What every page starts from, before its own style sheets: the usual look of HTML.
const char* kBaseStyle = R"CSS(
html, address, blockquote, body, center, dd, div, dl, dt, fieldset, form, h1, h2, h3, h4, h5, h6,
hr, menu, dir, noscript, ol, p, pre, ul, article, aside, footer, header, main, nav, section,
figure, figcaption, details, summary, legend { display: block; }
head, script, style, title, meta, link, base, template, area, map, param { display: none; }
li { display: list-item; }
img { display: inline-block; }
body { margin: 8px; }
p, dl, blockquote, figure, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
ul, menu, dir { list-style-type: disc; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ol { list-style-type: decimal; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul ul, ol ul, ul ol, ol ol { margin-top: 0; margin-bottom: 0; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ol ul ul, ul ol ul, ol ol ul { list-style-type: square; }
dd { margin-left: 40px; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
center { text-align: center; }
a:link { color: #0000ee; text-decoration: underline; }
hr { border-top: 1px solid #a0a0a0; margin-top: 0.5em; margin-bottom: 0.5em; }
table { display: table; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
th { text-align: center; }
table[border] td, table[border] th { border: 1px solid #808080; }
table[border="0"] td, table[border="0"] th { border-style: none; }
)CSS";

// Built on the first call and never freed, so the base style is parsed once and the context
// outlives each document made from it. All containers share it.
litehtml::context& sharedContext() {
  static litehtml::context* ctx = [] {
    auto* c = new litehtml::context();
    c->load_master_stylesheet(kBaseStyle);
    return c;
  }();
  return *ctx;
}

// True only for a regular file that stat can reach; a directory of that name counts as missing.
// The font search relies on this to move on to the next candidate.
bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 text would be where char is signed.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Strips spaces and quotes from both ends in any mixture, so a family name written as ' "Segoe UI"
// ' comes out as Segoe UI. Quotes inside the name stay.
std::string trim(std::string s) {
  while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) || s.front() == '"' ||
                        s.front() == '\''))
    s.erase(0, 1);
  while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == '"' ||
                        s.back() == '\''))
    s.pop_back();
  return s;
}

// --- fonts

// A font file, and whether bold or italic must be made by SDL_ttf because the file lacks it.
struct FontChoice {
  // A bare resource name when it comes from kAppFonts, a full path when it comes from systemFont.
  std::string file;
  bool fakeBold = false, fakeItalic = false;
};

struct SystemFamily {
  // The index is computed in systemFont: bold adds 1 and italic adds 2, so the order here must not
  // change.
  const char* files[4];  // regular, bold, italic, bold italic
};
// The two directories pair by index with the two entries of kSans, kSerif and kMono: entry 0 is
// looked up here, entry 1 in kDejaVu.
const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const SystemFamily kSans[2] = {{{"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                 "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"}},
                               {{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                 "DejaVuSans-BoldOblique.ttf"}}};
const SystemFamily kSerif[2] = {{{"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                                  "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"}},
                                {{"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
                                  "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}}};
const SystemFamily kMono[2] = {{{"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
                                 "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"}},
                               {{"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                 "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}}};

// The app's own fonts by the family names a page may use for them; the bold ones are bold.
struct AppFont {
  const char* family;
  const char* file;
  // Set when the file itself is already bold, so that chooseFont does not ask SDL_ttf to thicken
  // it a second time.
  bool bold;
};
// Family names must be written in lower case, because chooseFont lowers the page's name before
// comparing. The file name is accepted as a family name too.
const AppFont kAppFonts[] = {
    {"impact", "impact.ttf", true},
    {"paragon", "paragon.ttf", false},
    {"nexa", "NexaB.otf", true},
    {"nexa bold", "NexaB.otf", true},
    {"segoe ui", "Segoe UI Bold.ttf", true},
    {"segoe ui bold", "Segoe UI Bold.ttf", true},
    {"century gothic", "CenturyG.ttf", false},
    {"riffic", "riffic.ttf", true},
    {"freeroad", "freeroad.ttf", false},
    {"colvetica", "colvetica.ttf", false},
};

// Tries the exact style, then the upright file of the same weight, then the regular one, all in
// one directory before going to the next. For bold italic, want is 3 and the fallbacks are 1 and
// 0: file 1 needs only a made italic, file 0 needs both styles made. Returns nothing when neither
// directory has a usable file.
std::optional<FontChoice> systemFont(const SystemFamily (&fam)[2], bool bold, bool italic) {
  int want = (bold ? 1 : 0) + (italic ? 2 : 0);
  const char* dirs[2] = {kLiberation, kDejaVu};
  for (int i = 0; i < 2; ++i) {
    std::string exact = std::string(dirs[i]) + fam[i].files[want];
    if (fileExists(exact)) return FontChoice{exact};
    // Nearest file of the family, the missing style made by SDL_ttf.
    for (int alt : {want & 1, 0}) {
      std::string f = std::string(dirs[i]) + fam[i].files[alt];
      if (fileExists(f)) return FontChoice{f, bold && !(alt & 1), italic};
    }
  }
  return std::nullopt;
}

// Walks the comma-separated list in the page's order and takes the first name that leads to a file
// on disk. For "'Segoe UI', Arial" in bold, the first name gives Segoe UI Bold.ttf with no made
// bold. Unknown names are skipped, and an empty or exhausted list ends at the sans family.
FontChoice chooseFont(const std::string& faceNames, bool bold, bool italic) {
  std::string list = faceNames;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string name = lower(
        trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    // Moved on before the empty-name check, or a list such as "a,,b" would loop forever. After the
    // last name, start becomes size + 1, which ends the loop.
    start = comma == std::string::npos ? list.size() + 1 : comma + 1;
    if (name.empty()) continue;
    for (const auto& a : kAppFonts) {
      if (name == a.family || name == lower(a.file)) {
        // A listed font whose file is absent does not end the search; the remaining names of the
        // page's list still get their turn.
        if (fileExists(kv::resourceFile(a.file)))
          return FontChoice{a.file, bold && !a.bold, italic};
      }
    }
    const SystemFamily(*fam)[2] = nullptr;
    if (name == "serif" || name == "times" || name == "times new roman" || name == "georgia" ||
        name == "liberation serif" || name == "dejavu serif" || name == "cambria")
      fam = &kSerif;
    else if (name == "monospace" || name == "courier" || name == "courier new" ||
             name == "consolas" || name == "liberation mono" || name == "dejavu sans mono" ||
             name == "menlo" || name == "monaco")
      fam = &kMono;
    else if (name == "sans-serif" || name == "arial" || name == "helvetica" || name == "verdana" ||
             name == "tahoma" || name == "roboto" || name == "calibri" ||
             name == "liberation sans" || name == "dejavu sans" || name == "system-ui" ||
             name == "open sans" || name == "trebuchet ms")
      fam = &kSans;
    // A known family with no file installed falls through to the next name rather than straight to
    // sans.
    if (fam)
      if (auto f = systemFont(*fam, bold, italic)) return *f;
  }
  if (auto f = systemFont(kSans, bold, italic)) return *f;
  // The bold system font always exists in some form.
  return FontChoice{kv::kSystemFontBold, false, italic};
}

// One entry per create_font call. The metrics were taken at the container's scale at that moment,
// which is why a new scale calls for a full build.
struct FontSpec {
  FontChoice choice;
  int size = 16;  // layout px
  // litehtml's bit flags; several decorations may be set at once.
  unsigned decoration = 0;
  int ascent = 0, descent = 0, xHeight = 0;  // layout px
};

// --- painting

struct Painter {
  SDL_Surface* target = nullptr;
  double scale = 1;
  // A stack of saved clips: set_clip pushes the clip in force before it narrows it, and del_clip
  // puts it back.
  std::vector<SDL_Rect> clips;  // pixel rects, the view's own first
};

// Device pixels of a layout length, kept far inside int so that sums of them cannot
// overflow (a page may ask for any size).
int pixels(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8))); }

// Rounds the edges, not the width, so boxes that touch in layout also touch on screen. At scale
// 1.5, a box at x 1 of width 1 covers pixels 2 to 3, and its neighbour at x 2 starts at exactly 3.
// The sums are done in double because position plus width could overflow an int.
SDL_Rect toPixels(const litehtml::position& p, double scale) {
  int x0 = pixels(p.x * scale);
  int y0 = pixels(p.y * scale);
  int x1 = pixels((static_cast<double>(p.x) + p.width) * scale);
  int y1 = pixels((static_cast<double>(p.y) + p.height) * scale);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Paints within the surface's clip. SDL_FillRect applies the clip itself on the opaque path; the
// blending path writes pixels directly and so must intersect with the clip first. That path needs
// a 32-bit ARGB target.
void fill(SDL_Surface* s, SDL_Rect r, const litehtml::web_color& c) {
  if (c.alpha == 0 || r.w <= 0 || r.h <= 0) return;
  if (c.alpha == 255) {
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.red, c.green, c.blue, 255));
    return;
  }
  SDL_Rect clip;
  SDL_GetClipRect(s, &clip);
  SDL_Rect a;
  if (!SDL_IntersectRect(&r, &clip, &a)) return;
  // ARGB8888: blend by hand (SDL_FillRect does not blend).
  uint32_t k = c.alpha, ik = 255 - k;
  for (int y = a.y; y < a.y + a.h; ++y) {
    // The pitch is in bytes, hence the step through a byte pointer before the row is read as
    // pixels.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = a.x; x < a.x + a.w; ++x) {
      uint32_t p = row[x];
      uint32_t r0 = (p >> 16) & 255, g0 = (p >> 8) & 255, b0 = p & 255;
      // The two weights add up to 255, so a channel cannot exceed 255. Red at alpha 128 over white
      // leaves green and blue at 255 * 127 / 255 = 127.
      uint32_t r1 = (c.red * k + r0 * ik) / 255, g1 = (c.green * k + g0 * ik) / 255,
               b1 = (c.blue * k + b0 * ik) / 255;
      row[x] = 0xFF000000u | (r1 << 16) | (g1 << 8) | b1;
    }
  }
}

struct ImageEntry {
  // Set once the outcome is known, also for a failed or refused image, whose surface stays null.
  bool done = false;
  SDL_Surface* surface = nullptr;  // ARGB8888; null when it failed
};

}  // namespace

// While litehtml parses and lays out, it calls back here for fonts, text widths, style sheets and
// images. Addresses not yet held are queued for Page to hand out; the answers come back through
// addStyle and addImage. A style sheet takes effect only at the next build, since its text is read
// during parsing.
class Container : public litehtml::document_container {
 public:
  // base_ copies url_ and not url, which has been moved from by then. This depends on url_ being
  // declared before base_, as members are initialised in declaration order. The build in the body
  // may already queue styles and images.
  Container(std::string url, std::string html, bool fromWeb, int width, double scale)
      : url_(std::move(url)),
        base_(url_),
        html_(std::move(html)),
        fromWeb_(fromWeb),
        width_(width),
        scale_(scale) {
    build();
  }
  // The document goes first, because it holds a plain pointer to this container and calls
  // delete_font while it is destroyed.
  ~Container() {
    doc_.reset();
    clearTextCache();
    clearScaled();
    for (auto& [u, e] : images_)
      if (e.surface) SDL_FreeSurface(e.surface);
  }

  // litehtml throws on some malformed input (a media query it cannot read). A page it cannot
  // take is laid out again without the style sheets it fetched, and failing that shows
  // nothing, rather than end the app.
  template <class F>
  bool guarded(F&& f) {
    try {
      f();
      return true;
    } catch (const std::exception&) {
      // A document that threw midway may be half updated, so it is dropped. Callers must therefore
      // check doc_ again after each guarded call.
      doc_.reset();
      return false;
    }
  }

  // Parses the page from its HTML again, using whatever style sheets have arrived so far. The
  // sheets, the images and the sets of asked addresses survive, so nothing is requested twice.
  void build() {
    auto once = [this] {
      // The old document must go before fonts_ is emptied, as its font handles are positions in
      // that list.
      doc_.reset();
      fonts_.clear();
      // Undoes what a base element set during the previous parse; set_base_url will set it again
      // when the element is met.
      base_ = url_;
      doc_ = litehtml::document::createFromUTF8(html_.c_str(), this, &sharedContext());
      if (doc_) doc_->render(std::max(1, width_));
    };
    if (guarded(once)) return;
    // The entries stay but lose their text, so import_css treats them as asked and not there: the
    // second attempt neither uses them nor queues them again.
    for (auto& [url, css] : styles_) css.reset();
    guarded(once);
  }

  // Lays out the existing document again, without parsing, so its fonts and styles are kept.
  void layout() {
    if (doc_) guarded([this] { doc_->render(std::max(1, width_)); });
  }

  // A new width alone needs only a new layout. A new scale also drops the cached text, which was
  // made for the old pixel size.
  void relayout(int width, double scale) {
    bool rescale = scale != scale_;
    width_ = width;
    scale_ = scale;
    if (rescale) {
      clearTextCache();
      build();  // font metrics change with the pixel size
    } else {
      layout();
    }
  }

  // --- what Page needs
  std::string url_, base_, title_, html_;
  bool fromWeb_;
  int width_;
  double scale_;
  std::shared_ptr<litehtml::document> doc_;
  std::map<std::string, std::optional<std::string>> styles_;  // nullopt: asked, not there
  // Remembers addresses already queued, across builds, so a sheet still being fetched is not
  // wanted again by a rebuild.
  std::set<std::string> stylesAsked_;
  std::map<std::string, ImageEntry> images_;
  std::set<std::string> imagesAsked_;
  // Filled by import_css and load_image, emptied by Page::wantedStyles and Page::wantedImages.
  std::vector<std::string> wantStyles_, wantImages_;
  std::string clicked_;
  bool hadClick_ = false;
  // Set only while Page::draw runs; it points at a local there.
  Painter* painter_ = nullptr;

  // An empty base means the page's own base address; references from a style sheet pass that
  // sheet's address instead.
  std::string resolve(const std::string& ref, const std::string& base = "") const {
    return resolveAddress(base.empty() ? base_ : base, ref);
  }
  // Local files are open only to pages that did not come from the web. Schemes other than file,
  // http and https are refused for all pages.
  bool mayLoad(const std::string& url) const {
    std::string s = schemeOf(url);
    if (s == "file") return !fromWeb_;
    return s == "http" || s == "https";
  }

  // Empty bytes record a failure: the entry is done with no surface, and so is an image that
  // cannot be decoded. A second call for the same address frees the earlier surface.
  void addImage(const std::string& url, const std::string& bytes) {
    ImageEntry& e = images_[url];
    if (e.surface) SDL_FreeSurface(e.surface);
    e.surface = nullptr;
    e.done = true;
    if (bytes.empty()) return;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, even on failure. The stream only borrows the bytes,
    // which is enough because decoding ends within this call.
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) return;
    e.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
  }

  // --- fonts
  std::vector<FontSpec> fonts_;

  // Text is measured and drawn within a fixed budget, whatever size the page asks for.
  TextRuns runs_;
  void clearTextCache() { runs_.clear(); }

  // The face at device pixels: size 16 at scale 1.25 gives 20. Measuring and drawing both come
  // through here, so they agree on the size.
  TextRuns::Face face(const FontSpec& f) const {
    // A size past any screen is drawn as one (and stays a whole number of pixels).
    double px = std::clamp(std::round(f.size * scale_), 1.0, 1e6);
    return {f.choice.file, static_cast<int>(px), f.choice.fakeBold, f.choice.fakeItalic};
  }
  // Handles are 1-based positions in fonts_, leaving 0 for no font. The pointer holds only until
  // fonts_ next grows or is cleared.
  const FontSpec* spec(litehtml::uint_ptr h) const {
    return h >= 1 && h <= fonts_.size() ? &fonts_[h - 1] : nullptr;
  }

  // Picks the file, measures it at device size and gives litehtml the metrics in layout pixels.
  // Weights from 600 up count as bold.
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override {
    FontSpec f;
    f.choice =
        chooseFont(faceName ? faceName : "", weight >= 600, italic == litehtml::fontStyleItalic);
    f.size = std::max(1, size);
    f.decoration = decoration;
    if (auto m = runs_.metrics(face(f))) {
      // Rounded up so that glyphs fit in the line: an ascent of 19 device pixels at scale 1.25 is
      // 15.2, stored as 16.
      f.ascent = static_cast<int>(std::ceil(m->ascent / scale_));
      f.descent = static_cast<int>(std::ceil(m->descent / scale_));
      f.xHeight = pixels(m->xHeight / scale_);
    } else {
      // Rough proportions for a font that cannot be measured: size 16 gives ascent 12, descent 3
      // and x-height 8, so text still takes up room.
      f.ascent = f.size * 4 / 5;
      f.descent = f.size / 5;
      f.xHeight = f.size / 2;
    }
    if (fm) {
      fm->ascent = f.ascent;
      fm->descent = f.descent;
      fm->height = f.ascent + f.descent;
      fm->x_height = f.xHeight;
      // Decorated text needs its spaces drawn too, or the underline would break between words.
      fm->draw_spaces = decoration != 0;
    }
    fonts_.push_back(f);
    return fonts_.size();
  }
  // Does nothing, because removing an entry would shift the handles after it. build clears the
  // whole list instead.
  void delete_font(litehtml::uint_ptr) override {}

  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    const FontSpec* f = spec(hFont);
    if (!f || !text || !*text) return 0;
    // Nearest, not up: rounding every word up would widen the gaps between words.
    return pixels(runs_.width(face(*f), text) / scale_);
  }

  // Draws the run at its top left corner, then adds the decoration lines as filled rectangles in
  // the text's colour.
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override {
    auto* p = reinterpret_cast<Painter*>(hdc);
    const FontSpec* f = spec(hFont);
    if (!p || !f || !text) return;
    int x = pixels(pos.x * p->scale);
    int y = pixels(pos.y * p->scale);
    runs_.draw(p->target, face(*f), text, color.red, color.green, color.blue, color.alpha, x, y);
    if (f->decoration) {
      int w = pixels(pos.width * p->scale);
      // A sixteenth of the font size but at least one pixel: at scale 1, size 16 gives 1 and size
      // 48 gives 3.
      int thick = std::max(1, pixels(f->size * p->scale / 16.0));
      auto line = [&](double layoutY) {
        fill(p->target, SDL_Rect{x, pixels(layoutY * p->scale), w, thick}, color);
      };
      if (f->decoration & litehtml::font_decoration_underline)
        line(static_cast<double>(pos.y) + f->ascent + 1);
      if (f->decoration & litehtml::font_decoration_linethrough)
        line(static_cast<double>(pos.y) + f->ascent - f->xHeight / 2.0);
      if (f->decoration & litehtml::font_decoration_overline) line(pos.y);
    }
  }

  // 96 pixels and 72 points to the inch, cut to a whole number: 12pt gives 16, 10pt gives 13.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

  // A marker image is used once it has loaded, at its own size in layout pixels; until then, or if
  // it failed, the shape is drawn.
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& m) override {
    auto* p = reinterpret_cast<Painter*>(hdc);
    if (!p) return;
    if (!m.image.empty()) {
      std::string u = resolve(m.image, m.baseurl ? m.baseurl : "");
      auto it = images_.find(u);
      if (it != images_.end() && it->second.surface) {
        SDL_Surface* s = it->second.surface;
        litehtml::position box(m.pos.x, m.pos.y, s->w, s->h);
        blitImage(p, u, s, toPixels(box, p->scale));
        return;
      }
    }
    SDL_Rect r = toPixels(m.pos, p->scale);
    SDL_Rect clip, shown;
    SDL_GetClipRect(p->target, &clip);
    // The circle loops run over the visible part only, so a marker of enormous size costs no more
    // than the view.
    if (!SDL_IntersectRect(&r, &clip, &shown)) return;
    switch (m.marker_type) {
      case litehtml::list_style_type_square:
        fill(p->target, r, m.color);
        break;
      case litehtml::list_style_type_circle:
      case litehtml::list_style_type_disc:
      default: {
        // A filled or outlined circle, row by row.
        double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, rad = std::min(r.w, r.h) / 2.0;
        // The ring is one layout pixel thick, and at least one device pixel. The -1 for a disc
        // makes the inner test pass everywhere, which fills it.
        double inner = m.marker_type == litehtml::list_style_type_circle
                           ? std::max(0.0, rad - std::max(1.0, p->scale))
                           : -1;
        for (int y = shown.y; y < shown.y + shown.h; ++y)
          for (int x = shown.x; x < shown.x + shown.w; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d <= rad && d >= inner) fill(p->target, SDL_Rect{x, y, 1, 1}, m.color);
          }
        break;
      }
    }
  }

  // Queues an address the first time it is met. A refused one is marked done at once with no
  // surface, so it is neither fetched nor asked for again.
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
    if (!src || !*src) return;
    std::string u = withoutFragment(resolve(src, baseurl ? baseurl : ""));
    if (images_.count(u) || imagesAsked_.count(u)) return;
    imagesAsked_.insert(u);
    if (mayLoad(u))
      wantImages_.push_back(u);
    else
      images_[u].done = true;
  }

  // Reports zero until the picture has been decoded, so an image that arrives later gets its
  // natural size only from a layout made after addImage.
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                      litehtml::size& sz) override {
    sz.width = sz.height = 0;
    if (!src) return;
    auto it = images_.find(withoutFragment(resolve(src, baseurl ? baseurl : "")));
    if (it != images_.end() && it->second.surface) {
      sz.width = it->second.surface->w;
      sz.height = it->second.surface->h;
    }
  }

  // Scaled copies of images at the sizes drawn (bounded).
  std::map<std::tuple<std::string, int, int>, SDL_Surface*> scaled_;
  void clearScaled() {
    for (auto& [k, s] : scaled_)
      if (s) SDL_FreeSurface(s);
    scaled_.clear();
  }

  // Draws src stretched to dst, in device pixels, through one of three routes: a direct blit at
  // equal size, a cached scaled copy, or stretching only the visible part when dst exceeds four
  // times the target's area. For an 800 by 600 target that limit is 1,920,000 pixels.
  void blitImage(Painter* p, const std::string& key, SDL_Surface* src, SDL_Rect dst) {
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_Surface* s = src;
    if (static_cast<double>(dst.w) * dst.h > 4.0 * p->target->w * p->target->h) {
      // Far larger than the view: only what shows is stretched, and nothing is kept.
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
      blitVisible(src, dst.x, dst.y, static_cast<double>(dst.w) / src->w,
                  static_cast<double>(dst.h) / src->h, p->target);
      return;
    }
    if (dst.w != src->w || dst.h != src->h) {
      auto k = std::make_tuple(key, dst.w, dst.h);
      auto it = scaled_.find(k);
      if (it != scaled_.end()) {
        s = it->second;
      } else {
        // The cache is emptied as a whole, not entry by entry, once it holds 65 copies.
        if (scaled_.size() > 64) clearScaled();
        s = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
          // Blending off, so the fallback SDL_BlitScaled copies the alpha values instead of
          // blending them into the empty surface.
          SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
          if (SDL_SoftStretchLinear(src, nullptr, s, nullptr) != 0)
            SDL_BlitScaled(src, nullptr, s, nullptr);
        }
        // A failed allocation is stored as null too, so it is not tried again until the cache is
        // cleared.
        scaled_[k] = s;
      }
      if (!s) return;
    }
    // Set on each draw, since s may be src itself, left with blending off by an earlier scaling.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    // SDL_BlitSurface writes the clipped rectangle back into its argument, hence the copy.
    SDL_Rect d = dst;
    SDL_BlitSurface(s, nullptr, p->target, &d);
  }

  // Narrows the clip to the background box, paints the colour, then the image tiles over it, and
  // puts the old clip back. The early returns come before the clip is changed.
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    auto* p = reinterpret_cast<Painter*>(hdc);
    if (!p) return;
    SDL_Rect clip = toPixels(bg.clip_box, p->scale);
    if (bg.is_root) SDL_GetClipRect(p->target, &clip);  // the root's colour fills the canvas
    SDL_Rect old;
    SDL_GetClipRect(p->target, &old);
    SDL_Rect c;
    if (!SDL_IntersectRect(&clip, &old, &c)) return;
    SDL_SetClipRect(p->target, &c);
    fill(p->target, c, bg.color);
    if (!bg.image.empty()) {
      std::string u = withoutFragment(resolve(bg.image, bg.baseurl));
      auto it = images_.find(u);
      if (it != images_.end() && it->second.surface && bg.image_size.width > 0 &&
          bg.image_size.height > 0) {
        SDL_Surface* s = it->second.surface;
        // Never below 1, because the tile loops step by w and h and would not end with a zero
        // step.
        int w = std::max(1, pixels(bg.image_size.width * p->scale));
        int h = std::max(1, pixels(bg.image_size.height * p->scale));
        int px = pixels(bg.position_x * p->scale);
        int py = pixels(bg.position_y * p->scale);
        bool rx = bg.repeat == litehtml::background_repeat_repeat ||
                  bg.repeat == litehtml::background_repeat_repeat_x;
        bool ry = bg.repeat == litehtml::background_repeat_repeat ||
                  bg.repeat == litehtml::background_repeat_repeat_y;
        // Without repetition the range is exactly one tile, so the loops run once in that
        // direction.
        int x0 = px, y0 = py, x1 = px + w, y1 = py + h;
        // Repeated tiles start at the last tile edge at or before the clip's.
        auto firstTile = [](int pos, int clip, int size) {
          long long d = static_cast<long long>(pos) - clip;
          // Rounds the tile count up for a positive distance and towards zero for a negative one.
          // With clip 0 and size 4, pos 10 gives k 3 and pos -10 gives k -2; both start at -2,
          // just before the clip.
          long long k = d > 0 ? (d + size - 1) / size : -(-d / size);
          return static_cast<int>(pos - k * size);
        };
        if (rx) {
          x0 = firstTile(px, c.x, w);
          x1 = c.x + c.w;
        }
        if (ry) {
          y0 = firstTile(py, c.y, h);
          y1 = c.y + c.h;
        }
        for (int y = y0; y < y1; y += h)
          for (int x = x0; x < x1; x += w) blitImage(p, u, s, SDL_Rect{x, y, w, h});
      }
    }
    SDL_SetClipRect(p->target, &old);
  }

  // Each side is a plain solid rectangle, whatever its line style or the corner radii. Left and
  // right are painted last and so own the corners.
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                    const litehtml::position& pos, bool) override {
    auto* p = reinterpret_cast<Painter*>(hdc);
    if (!p) return;
    SDL_Rect r = toPixels(pos, p->scale);
    // A border that exists keeps at least one device pixel, even when the scale would round it
    // down to nothing.
    auto px = [&](int w) { return w > 0 ? std::max(1, pixels(w * p->scale)) : 0; };
    auto shown = [](const litehtml::border& s) {
      return s.width > 0 && s.style != litehtml::border_style_none &&
             s.style != litehtml::border_style_hidden;
    };
    if (shown(b.top)) fill(p->target, SDL_Rect{r.x, r.y, r.w, px(b.top.width)}, b.top.color);
    if (shown(b.bottom)) {
      // Bottom and right are measured inwards from the far edge, so the border stays inside the
      // box.
      int h = px(b.bottom.width);
      fill(p->target, SDL_Rect{r.x, r.y + r.h - h, r.w, h}, b.bottom.color);
    }
    if (shown(b.left)) fill(p->target, SDL_Rect{r.x, r.y, px(b.left.width), r.h}, b.left.color);
    if (shown(b.right)) {
      int w = px(b.right.width);
      fill(p->target, SDL_Rect{r.x + r.w - w, r.y, w, r.h}, b.right.color);
    }
  }

  void set_caption(const litehtml::tchar_t* caption) override { title_ = caption ? caption : ""; }
  // Resolved against the page's address and not the current base_, so a repeated call does not
  // build on the previous one.
  void set_base_url(const litehtml::tchar_t* base) override {
    if (base && *base) base_ = resolveAddress(url_, base);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  // Runs inside the button-up call of linkAt, which reads both fields afterwards. The address is
  // kept as written in the page.
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    if (!url) return;
    clicked_ = url;
    hadClick_ = true;
  }
  void set_cursor(const litehtml::tchar_t*) override {}

  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    // ASCII letters only: enough for the pages this view shows.
    if (tt == litehtml::text_transform_uppercase) {
      for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_lowercase) {
      for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
  }

  // Supplies a sheet's text if it has arrived; otherwise leaves text alone and queues the address
  // once, and the page is laid out without it for now.
  void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                  litehtml::tstring& baseurl) override {
    std::string u = withoutFragment(resolve(url, baseurl));
    // References inside the sheet, such as its images, are relative to the sheet and not to the
    // page.
    baseurl = u;
    auto it = styles_.find(u);
    if (it != styles_.end()) {
      if (it->second) text = cssWithoutComments(*it->second);
      return;
    }
    if (stylesAsked_.insert(u).second) {
      if (mayLoad(u))
        wantStyles_.push_back(u);
      else
        styles_[u] = std::nullopt;
    }
  }

  // Narrows the current clip and never widens it. An axis flagged as not valid keeps its current
  // extent.
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool validX,
                bool validY) override {
    Painter* p = painter_;
    if (!p) return;
    SDL_Rect cur;
    SDL_GetClipRect(p->target, &cur);
    // Pushed even when the new clip turns out empty, so each del_clip finds its matching entry.
    p->clips.push_back(cur);
    SDL_Rect r = toPixels(pos, p->scale);
    if (!validX) {
      r.x = cur.x;
      r.w = cur.w;
    }
    if (!validY) {
      r.y = cur.y;
      r.h = cur.h;
    }
    SDL_Rect c;
    // An empty rectangle hides everything until del_clip; passing null to SDL_SetClipRect would
    // instead lift the clip.
    if (!SDL_IntersectRect(&r, &cur, &c)) c = SDL_Rect{0, 0, 0, 0};
    SDL_SetClipRect(p->target, &c);
  }
  // The first entry, put there by Page::draw, is never popped, so a surplus call has no effect.
  void del_clip() override {
    Painter* p = painter_;
    if (!p || p->clips.size() <= 1) return;
    SDL_SetClipRect(p->target, &p->clips.back());
    p->clips.pop_back();
  }

  // viewH_ keeps this starting value until Page::draw stores the real height, so layouts before
  // the first draw see 480. The width given to litehtml is width_.
  int viewW_ = 320, viewH_ = 480;
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, width_, viewH_);
  }

  // Null leaves the choice of element class for each tag to litehtml.
  std::shared_ptr<litehtml::element> create_element(
      const litehtml::tchar_t*, const litehtml::string_map&,
      const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }

  void get_media_features(litehtml::media_features& m) const override {
    m.type = litehtml::media_type_screen;
    m.width = width_;
    m.height = viewH_;
    m.device_width = width_;
    m.device_height = viewH_;
    m.color = 8;
    m.color_index = 0;
    m.monochrome = 0;
    // Dots per inch for media queries: 96 at scale 1, 144 at scale 1.5.
    m.resolution = pixels(96 * scale_);
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "id";
    culture = "";
  }
};

// Parsing and the first layout happen here, so the wanted lists and the page's size are ready as
// soon as the constructor returns.
Page::Page(std::string url, std::string html, bool fromWeb, int width, double scale)
    : c_(std::make_unique<Container>(std::move(url), boundedNesting(html), fromWeb, width, scale)) {
}
// Defined here because destroying the unique_ptr needs the complete Container type.
Page::~Page() = default;

const std::string& Page::url() const { return c_->url_; }
const std::string& Page::title() const { return c_->title_; }
// Zero when the page could not be parsed or an error dropped its document.
int Page::width() const { return c_->doc_ ? c_->doc_->width() : 0; }
int Page::height() const { return c_->doc_ ? c_->doc_->height() : 0; }

// Hands the queue over and leaves it empty, so an address is returned once and the caller must
// answer it.
std::vector<std::string> Page::wantedStyles() {
  std::vector<std::string> out;
  out.swap(c_->wantStyles_);
  return out;
}
std::vector<std::string> Page::wantedImages() {
  std::vector<std::string> out;
  out.swap(c_->wantImages_);
  return out;
}
// The url must be the exact string from wantedStyles, as import_css looks it up by that key. An
// empty optional records that there is no such sheet. Nothing changes on screen until rebuild.
void Page::addStyle(const std::string& url, std::optional<std::string> css) {
  c_->styles_[url] = std::move(css);
}
void Page::addImage(const std::string& url, const std::string& bytes) { c_->addImage(url, bytes); }
void Page::rebuild() { c_->build(); }
void Page::relayout(int width, double scale) { c_->relayout(width, scale); }

// Clears the whole target to white, so a page without a document shows blank. Scroll and view
// sizes are in layout pixels; the callbacks multiply by the painter's scale.
void Page::draw(SDL_Surface* target, int scrollX, int scrollY, int viewW, int viewH) {
  SDL_SetClipRect(target, nullptr);
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 255));
  if (!c_->doc_) return;
  c_->viewH_ = viewH;
  Painter p;
  p.target = target;
  p.scale = c_->scale_;
  SDL_Rect all{0, 0, target->w, target->h};
  p.clips.push_back(all);
  c_->painter_ = &p;
  litehtml::position clip(0, 0, viewW, viewH);
  // If drawing throws, what was painted so far remains on the target, but the document is gone and
  // the next call gives a blank page.
  c_->guarded(
      [&] { c_->doc_->draw(reinterpret_cast<litehtml::uint_ptr>(&p), -scrollX, -scrollY, &clip); });
  // Runs after a failed pass too, as guarded swallows the exception; otherwise painter_ would
  // point at a dead local.
  c_->painter_ = nullptr;
  SDL_SetClipRect(target, nullptr);
}

// Plays a full click on the document and reports the link it reached, as a full address. The final
// mouse-leave drops the hover state, and the redraw boxes are ignored. x and y are in the
// document, clientX and clientY in the view.
std::optional<std::string> Page::linkAt(int x, int y, int clientX, int clientY) {
  if (!c_->doc_) return std::nullopt;
  // A hit from an earlier call would otherwise be returned again.
  c_->hadClick_ = false;
  litehtml::position::vector redraw;
  bool ok = c_->guarded([&] {
    c_->doc_->on_lbutton_down(x, y, clientX, clientY, redraw);
    c_->doc_->on_lbutton_up(x, y, clientX, clientY, redraw);
    c_->doc_->on_mouse_leave(redraw);
  });
  if (!ok || !c_->hadClick_) return std::nullopt;
  return c_->resolve(c_->clicked_);
}

// Finds the element a fragment points to and returns its top in layout pixels. An id wins over a
// named anchor, and no match gives an empty result.
std::optional<int> Page::anchorY(const std::string& fragment) {
  if (!c_->doc_ || !c_->doc_->root() || fragment.empty()) return std::nullopt;
  // Quotes and backslashes are left out, since the text goes inside a quoted selector: top becomes
  // [id="top"].
  std::string f;
  for (char ch : fragment)
    if (ch != '"' && ch != '\\') f += ch;
  std::optional<int> y;
  // A selector litehtml throws on leaves y empty, and guarded then drops the document as well.
  c_->guarded([&] {
    for (const std::string& sel : {"[id=\"" + f + "\"]", "a[name=\"" + f + "\"]"})
      if (auto el = c_->doc_->root()->select_one(sel)) {
        y = el->get_placement().y;
        return;
      }
  });
  return y;
}

}  // namespace kv::web
