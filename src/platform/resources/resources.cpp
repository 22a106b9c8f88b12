// Images and fonts from the resource root, cached.
#include "platform/resources/resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "platform/resources/builtin_font.h"
#include "platform/resources/decode.h"

namespace kv {
namespace {

struct ImageEntry {
  SDL_Surface* surface = nullptr;  // decoded; null when missing, not decoded yet or dropped
  ImageInfo info;
  bool decodeTried = false;  // a decode failed: the image stays missing
  bool ahead = false;        // decoded ahead and not used yet
  uint64_t lastUsed = 0;     // last use, or last time a scene said it will need it
};

struct Cache {
  std::string root;
  std::map<std::string, ImageEntry> images;
  size_t decodedBytes = 0;
  uint64_t uses = 0;
  decode::Worker worker;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::set<std::string> missingImagesReported, missingFontsReported;
  uint64_t generation = 1;
  bool ttfReady = false, imgReady = false;

  ~Cache() { clear(); }
  void clear() {
    worker.clear();
    for (auto& [path, e] : images)
      if (e.surface) SDL_FreeSurface(e.surface);
    images.clear();
    decodedBytes = 0;
    if (TTF_WasInit())
      for (auto& [key, f] : fonts)
        if (f) TTF_CloseFont(f);
    fonts.clear();
    missingImagesReported.clear();
    missingFontsReported.clear();
    ++generation;
  }
};

Cache& cache() {
  static Cache c;
  return c;
}

std::function<void(const std::string&)>& consoleSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

void consoleLine(const std::string& line) {
  if (consoleSink())
    consoleSink()(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Only regular files are read (a FIFO in a file's place would hold the app). Empty when the
// file can be read, else why not; "" for a file that is simply not there.
std::optional<std::string> unreadable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  return std::nullopt;
}

// The console line about a file that cannot be used: "<what> not found: name" when it is not
// there, else what is wrong with it.
std::string problemLine(const char* what, const std::string& name, const std::string& why) {
  if (why.empty()) return std::string(what) + " not found: " + name;
  return std::string(what) + " cannot be read: " + name + " (" + why + ")";
}

void ensureImg() {
  auto& c = cache();
  if (!c.imgReady) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    c.imgReady = true;
  }
}

bool ensureTtf() {
  auto& c = cache();
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) return false;
  }
  c.ttfReady = true;
  return true;
}

size_t surfaceBytes(const SDL_Surface* s) { return static_cast<size_t>(s->pitch) * s->h; }

void reportImageProblem(const std::string& path, const std::string& why) {
  if (cache().missingImagesReported.insert(path).second)
    consoleLine(problemLine("Image", path, why));
}

// The entry with the image's size, read from the file's header (or, for a file whose header
// this does not read, from decoding it).
ImageEntry& probeImage(const std::string& path) {
  auto& c = cache();
  auto it = c.images.find(path);
  if (it != c.images.end()) return it->second;
  ensureImg();
  ImageEntry& e = c.images[path];
  std::string file = resourceFile(path);
  std::optional<std::string> why = path.empty() ? "" : unreadable(file);
  int w = 0, h = 0;
  if (why) {
    e.decodeTried = true;
    reportImageProblem(path, *why);
  } else if (decode::imageSize(file, w, h)) {
    e.info = {w, h, true};
  }
  return e;
}

// Drops decoded images over the budget, but never keep: first the least recently used, then
// what was decoded ahead and not used, the longest unasked-for first.
void trimDecoded(const ImageEntry* keep) {
  auto& c = cache();
  if (c.decodedBytes <= kDecodedImageBudget) return;
  std::vector<std::tuple<bool, uint64_t, ImageEntry*>> held;
  for (auto& [path, e] : c.images)
    if (e.surface && &e != keep) held.emplace_back(e.ahead, e.lastUsed, &e);
  std::sort(held.begin(), held.end());
  for (auto& [ahead, used, e] : held) {
    if (c.decodedBytes <= kDecodedImageBudget) break;
    c.decodedBytes -= surfaceBytes(e->surface);
    SDL_FreeSurface(e->surface);
    e->surface = nullptr;
  }
}

// Takes in what the worker decoded, so that it counts against the budget like the rest.
void adoptPrefetched() {
  auto& c = cache();
  for (auto& [path, s] : c.worker.takeFinished()) {
    auto it = c.images.find(path);
    if (it == c.images.end() || it->second.surface || !s) {
      if (s) SDL_FreeSurface(s);
      continue;
    }
    it->second.surface = s;
    it->second.info = {s->w, s->h, true};
    it->second.ahead = true;
    it->second.lastUsed = ++c.uses;
    c.decodedBytes += surfaceBytes(s);
  }
}

ImageEntry& loadImage(const std::string& path) {
  auto& c = cache();
  adoptPrefetched();
  ImageEntry& e = probeImage(path);
  e.lastUsed = ++c.uses;
  e.ahead = false;
  if (e.surface || e.decodeTried) {
    trimDecoded(&e);
    return e;
  }
  SDL_Surface* s = nullptr;
  // Decoded ahead when a scene asked for it; else decoded now (and again when the worker could
  // not, for the reason on this thread).
  if (!c.worker.take(path, s) || !s) s = decode::decodeFile(resourceFile(path));
  if (!s) {
    e.decodeTried = true;
    e.info = {};
    reportImageProblem(path, std::string("cannot be decoded: ") + SDL_GetError());
    return e;
  }
  e.surface = s;
  e.info = {s->w, s->h, true};
  c.decodedBytes += surfaceBytes(s);
  trimDecoded(&e);
  return e;
}

std::string systemFontFile() {
  std::string own = resourceFile("system-bold.ttf");
  if (!unreadable(own)) return own;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

// Opens a font file that can be read; why says what went wrong, "" when the file is fine but
// not at this size (FreeType takes sizes up to a limit).
TTF_Font* openFontFile(const std::string& file, int px, std::string& why) {
  if (auto bad = unreadable(file)) {
    why = bad->empty() ? "not found" : *bad;
    return nullptr;
  }
  if (TTF_Font* f = TTF_OpenFont(file.c_str(), px)) return f;
  why = TTF_GetError();
  if (TTF_Font* small = TTF_OpenFont(file.c_str(), 16)) {
    TTF_CloseFont(small);
    why.clear();
  }
  return nullptr;
}

TTF_Font* openSystemFont(int px) {
  auto& c = cache();
  auto key = std::make_pair(std::string(kSystemFontBold), px);
  auto it = c.fonts.find(key);
  if (it != c.fonts.end()) return it->second;
  const std::string file = systemFontFile();
  std::string why;
  TTF_Font* f = openFontFile(file, px, why);
  if (!f && !why.empty()) {
    // The file is damaged or gone: the copy built into the app always opens.
    if (c.missingFontsReported.insert(kSystemFontBold).second)
      consoleLine("System font cannot be read: " + file + " (" + why +
                  "; using the built-in font)");
    f = TTF_OpenFontRW(SDL_RWFromConstMem(builtinFontData(), static_cast<int>(builtinFontSize())),
                       1, px);
  }
  c.fonts[key] = f;
  return f;
}

// Appends the code point as UTF-8.
void putUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Windows-1252 for 0x80..0x9F; the bytes it leaves undefined keep their Latin-1 value.
const uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of a valid UTF-8 sequence at s[i], or 0 (overlongs, surrogates and code points past
// U+10FFFF are not valid).
size_t validUtf8At(const std::string& s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c0 = b(i);
  size_t n = s.size() - i;
  auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
  if (c0 >= 0xC2 && c0 <= 0xDF) return n >= 2 && cont(i + 1) ? 2 : 0;
  if (c0 >= 0xE0 && c0 <= 0xEF) {
    if (n < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
    unsigned char c1 = b(i + 1);
    if (c0 == 0xE0 && c1 < 0xA0) return 0;
    if (c0 == 0xED && c1 >= 0xA0) return 0;
    return 3;
  }
  if (c0 >= 0xF0 && c0 <= 0xF4) {
    if (n < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    unsigned char c1 = b(i + 1);
    if (c0 == 0xF0 && c1 < 0x90) return 0;
    if (c0 == 0xF4 && c1 >= 0x90) return 0;
    return 4;
  }
  return 0;
}

}  // namespace

void setResourceRoot(const std::string& dir) {
  auto& c = cache();
  if (c.root == dir) return;
  c.root = dir;
  c.clear();  // the same names may now mean other files
}

const std::string& resourceRoot() { return cache().root; }

std::string resourceFile(const std::string& relative) {
  const std::string& root = cache().root;
  if (relative.empty() || relative[0] == '/' || root.empty()) return relative;
  if (root.back() == '/') return root + relative;
  return root + "/" + relative;
}

ImageInfo imageInfo(const std::string& path) {
  ImageEntry& e = probeImage(path);
  return e.info.found || e.decodeTried ? e.info : loadImage(path).info;
}

SDL_Surface* imageSurface(const std::string& path) { return loadImage(path).surface; }

void prefetchImages(const std::vector<std::string>& paths) {
  auto& c = cache();
  adoptPrefetched();
  trimDecoded(nullptr);
  for (const std::string& path : paths) {
    // A guess at what comes next may name nothing: no line about it.
    if (!c.images.count(path) && (path.empty() || unreadable(resourceFile(path)))) continue;
    ImageEntry& e = probeImage(path);
    if (e.surface)
      e.lastUsed = ++c.uses;  // asked for again: kept longer
    else if (!e.decodeTried)
      c.worker.request(path, resourceFile(path));
  }
}

void releaseImageSurface(const std::string& path) {
  auto& c = cache();
  auto it = c.images.find(path);
  if (it == c.images.end() || !it->second.surface) return;
  c.decodedBytes -= surfaceBytes(it->second.surface);
  SDL_FreeSurface(it->second.surface);
  it->second.surface = nullptr;
}

size_t decodedImageBytes() { return cache().decodedBytes; }

bool maskLetsThrough(const std::string& maskPath, int px, int py) {
  SDL_Surface* s = imageSurface(maskPath);
  if (!s || px < 0 || py < 0 || px >= s->w || py >= s->h) return false;
  Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                                  py * s->pitch + px * 4);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  double lum = (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
  return lum > 0.5;
}

TTF_Font* font(const std::string& name, int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  if (!ensureTtf()) return nullptr;
  if (name == kSystemFontBold) return openSystemFont(pixelSize);
  auto& c = cache();
  auto key = std::make_pair(name, pixelSize);
  auto it = c.fonts.find(key);
  if (it != c.fonts.end()) return it->second ? it->second : openSystemFont(pixelSize);
  std::string why = "not found";
  TTF_Font* f = name.empty() ? nullptr : openFontFile(resourceFile(name), pixelSize, why);
  c.fonts[key] = f;
  if (!f) {
    std::string line =
        why == "not found" ? "Font not found: " + name
        : why.empty() ? "Font cannot be opened at " + std::to_string(pixelSize) + " px: " + name
                      : "Font cannot be read: " + name + " (" + why + ")";
    if (c.missingFontsReported.insert(name).second)
      consoleLine(line + " (using the bold system font)");
    return openSystemFont(pixelSize);
  }
  return f;
}

TextSize measureText(const std::string& fontName, double size, const std::string& text) {
  int px = static_cast<int>(std::lround(size));
  TTF_Font* f = font(fontName, px);
  if (!f) return {0, size};
  int w = 0, h = 0;
  std::string utf8 = toUtf8(text);
  if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) w = 0;
  return {static_cast<double>(w), static_cast<double>(TTF_FontHeight(f))};
}

std::string toUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (size_t n = validUtf8At(bytes, i)) {
      out.append(bytes, i, n);
      i += n;
      continue;
    }
    putUtf8(out, c < 0xA0 ? kCp1252High[c - 0x80] : c);
    ++i;
  }
  return out;
}

bool isValidUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
    } else if (size_t n = validUtf8At(bytes, i)) {
      i += n;
    } else {
      return false;
    }
  }
  return true;
}

std::string cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) {
    if (c >= 0x80 && c < 0xA0)
      putUtf8(out, kCp1252High[c - 0x80]);
    else
      putUtf8(out, c);
  }
  return out;
}

std::vector<std::string> wrapText(const std::string& utf8, const std::string& font, double size,
                                  double width) {
  std::vector<std::string> lines;
  auto fits = [&](const std::string& s) { return measureText(font, size, s).width <= width; };
  size_t start = 0;
  while (start <= utf8.size()) {
    size_t nl = utf8.find('\n', start);
    std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      size_t sp = para.find(' ', i);
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      i = sp == std::string::npos ? para.size() : sp + 1;
      if (word.empty()) continue;
      std::string joined = line.empty() ? word : line + " " + word;
      if (fits(joined)) {
        line = joined;
        continue;
      }
      if (!line.empty()) lines.push_back(line);
      line.clear();
      // A word wider than the line is cut between code points.
      while (!word.empty() && !fits(word)) {
        size_t cut = 0, next = 0;
        while (next < word.size()) {
          size_t n = next + 1;
          while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) ++n;
          if (!fits(word.substr(0, n)) && cut > 0) break;
          cut = next = n;
        }
        lines.push_back(word.substr(0, cut));
        word = word.substr(cut);
      }
      line = word;
    }
    if (!line.empty() || para.empty()) lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

void clearResourceCache() { cache().clear(); }

uint64_t resourceCacheGeneration() { return cache().generation; }

void setResourceConsole(std::function<void(const std::string&)> sink) {
  consoleSink() = std::move(sink);
}

}  // namespace kv
