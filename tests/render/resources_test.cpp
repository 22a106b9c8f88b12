// Images, masks, fonts and text bytes from the resource root.
#include <SDL_ttf.h>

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

TEST_F(Resources, PngAndJpegDecodeOnceToRgba) {
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));
    ASSERT_EQ(IMG_SaveJPG(s, (root_ + "/photo.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
  }
  for (const char* path : {"red.png", "photo.jpg"}) {
    SDL_Surface* s = imageSurface(path);
    ASSERT_NE(s, nullptr) << path;
    EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(imageSurface(path), s) << "cached by path";
  }
  ImageInfo jpg = imageInfo("photo.jpg");
  EXPECT_TRUE(jpg.found);
  EXPECT_EQ(jpg.width, 16);
  EXPECT_EQ(jpg.height, 8);
  EXPECT_EQ(resourceFile("photo.jpg"), root_ + "/photo.jpg");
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
