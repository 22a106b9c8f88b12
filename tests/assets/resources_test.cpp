// Every image and font the scenes can name is in the built resource root, in a usable form.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const std::string kRoot = KELVORA_TEST_RESOURCES;

// Left at zero it means the file was absent or unreadable, which the tests below detect by asking
// for w > 0.
struct Size {
  int w = 0, h = 0;
};

// Reads the size from the file header (PNG IHDR, JPEG SOF); {0, 0} when the file is not a
// readable PNG or JPEG.
Size headerSize(const std::string& rel) {
  // A missing file leaves b empty, so both size conditions below turn it away and the result is
  // {0, 0}.
  std::ifstream f(kRoot + "/" + rel, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), {});
  // Both formats store numbers high byte first. These lambdas check no bounds; the conditions
  // around their calls must cover the bytes they read.
  auto be16 = [&](size_t i) { return b[i] << 8 | b[i + 1]; };
  auto be32 = [&](size_t i) { return int(b[i] << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3]); };
  // IHDR is the first chunk of a PNG: 8 signature bytes, 4 of length and 4 of type put the width
  // at offset 16 and the height at 20.
  if (b.size() > 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
    return {be32(16), be32(20)};
  if (b.size() > 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Walks the segments from just after the two-byte start marker. The furthest byte read is i +
    // 8, which this bound keeps inside the buffer.
    for (size_t i = 2; i + 9 < b.size();) {
      if (b[i] != 0xFF) return {};
      int marker = b[i + 1];
      // C0 to C3 are frame headers. They store the height before the width, hence i + 7 first.
      if (marker >= 0xC0 && marker <= 0xC3) return {be16(i + 7), be16(i + 5)};
      // The stored length counts its own two bytes but not the marker's two: a segment at 2 with
      // length 16 puts the next marker at 20.
      i += 2 + be16(i + 2);
    }
  }
  return {};
}

// Question folders as the scenes name them: folder, count, extension.
struct Folder {
  // Ends with a slash because the number is appended directly: "image/mana/", 7 and ".png" give
  // "image/mana/7.png".
  std::string dir;
  int count;
  std::string ext;
};
// Three tests walk this table. A path containing "saintek" or "tkpa" is held to the fixed-size
// rule and the rest to the fitted one, so a new folder's name decides its checks.
const std::vector<Folder> kQuestionFolders = {
    {"image/teknis/", 100, ".jpg"},    {"image/mana/", 25, ".png"},
    {"image/sosio/", 20, ".png"},      {"image/bteknis/", 100, ".png"},
    {"image/bmana/", 25, ".png"},      {"image/bsosio/", 20, ".png"},
    {"image/skd/s1/", 110, ".png"},    {"image/skd/s2/", 110, ".png"},
    {"image/tpa/tpa1/", 45, ".png"},   {"image/tpa/tpa2/", 45, ".png"},
    {"image/tpa/tbi1/", 20, ".png"},   {"image/tpa/tbi2/", 20, ".png"},
    {"image/saintek/s1/", 60, ".png"}, {"image/saintek/s2/", 60, ".png"},
    {"image/saintek/s3/", 60, ".png"}, {"image/saintek/s4/", 60, ".png"},
    {"image/tkpa/s1/", 90, ".png"},    {"image/tkpa/s2/", 90, ".png"},
    {"image/tkpa/s3/", 90, ".png"},    {"image/tkpa/s4/", 90, ".png"},
};

// EXPECT lets the loops go on, so one run lists all the missing images, not just the first.
TEST(Resources, EveryQuestionAndExplanationImageOfEveryTestIsThere) {
  for (const auto& f : kQuestionFolders)
    for (int n = 1; n <= f.count; ++n) {
      std::string rel = f.dir + std::to_string(n) + f.ext;
      Size s = headerSize(rel);
      EXPECT_GT(s.w, 0) << rel << " is missing or not a " << f.ext << " image";
    }
}

// Drawn at their natural size in a view about 320-360 wide: wide enough to read, never so
// wide that the fit-scale rule would squeeze them.
TEST(Resources, QuestionImagesOfTheFittedTestsSuitTheQuestionView) {
  for (const auto& f : kQuestionFolders) {
    if (f.dir.find("saintek") != std::string::npos || f.dir.find("tkpa") != std::string::npos)
      continue;
    for (int n = 1; n <= f.count; ++n) {
      std::string rel = f.dir + std::to_string(n) + f.ext;
      Size s = headerSize(rel);
      EXPECT_TRUE(s.w >= 320 && s.w <= 350) << rel << " is " << s.w << " wide";
      EXPECT_GE(s.h, 280) << rel;
      EXPECT_LE(s.h, 1940) << rel;
    }
  }
}

TEST(Resources, FixedSizeQuestionsHaveTheAspectTheyAreDrawnAt) {
  // questions drawn taller than 465, by test: number -> height
  const std::map<std::string, std::map<int, int>> tall = {
      {"image/tkpa/s1/", {{31, 654}, {34, 573}, {40, 1346}}},
      {"image/tkpa/s2/",
       {{23, 666}, {31, 756}, {36, 756}, {38, 756}, {45, 756}, {41, 795}, {44, 595}}},
      {"image/tkpa/s3/", {{27, 589}, {35, 589}, {42, 589}, {80, 589}}},
      {"image/tkpa/s4/", {{31, 550}, {33, 550}, {35, 760}, {39, 673}, {42, 673}, {45, 934}}},
  };
  for (const auto& f : kQuestionFolders) {
    bool fixed =
        f.dir.find("saintek") != std::string::npos || f.dir.find("tkpa") != std::string::npos;
    if (!fixed) continue;
    for (int n = 1; n <= f.count; ++n) {
      std::string rel = f.dir + std::to_string(n) + f.ext;
      int h = 465;
      // In tkpa/s1 question 34 gets 573 while 35 keeps 465. The saintek folders have no entry and
      // keep 465 throughout.
      if (auto t = tall.find(f.dir); t != tall.end() && t->second.count(n)) h = t->second.at(n);
      Size s = headerSize(rel);
      // Cross-multiplying compares the aspect exactly in integers: 660x930 drawn at 330x465 gives
      // 306900 on both sides. An unreadable file gives 0 on both, so presence rests on the first
      // test.
      EXPECT_EQ(s.w * h, s.h * 330) << rel << " is " << s.w << "x" << s.h << ", drawn at 330x" << h;
    }
  }
}

TEST(Resources, InterfaceImagesAreThereWithTheAspectTheyAreDrawnAt) {
  // path, then the size the scenes draw it at (0, 0: natural size or stretched to the screen)
  struct Img {
    std::string path;
    // A w of 0 switches off the aspect and enlargement checks and leaves only presence.
    int w, h;
  };
  const Img images[] = {
      {"image/splash.jpg", 0, 0},      {"image/bgmenu.jpg", 0, 0},
      {"image/bgmenu2.jpg", 0, 0},     {"image/bgmenu3.jpg", 0, 0},
      {"image/bgsoal.jpg", 0, 0},      {"image/bg.png", 0, 0},
      {"image/menu/bgmenu.jpg", 0, 0}, {"image/topbar.png", 0, 0},
      {"image/botbar.png", 0, 0},      {"image/penilaian.png", 0, 0},
      {"image/promo.png", 0, 0},       {"image/panduan.png", 320, 800},
      {"image/info1.png", 320, 1368},  {"image/tsplash.png", 290, 100},
      {"image/how.png", 60, 60},       {"image/back.png", 50, 50},
      {"image/back2.png", 60, 60},     {"image/about.png", 50, 50},
      {"image/pig.png", 50, 50},       {"image/exit2.png", 55, 55},
      {"image/home.png", 55, 55},      {"image/next.png", 55, 55},
      {"image/next2.png", 50, 50},     {"image/resume.png", 50, 50},
      {"image/close.png", 70, 70},     {"image/pembahasan.png", 57, 57},
      {"image/benar.png", 20, 20},     {"image/salah.png", 20, 20},
      {"image/waktu.png", 130, 40},    {"image/lanjut.png", 85, 50},
      {"image/darvanti.png", 50, 50},
  };
  std::vector<Img> all(std::begin(images), std::end(images));
  for (int i = 1; i <= 5; ++i) all.push_back({"image/t" + std::to_string(i) + ".png", 260, 62});
  for (int i = 1; i <= 3; ++i) all.push_back({"image/bt" + std::to_string(i) + ".png", 240, 62});
  for (char l = 'a'; l <= 'e'; ++l) {
    all.push_back({std::string("image/button/") + l + ".png", 50, 50});
    all.push_back({std::string("image/button/") + l + "1.png", 50, 50});
  }
  for (const char* m : {"p1", "p2", "p3", "p4", "tkd", "tkpa", "t1", "t2", "t3", "t4", "unpaket1",
                        "unpaket2", "bpaket1", "bpaket2", "paket1", "paket2", "kpaket1", "kpaket2"})
    all.push_back({std::string("image/menu/") + m + ".png", 190, 76});
  for (const auto& img : all) {
    Size s = headerSize(img.path);
    // ASSERT ends the test before a missing image's zero height is used as a divisor.
    ASSERT_GT(s.w, 0) << img.path << " is missing";
    // The tolerance is absolute, on the ratio: for 190x76 (2.5) a 380x152 file passes, while
    // 380x153 (2.484) fails.
    if (img.w) EXPECT_NEAR(double(s.w) / s.h, double(img.w) / img.h, 0.01) << img.path;
    if (img.w) EXPECT_GE(s.w, img.w) << img.path << " would be enlarged";
  }
  // bars at natural size, fitted to the screen width: wide enough, not taller than a bar
  for (const char* bar : {"image/topbar.png", "image/botbar.png"}) {
    Size s = headerSize(bar);
    EXPECT_GE(s.w, 360) << bar;
    // The bar's height once scaled to 320 wide: 720x160 becomes about 71, under the limit.
    EXPECT_LT(double(s.h) / s.w * 320, 80) << bar;
  }
}

// The colouring page: six regions of one picture, each with a mask that lets taps through
// exactly where the region is drawn.
TEST(Resources, ColouringRegionsShareOneSizeAndTheirMasksMatchThem) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  Size first = headerSize("image/18/1.png");
  ASSERT_GT(first.w, 0);
  // One entry per pixel: 0 while unclaimed, otherwise the number of the last mask open there. It
  // outlives the loop so that a mask can be compared with the earlier ones.
  std::vector<int> owner(size_t(first.w) * first.h, 0);
  for (int n = 1; n <= 6; ++n) {
    std::string region = "image/18/" + std::to_string(n) + ".png",
                mask = "image/18/m" + std::to_string(n) + ".png";
    SDL_Surface* r = IMG_Load((kRoot + "/" + region).c_str());
    SDL_Surface* m = IMG_Load((kRoot + "/" + mask).c_str());
    ASSERT_TRUE(r && m) << region << " or " << mask << " is missing";
    // RGBA32 fixes the bytes in memory as R, G, B, A on any endianness, so offset 3 is alpha and
    // offset 0 is red whatever format the file had.
    SDL_Surface* rr = SDL_ConvertSurfaceFormat(r, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* mm = SDL_ConvertSurfaceFormat(m, SDL_PIXELFORMAT_RGBA32, 0);
    // The sizes must agree before the loop, which uses the region's bounds to read the mask and to
    // index owner.
    ASSERT_EQ(rr->w, first.w) << region;
    ASSERT_EQ(rr->h, first.h) << region;
    ASSERT_EQ(mm->w, first.w) << mask;
    ASSERT_EQ(mm->h, first.h) << mask;
    int mismatches = 0, inside = 0, overlaps = 0;
    // Samples every third pixel both ways, about a ninth of the picture; the counts below are
    // samples, not pixels.
    for (int y = 0; y < rr->h; y += 3)
      for (int x = 0; x < rr->w; x += 3) {
        auto* rp = static_cast<uint8_t*>(rr->pixels) + y * rr->pitch + x * 4;
        auto* mp = static_cast<uint8_t*>(mm->pixels) + y * mm->pitch + x * 4;
        bool drawn = rp[3] > 200, through = mp[0] > 128;
        if (through) {
          ++inside;
          int& o = owner[size_t(y) * first.w + x];
          if (o) ++overlaps;
          o = n;
        }
        // Alpha from 60 to 200 is taken as a soft edge where either mask value will do. Alpha 255
        // under a closed mask counts, and so does alpha 30 under an open one.
        if (drawn != through && (rp[3] < 60 || rp[3] > 200)) ++mismatches;
      }
    EXPECT_GT(inside, 100) << mask << " lets nothing through";
    EXPECT_EQ(mismatches, 0) << mask << " does not follow " << region;
    // Tolerates some shared border: with 5000 open samples, fewer than 110 may already belong to
    // an earlier mask.
    EXPECT_LT(overlaps, inside / 50 + 10) << mask << " overlaps the masks above it";
    SDL_FreeSurface(rr);
    SDL_FreeSurface(mm);
    SDL_FreeSurface(r);
    SDL_FreeSurface(m);
  }
}

TEST(Resources, FontsAreThereWithTheirLicencesAndTheGlyphsTheAppDraws) {
  ASSERT_EQ(TTF_Init(), 0);
  // the characters each font must draw: the app's texts, the university names with their
  // curly quotes, the clock
  const std::string common = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.,%&()-";
  const std::string lower = "abcdefghijklmnopqrstuvwxyz";
  // A font listed with common alone is not asked for lower-case letters.
  const std::map<std::string, std::string> fonts = {
      {"impact.ttf", common},
      {"paragon.ttf", common + lower},
      {"NexaB.otf", common},
      {"Segoe UI Bold.ttf", common + lower},
      {"CenturyG.ttf", common},
      {"riffic.ttf", common},
      {"freeroad.ttf", common + lower},
      {"colvetica.ttf", common + lower},
      {"system-bold.ttf", common + lower},
  };
  for (const auto& [name, chars] : fonts) {
    std::string file = kRoot + "/" + name;
    TTF_Font* f = TTF_OpenFont(file.c_str(), 18);
    ASSERT_NE(f, nullptr) << name << " is missing or unreadable";
    // The lists are plain ASCII, so a char's value is also its Unicode code point.
    for (char ch : chars)
      EXPECT_TRUE(TTF_GlyphIsProvided32(f, Uint32(ch))) << name << " lacks '" << ch << "'";
    TTF_CloseFont(f);
    if (name != "system-bold.ttf")
      EXPECT_TRUE(fs::exists(file + ".LICENSE.txt")) << name << " has no licence beside it";
  }
  // the university names are drawn in these two, quotes included
  for (const char* name : {"impact.ttf", "freeroad.ttf"}) {
    TTF_Font* f = TTF_OpenFont((kRoot + "/" + name).c_str(), 18);
    ASSERT_NE(f, nullptr);
    // Checked by code point, since the loop above goes byte by byte and each curly quote takes
    // three bytes in UTF-8.
    EXPECT_TRUE(TTF_GlyphIsProvided32(f, 0x201C) && TTF_GlyphIsProvided32(f, 0x201D)) << name;
    TTF_CloseFont(f);
  }
}

TEST(Resources, TheReferenceDocumentIsBundled) {
  std::ifstream f(kRoot + "/doc/index.html");
  // A missing file yields an empty string, which the next line reports.
  std::string text((std::istreambuf_iterator<char>(f)), {});
  ASSERT_FALSE(text.empty()) << "doc/index.html is missing";
  EXPECT_NE(text.find("<title>"), std::string::npos);
  EXPECT_NE(text.find("charset=\"utf-8\""), std::string::npos);
  for (const char* test : {"Kompetensi Teknis", "Kompetensi Manajerial", "Sosio Kultural"})
    EXPECT_NE(text.find(test), std::string::npos) << test;
}

}  // namespace
