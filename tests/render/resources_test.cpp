// Images, masks, fonts and text bytes from the resource root.
#include <SDL_ttf.h>

#include <fstream>

#include "render_fixture.h"

using namespace kv;

namespace {

TEST(ToUtf8, KeepsValidUtf8AndReadsOtherBytesAsWindows1252) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ascii", "Tes 1", "Tes 1"},
      {"curly quotes", "\x93Kedokteran\x94", "\xE2\x80\x9CKedokteran\xE2\x80\x9D"},
      {"valid utf-8 kept", "caf\xC3\xA9 \xE2\x80\x9C", "caf\xC3\xA9 \xE2\x80\x9C"},
      {"latin-1 byte", "caf\xE9", "caf\xC3\xA9"},
      {"euro and dash", "\x80\x96", "\xE2\x82\xAC\xE2\x80\x93"},
      {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate half", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"cut sequence at end", "a\xE2\x80", "a\xC3\xA2\xE2\x82\xAC"},
      {"four-byte kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"undefined byte keeps its value", "\x81", "\xC2\x81"},
  };
  for (const Case& c : cases) EXPECT_EQ(toUtf8(c.in), c.out) << c.name;
}

class Resources : public kvtest::RenderTest {};

// Decoded in the screen's channel order, so that drawing them swaps no channels; opaque images
// carry no alpha, so that they are copied rather than blended.
TEST_F(Resources, ImagesDecodeOnceInTheScreensOrderAndOpaqueOnesWithoutAlpha) {
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));
    ASSERT_EQ(IMG_SaveJPG(s, (root_ + "/photo.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
  }
  ASSERT_TRUE(kvtest::writeImage(root_ + "/glass.png", 12, 6, {0, 255, 0, 255},
                                 {{{0, 0, 2, 2}, {0, 255, 0, 100}}}));
  struct Case {
    const char* path;
    Uint32 format;
  } cases[] = {{"red.png", SDL_PIXELFORMAT_RGB888},
               {"photo.jpg", SDL_PIXELFORMAT_RGB888},
               {"glass.png", SDL_PIXELFORMAT_ARGB8888}};
  for (const Case& c : cases) {
    SDL_Surface* s = imageSurface(c.path);
    ASSERT_NE(s, nullptr) << c.path;
    EXPECT_EQ(s->format->format, c.format) << c.path;
    EXPECT_EQ(imageSurface(c.path), s) << "cached by path";
  }
  Uint8 r, g, b, a;
  SDL_GetRGBA(*static_cast<Uint32*>(imageSurface("glass.png")->pixels),
              imageSurface("glass.png")->format, &r, &g, &b, &a);
  EXPECT_EQ(a, 100);
  ImageInfo jpg = imageInfo("photo.jpg");
  EXPECT_TRUE(jpg.found);
  EXPECT_EQ(jpg.width, 16);
  EXPECT_EQ(jpg.height, 8);
  EXPECT_EQ(resourceFile("photo.jpg"), root_ + "/photo.jpg");
}

// The size comes from the file's header, without decoding it; a format whose header is not
// read is decoded for it; a file that is not an image says so, once.
TEST_F(Resources, SizesComeFromTheHeaderAndPixelsOnlyWhenDrawn) {
  ASSERT_TRUE(kvtest::writeImage(root_ + "/wide.jpg", 300, 20, {0, 0, 255, 255}));
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF00FF00);
    ASSERT_EQ(SDL_SaveBMP(s, (root_ + "/old.bmp").c_str()), 0);
    SDL_FreeSurface(s);
  }
  std::ofstream(root_ + "/broken.png") << "not an image";
  struct Case {
    const char* path;
    int w, h;
    bool found;
    size_t decodedAfter;  // bytes decoded by imageInfo alone
  } cases[] = {{"wide.jpg", 300, 20, true, 0},
               {"bar.png", 60, 20, true, 0},
               {"old.bmp", 7, 5, true, 7 * 5 * 4},
               {"broken.png", 0, 0, false, 0}};
  for (const Case& c : cases) {
    size_t before = decodedImageBytes();
    ImageInfo info = imageInfo(c.path);
    EXPECT_EQ(info.found, c.found) << c.path;
    EXPECT_EQ(info.width, c.w) << c.path;
    EXPECT_EQ(info.height, c.h) << c.path;
    EXPECT_EQ(decodedImageBytes() - before, c.decodedAfter) << c.path;
  }
  EXPECT_NE(imageSurface("wide.jpg"), nullptr);
  EXPECT_EQ(decodedImageBytes(), size_t{7 * 5 * 4 + 300 * 20 * 4});
  EXPECT_EQ(imageSurface("broken.png"), nullptr);
  EXPECT_EQ(console_, std::vector<std::string>{
                          "Image cannot be read: broken.png (cannot be decoded: Unsupported "
                          "image format)"});
}

// Decoded images are held within a budget of bytes, oldest use first out; one that comes back
// is decoded again, the same.
TEST_F(Resources, DecodedImagesStayWithinTheirBudget) {
  const int side = 700;  // about 1.9 MB each decoded
  const int count = static_cast<int>(kDecodedImageBudget / (side * side * 4)) + 4;
  for (int i = 0; i < count; ++i)
    ASSERT_TRUE(kvtest::writeImage(root_ + "/big" + std::to_string(i) + ".png", side, side,
                                   {Uint8(i * 20), 0, 0, 255}));
  for (int i = 0; i < count; ++i) {
    ASSERT_NE(imageSurface("big" + std::to_string(i) + ".png"), nullptr);
    EXPECT_LE(decodedImageBytes(), kDecodedImageBudget);
  }
  SDL_Surface* again = imageSurface("big0.png");
  ASSERT_NE(again, nullptr);
  Uint8 r, g, b;
  SDL_GetRGB(*static_cast<Uint32*>(again->pixels), again->format, &r, &g, &b);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(imageInfo("big3.png").found);
  EXPECT_TRUE(console_.empty());
}

// What a scene will need is decoded on the worker, and its first use takes that result; a
// cache cleared meanwhile throws the work away.
TEST_F(Resources, PrefetchedImagesAreDecodedAheadAndHandedOver) {
  ASSERT_TRUE(kvtest::writeImage(root_ + "/next.jpg", 340, 480, {10, 200, 30, 255}));
  prefetchImages({"next.jpg", "red.png", "nothing.png"});  // a guess that names nothing
  SDL_Surface* s = imageSurface("next.jpg");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 340);
  EXPECT_EQ(imageSurface("red.png")->w, 10);
  EXPECT_TRUE(console_.empty());

  prefetchImages({"white.png", "bar.png"});
  clearResourceCache();
  EXPECT_EQ(decodedImageBytes(), 0u);
  EXPECT_EQ(imageSurface("bar.png")->w, 60);
}

TEST_F(Resources, MissingImageIsReportedOncePerPath) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(imageInfo("image/a.png").found);
    EXPECT_EQ(imageSurface("image/a.png"), nullptr);
  }
  imageInfo("image/b.png");
  EXPECT_EQ(console_, (std::vector<std::string>{"Image not found: image/a.png",
                                                "Image not found: image/b.png"}));
}

TEST_F(Resources, MaskLetsThroughWhereItIsLight) {
  // mask.png: 20 x 10, left half white, right half black.
  struct Case {
    int x, y;
    bool through;
  } cases[] = {{0, 0, true},   {9, 9, true},   {10, 0, false}, {19, 9, false},
               {-1, 0, false}, {0, -1, false}, {20, 0, false}, {0, 10, false}};
  for (const Case& c : cases)
    EXPECT_EQ(maskLetsThrough("mask.png", c.x, c.y), c.through) << c.x << "," << c.y;
  EXPECT_FALSE(maskLetsThrough("no-mask.png", 0, 0));
}

TEST_F(Resources, TextIsMeasuredInContentUnitsAtTheContentSize) {
  TextSize a = measureText(kSystemFontBold, 20, "Halo");
  TextSize b = measureText(kSystemFontBold, 20, "Halo Dunia");
  TextSize big = measureText(kSystemFontBold, 40, "Halo");
  EXPECT_GT(a.width, 20);
  EXPECT_GT(b.width, a.width);
  EXPECT_NEAR(big.width, 2 * a.width, 4);
  EXPECT_EQ(a.height, TTF_FontHeight(font(kSystemFontBold, 20)));
  EXPECT_EQ(measureText(kSystemFontBold, 20, "").width, 0);
  EXPECT_EQ(measureText(kSystemFontBold, 20, "").height, a.height);
  // Windows-1252 bytes measure as the glyphs they draw as.
  EXPECT_EQ(measureText(kSystemFontBold, 20, "\x93x\x94").width,
            measureText(kSystemFontBold, 20, "\xE2\x80\x9Cx\xE2\x80\x9D").width);
  EXPECT_TRUE(console_.empty());
}

TEST_F(Resources, FontsComeFromTheRootAndAMissingOneFallsBack) {
  // A font file under its own name in the resource root.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             root_ + "/plain.ttf");
  TTF_Font* own = font("plain.ttf", 18);
  TTF_Font* bold = font(kSystemFontBold, 18);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(own, bold);
  EXPECT_EQ(font("plain.ttf", 18), own);
  EXPECT_TRUE(console_.empty());

  EXPECT_EQ(font("impact.ttf", 18), bold);
  EXPECT_EQ(font("impact.ttf", 18), bold);
  EXPECT_NE(font("impact.ttf", 30), nullptr);
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_NE(console_[0].find("impact.ttf"), std::string::npos);
}

}  // namespace
