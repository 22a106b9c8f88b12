// Page text: to UTF-8 (the declared charset, else UTF-8 when valid, else Windows-1252), and
// measured and drawn within a fixed budget.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/resources/resources.h"
#include "platform/webview/webview_internal.h"

namespace kv::web {
namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Covers the punctuation found in names such as "iso_8859-1" and "x-cp1252"; a quote, semicolon or
// blank is outside the set and so ends the name.
bool charsetChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
         c == '.';
}

// The value after "charset" at pos: optional blanks, '=', blanks and a quote, then the name.
std::string charsetValueAt(const std::string& s, size_t pos) {
  // Skips the seven letters of "charset", so pos must be where that word was found. In "charset =
  // 'utf-8'" the scan passes the blank, the '=', the blank and the quote, then stops at the
  // closing quote and returns "utf-8".
  size_t i = pos + 7;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= s.size() || s[i] != '=') return "";
  ++i;
  while (i < s.size() &&
         (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '"' || s[i] == '\''))
    ++i;
  size_t start = i;
  while (i < s.size() && charsetChar(s[i])) ++i;
  return s.substr(start, i - start);
}

// Expects a name already in lower case, as both charset readers return it, since the comparison is
// exact.
bool isLatinFamily(const std::string& cs) {
  static const char* names[] = {"windows-1252", "cp1252", "x-cp1252",    "iso-8859-1",
                                "iso8859-1",    "latin1", "l1",          "iso_8859-1",
                                "us-ascii",     "ascii",  "iso-8859-15", "latin-1"};
  return std::find(std::begin(names), std::end(names), cs) != std::end(names);
}

}  // namespace

std::string charsetFromContentType(const std::string& contentType) {
  std::string ct = lower(contentType);
  size_t p = ct.find("charset");
  return p == std::string::npos ? "" : charsetValueAt(ct, p);
}

std::string charsetFromMeta(const std::string& html) {
  // Only the start of the page is looked at, as browsers do.
  std::string head = lower(html.substr(0, 4096));
  for (size_t p = head.find("<meta"); p != std::string::npos; p = head.find("<meta", p + 5)) {
    size_t end = head.find('>', p);
    // A tag cut off by the 4096-byte limit has no '>' and is searched to the end of what was kept.
    std::string tag = head.substr(p, end == std::string::npos ? std::string::npos : end - p);
    size_t c = tag.find("charset");
    // A "charset" with no value after it, for example inside another word, does not end the
    // search; the next one in the same tag is tried, then the next tag.
    while (c != std::string::npos) {
      std::string v = charsetValueAt(tag, c);
      if (!v.empty()) return v;
      c = tag.find("charset", c + 7);
    }
  }
  return "";
}

// A byte order mark beats the header, and the header beats the meta tag. An unknown or absent name
// falls through to the last line, where the validity of the bytes decides.
std::string decodePage(const std::string& body, const std::string& contentType) {
  std::string text = body;
  std::string cs = charsetFromContentType(contentType);
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text.erase(0, 3);
    cs = "utf-8";
  }
  if (cs.empty()) cs = charsetFromMeta(text);
  if (cs == "utf-8" || cs == "utf8") return isValidUtf8(text) ? text : kv::toUtf8(text);
  if (isLatinFamily(cs)) return cp1252ToUtf8(text);
  return isValidUtf8(text) ? text : cp1252ToUtf8(text);
}

// --- drawing text

namespace {

// Sets the made-up styles on a shared cached font for one call, then puts them back.
class StyleScope {
 public:
  // The style belongs to the font object that other callers share, so the old one is saved here.
  // When nothing has to change, f_ becomes null, which tells the destructor there is nothing to
  // restore.
  StyleScope(TTF_Font* f, const TextRuns::Face& face) : f_(f) {
    if (!f_) return;
    old_ = TTF_GetFontStyle(f_);
    int want = old_;
    if (face.fakeBold) want |= TTF_STYLE_BOLD;
    if (face.fakeItalic) want |= TTF_STYLE_ITALIC;
    if (want != old_)
      TTF_SetFontStyle(f_, want);
    else
      f_ = nullptr;
  }
  ~StyleScope() {
    if (f_) TTF_SetFontStyle(f_, old_);
  }

 private:
  TTF_Font* f_;
  int old_ = 0;
};

// The font as opened for a size: never larger than the limit, and the large sizes in a few
// steps, so that a page cannot make the app open a font per size it names.
struct Opened {
  TTF_Font* font = nullptr;
  int px = 1;
  double factor = 1;  // device pixels per pixel of the opened font
};
Opened openAt(const TextRuns::Face& face, int want) {
  want = std::max(1, want);
  // Sizes above 128 round down to a multiple of 64 and the factor makes up the difference: if the
  // limit allows it, 200 opens at 192 with factor 200/192, about 1.04.
  int px = std::min(want, TextRuns::kMaxFontPx);
  if (px > 128) px -= px % 64;
  return {kv::font(face.file, px), px, static_cast<double>(std::max(1, face.px)) / px};
}

// Pieces of a run of at most kPieceBytes, cut between UTF-8 sequences.
template <class F>
void forEachPiece(std::string_view s, F&& fn) {
  for (size_t i = 0; i < s.size();) {
    // Backs up while the byte after the cut is a continuation byte (10xxxxxx). With a limit of 4,
    // "abcé" would be cut after "abc", because byte 4 is the second half of "é". Stopping at 1
    // keeps the loop advancing on malformed text.
    size_t n = std::min(TextRuns::kPieceBytes, s.size() - i);
    while (n > 1 && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) --n;
    if (!fn(std::string(s.substr(i, n)))) return;
    i += n;
  }
}

// The result is in pixels of the opened font, so callers multiply by the factor. Text that cannot
// be measured counts as zero width.
int measure(const Opened& o, const TextRuns::Face& face, const std::string& piece) {
  StyleScope st(o.font, face);
  int w = 0, h = 0;
  return TTF_SizeUTF8(o.font, piece.c_str(), &w, &h) == 0 ? w : 0;
}

bool blank(const char* text) {
  for (const char* q = text; *q; ++q)
    if (!std::isspace(static_cast<unsigned char>(*q))) return false;
  return true;
}

}  // namespace

// Scales only the source part that shows. With x = -100, fx = 2, a 200-wide surface and a clip
// from 0 to 50, columns 50 to 75 are drawn at 0, 50 wide.
void blitVisible(SDL_Surface* s, double x, double y, double fx, double fy, SDL_Surface* target) {
  SDL_Rect clip;
  SDL_GetClipRect(target, &clip);
  double x0 = std::max<double>(x, clip.x), x1 = std::min<double>(x + s->w * fx, clip.x + clip.w);
  double y0 = std::max<double>(y, clip.y), y1 = std::min<double>(y + s->h * fy, clip.y + clip.h);
  // Also returns for a zero scale, before the divisions below, and for NaN, which fails both
  // comparisons.
  if (!(x0 < x1 && y0 < y1)) return;
  // Floor and ceil keep source pixels that are only partly visible; the target's clip trims the
  // excess.
  int sx0 = std::clamp(static_cast<int>(std::floor((x0 - x) / fx)), 0, s->w);
  int sx1 = std::clamp(static_cast<int>(std::ceil((x1 - x) / fx)), 0, s->w);
  int sy0 = std::clamp(static_cast<int>(std::floor((y0 - y) / fy)), 0, s->h);
  int sy1 = std::clamp(static_cast<int>(std::ceil((y1 - y) / fy)), 0, s->h);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  SDL_Rect dst{
      static_cast<int>(std::lround(x + sx0 * fx)), static_cast<int>(std::lround(y + sy0 * fy)),
      static_cast<int>(std::lround(src.w * fx)), static_cast<int>(std::lround(src.h * fy))};
  SDL_BlitScaled(s, &src, target, &dst);
}

TextRuns::~TextRuns() { clear(); }

void TextRuns::clear() {
  for (auto& [k, p] : cache_)
    if (p.surface) SDL_FreeSurface(p.surface);
  cache_.clear();
  bytes_ = 0;
}

std::optional<TextRuns::Metrics> TextRuns::metrics(const Face& face) {
  Opened o = openAt(face, face.px);
  if (!o.font) return std::nullopt;
  StyleScope st(o.font, face);
  Metrics m;
  m.ascent = TTF_FontAscent(o.font) * o.factor;
  // SDL_ttf gives the descent as a negative number below the baseline; it is stored here as a
  // positive distance.
  m.descent = -TTF_FontDescent(o.font) * o.factor;
  int minx, maxx, miny, maxy, adv;
  m.xHeight = TTF_GlyphMetrics32(o.font, 'x', &minx, &maxx, &miny, &maxy, &adv) == 0
                  ? maxy * o.factor
                  : face.px / 2.0;
  return m;
}

double TextRuns::width(const Face& face, const char* utf8) {
  Opened o = openAt(face, face.px);
  if (!o.font || !utf8) return 0;
  double w = 0;
  forEachPiece(utf8, [&](const std::string& piece) {
    w += measure(o, face, piece) * o.factor;
    return true;
  });
  return w;
}

// The cache owns the returned surface. A later call may empty the cache, so use the surface before
// asking for another piece.
TextRuns::Piece TextRuns::piece(const Face& face, std::string_view text, uint8_t r, uint8_t g,
                                uint8_t b) {
  Opened o = openAt(face, face.px);
  std::string t(text);
  // A piece that would still be too large is drawn from a smaller size.
  int w = 0, h = 0;
  {
    StyleScope st(o.font, face);
    if (TTF_SizeUTF8(o.font, t.c_str(), &w, &h) != 0) return {};
  }
  double pixels = static_cast<double>(w) * h;
  if (pixels > kMaxPiecePixels) {
    // Area grows with the square of the size, hence the root: at four times the budget, size 100
    // becomes 50 and the factor doubles.
    o = openAt(face, static_cast<int>(o.px * std::sqrt(kMaxPiecePixels / pixels)));
    o.factor = static_cast<double>(std::max(1, face.px)) / o.px;
    if (!o.font) return {};
  }
  std::string key = face.file;
  key += '\x1f';
  key += std::to_string(o.px) + (face.fakeBold ? "b" : "") + (face.fakeItalic ? "i" : "");
  key += '\x1f';
  // Colour is part of the key because it is rendered into the surface; alpha is not, as draw sets
  // it for each blit.
  key += static_cast<char>(r);
  key += static_cast<char>(g);
  key += static_cast<char>(b);
  key += t;
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    Piece p = it->second;
    // Sizes 150 and 190 both open at 128 and share an entry, so the stored factor may belong to
    // the other size.
    p.factor = o.factor;
    return p;
  }
  SDL_Surface* s = nullptr;
  {
    StyleScope st(o.font, face);
    s = TTF_RenderUTF8_Blended(o.font, t.c_str(), SDL_Color{r, g, b, 255});
  }
  if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = conv;
  }
  if (!s) return {};
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  const size_t size = static_cast<size_t>(s->pitch) * s->h;
  // Eviction is all or nothing, and must come before the new surface is stored or it would be
  // freed too.
  if (bytes_ + size > kMaxCachedBytes) clear();
  bytes_ += size;
  Piece p{s, o.factor};
  cache_[key] = p;
  return p;
}

void TextRuns::draw(SDL_Surface* target, const Face& face, const char* utf8, uint8_t r, uint8_t g,
                    uint8_t b, uint8_t alpha, int x, int y) {
  if (!utf8 || blank(utf8)) return;
  Opened o = openAt(face, face.px);
  if (!o.font) return;
  SDL_Rect clip;
  SDL_GetClipRect(target, &clip);
  const double lineHeight = TTF_FontHeight(o.font) * o.factor;
  if (y >= clip.y + clip.h || y + lineHeight <= clip.y) return;
  double left = x;
  forEachPiece(utf8, [&](const std::string& text) {
    if (left >= clip.x + clip.w) return false;  // the rest lies right of what shows
    double w = measure(o, face, text) * o.factor;
    // Pieces left of the clip are measured to advance the position but never rendered.
    if (left + w > clip.x) {
      Piece p = piece(face, text, r, g, b);
      if (p.surface) {
        // Set on every draw, since the cached surface still carries the alpha of its last use.
        SDL_SetSurfaceAlphaMod(p.surface, alpha);
        if (p.factor == 1) {
          SDL_Rect dst{static_cast<int>(std::lround(left)), y, p.surface->w, p.surface->h};
          SDL_BlitSurface(p.surface, nullptr, target, &dst);
        } else {
          blitVisible(p.surface, left, y, p.factor, p.factor, target);
        }
      }
    }
    // Advances by the measured width even if rendering failed, so later pieces keep their place.
    left += w;
    return true;
  });
}

}  // namespace kv::web
