// Images and fonts, loaded from the resource root by the names the app uses.
//
// An image's size is read from its file's header; its pixels are decoded when first drawn, or
// ahead of that on a worker thread when a scene says it will need them (prefetchImages). The
// decoded images are kept in a cache bounded in bytes, least recently used first out; an image
// dropped from it is decoded again when it comes back. A missing image reports found = false
// and prints one console line naming the path (once per path); it draws as a placeholder. A
// missing font falls back to the bold system font with one console line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace kv {

// The bold system font, for texts that name no font file.
inline constexpr const char* kSystemFontBold = "<system-bold>";

void setResourceRoot(const std::string& dir);
const std::string& resourceRoot();
// The path of a resource on disk.
std::string resourceFile(const std::string& relative);

struct ImageInfo {
  int width = 0, height = 0;
  bool found = false;
};
ImageInfo imageInfo(const std::string& path);
// The decoded image in the screen's channel order: ARGB8888, or RGB888 when no pixel lets
// anything through. Owned by the cache, and valid until the next call that loads an image;
// null when missing.
SDL_Surface* imageSurface(const std::string& path);
// Decodes the images on a worker thread, ahead of their first use on the event thread, which
// then finds them ready. Images already decoded or on their way are skipped.
void prefetchImages(const std::vector<std::string>& paths);
// Drops an image's decoded pixels now (they were copied into a texture); its size stays known.
void releaseImageSurface(const std::string& path);
// Decoded images are kept up to this many bytes.
inline constexpr size_t kDecodedImageBudget = size_t{8} << 20;
// Bytes of decoded images held now.
size_t decodedImageBytes();
// Mask lookup at a pixel of the mask image: true where the mask is light (let through).
// Outside the image, or when it is missing, false.
bool maskLetsThrough(const std::string& maskPath, int px, int py);

struct TextSize {
  double width = 0, height = 0;
};
// Measured size in content units of a one-line text in a font (file name or kSystemFontBold).
TextSize measureText(const std::string& font, double size, const std::string& text);
// Breaks a UTF-8 text into lines no wider than width (content units) in that font and size;
// a line break in the text always breaks, and a word wider than the line is cut.
std::vector<std::string> wrapText(const std::string& utf8, const std::string& font, double size,
                                  double width);
// The font at a pixel size, cached; falls back to the bold system font.
TTF_Font* font(const std::string& name, int pixelSize);

// Text is bytes: valid UTF-8 stays, other bytes are read as Windows-1252.
std::string toUtf8(const std::string& bytes);
bool isValidUtf8(const std::string& bytes);
// Every byte as Windows-1252 (for texts declared in that charset).
std::string cp1252ToUtf8(const std::string& bytes);

// Drops every cached image and font (tests).
void clearResourceCache();
// Changes whenever cached images and fonts are dropped, so that what was made from them (a
// renderer's textures) goes too.
uint64_t resourceCacheGeneration();

// Where the lines about missing images and fonts go: the runtime sends them to the app's
// console while one runs; without a sink they go to standard error.
void setResourceConsole(std::function<void(const std::string&)> sink);

}  // namespace kv
