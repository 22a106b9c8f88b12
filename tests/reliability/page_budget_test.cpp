// A page cannot make the web view spend more than it can show: a 100-byte page with a huge
// font stays within a fixed budget and draws what fits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/webview/webview_internal.h"
#include "reliability/run.h"

namespace {

namespace fs = std::filesystem;

std::string hugeText(int px) {
  return "<p style=\"font-size:" + std::to_string(px) + "px;margin:0\">Kelvora Kelvora</p>";
}

// The resources of the build with the reference document replaced.
fs::path resourcesWithDocument(const std::string& html) {
  fs::path res = kvrel::scratch("res");
  for (const auto& e : fs::directory_iterator(KELVORA_TEST_RESOURCES))
    if (e.path().filename() != "doc") fs::create_symlink(e.path(), res / e.path().filename());
  fs::create_directories(res / "doc");
  std::ofstream(res / "doc/index.html") << html;
  return res;
}

// The menu's document view opened on the page, through the binary.
kvrel::Run openDocument(const std::string& html) {
  fs::path res = resourcesWithDocument(html);
  kvrel::Run r = kvrel::runApp({"--resources", res.string()},
                               "wait 4000\ntap-image image/t4.png\nwait 2000\ndump\n");
  fs::remove_all(res);
  return r;
}

TEST(PageBudget, AHugeFontCostsNoMoreThanAnOrdinaryOne) {
  kvrel::Run plain = openDocument(hugeText(16));
  ASSERT_EQ(plain.status, 0) << plain.err;
  for (int px : {1000, 10000, 16000, 100000}) {
    kvrel::Run big = openDocument(hugeText(px));
    SCOPED_TRACE(px);
    ASSERT_EQ(big.status, 0) << big.err;
    EXPECT_NE(big.out.find("{\"kind\":\"webview\""), std::string::npos) << "the view is open";
    EXPECT_EQ(big.out.find("Font not found"), std::string::npos) << big.out;
    EXPECT_LT(big.maxResidentKb - plain.maxResidentKb, 40 * 1024)
        << big.maxResidentKb << " KB against " << plain.maxResidentKb << " KB";
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(big.maxResidentKb, 100 * 1024);
#endif
  }
}

struct Drawn : ::testing::Test {
  kv::Runtime rt{[] {
    kv::RuntimeOptions o;
    o.resourceDir = KELVORA_TEST_RESOURCES;
    return o;
  }()};
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormat(0, 360, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  ~Drawn() override { SDL_FreeSurface(view); }

  int dark() const {
    int n = 0;
    for (int y = 0; y < view->h; ++y)
      for (int x = 0; x < view->w; ++x) {
        uint32_t p = static_cast<const uint32_t*>(view->pixels)[y * view->pitch / 4 + x];
        if (((p >> 16) & 255) < 100 && ((p >> 8) & 255) < 100 && (p & 255) < 100) ++n;
      }
    return n;
  }
};

TEST_F(Drawn, WhatFitsOfAHugeLetterIsDrawn) {
  kv::web::Page page("file:///x.html", hugeText(1000), false, 320, 1.125);
  page.draw(view, 0, 0, 320, 480);
  // The stem of the "K" fills a good part of the view.
  EXPECT_GT(dark(), 360 * 540 / 20);
  // Scrolled far into the run: the letters there, drawn from a font opened small.
  page.draw(view, 1800, 400, 320, 480);
  EXPECT_GT(dark(), 0);
}

TEST_F(Drawn, ALongWordIsMeasuredAndDrawnInPieces) {
  const std::string word(1 << 20, 'W');
  kv::web::Page page("file:///x.html", "<p style='margin:0'>" + word + "</p>", false, 320, 1.125);
  EXPECT_GT(page.width(), 1000000) << "its whole width is laid out";
  page.draw(view, 0, 0, 320, 480);
  EXPECT_GT(dark(), 100);
  page.draw(view, page.width() - 320, 0, 320, 480);
  EXPECT_GT(dark(), 100) << "its end, too";
}

TEST(TextRuns, KeepWithinTheirBudget) {
  kv::RuntimeOptions o;
  o.resourceDir = KELVORA_TEST_RESOURCES;
  kv::Runtime rt(o);
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormat(0, 360, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  kv::web::TextRuns runs;
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  for (int px = 1; px < 3000; px += 7) {
    kv::web::TextRuns::Face f{font, px};
    EXPECT_GT(runs.width(f, "Kelvora"), 0) << px;
    runs.draw(view, f, "Kelvora Kelvora", 0, 0, 0, 255, -px, -px / 3);
    ASSERT_LE(runs.cachedBytes(), kv::web::TextRuns::kMaxCachedBytes) << px;
  }
  // Widths grow with the size asked for, past the size fonts are opened at.
  kv::web::TextRuns::Face small{font, 200}, huge{font, 20000};
  EXPECT_NEAR(runs.width(huge, "Kelvora") / runs.width(small, "Kelvora"), 100, 5);
  SDL_FreeSurface(view);
}

}  // namespace

namespace {

// The deepest nesting of a tag in clean HTML (as boundedNesting writes it).
int deepest(const std::string& html, const std::string& tag) {
  int depth = 0, most = 0;
  for (size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
    if (html.compare(i + 1, tag.size(), tag) == 0) most = std::max(most, ++depth);
    if (html.compare(i + 1, tag.size() + 1, "/" + tag) == 0) --depth;
  }
  return most;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Nesting, PagesDeeperThanTheLayoutTakesAreUnwrapped) {
  using kv::web::boundedNesting, kv::web::Page;
  // An ordinary page keeps its elements, text and attributes.
  std::string plain = boundedNesting("<p class=\"a\">Tes &amp; <b>soal</b></p><br><img src=x>");
  EXPECT_NE(plain.find("<p class=\"a\">Tes &amp; <b>soal</b></p><br><img src=\"x\">"),
            std::string::npos)
      << plain;
  EXPECT_NE(boundedNesting("<style>p > b {color:red}</style>").find("p > b {color:red}"),
            std::string::npos);

  // Tables inside tables, as a few kilobytes of unclosed tags make them: each level used to
  // triple the layout's time.
  std::string tables = boundedNesting(repeat("<table><tr><td>x", 40));
  EXPECT_EQ(deepest(tables, "table"), Page::kMaxTableNesting);
  EXPECT_EQ(std::count(tables.begin(), tables.end(), 'x'), 40) << "every cell's text stays";

  std::string divs = boundedNesting(repeat("<div>q", 2000));
  EXPECT_EQ(deepest(divs, "div"), Page::kMaxNesting - 2) << "under html and body";
  EXPECT_EQ(std::count(divs.begin(), divs.end(), 'q'), 2000);

  // Past any real page, even the parser would take quadratic time: the page shows as text.
  std::string deep = boundedNesting(repeat("<div>", 100000));
  EXPECT_EQ(deep.rfind("<html><body><pre>&lt;div&gt;", 0), 0u);
}

}  // namespace

namespace {

TEST(StyleSheets, LoseTheirCommentsBeforeTheLayoutReadsThem) {
  using kv::web::cssWithoutComments;
  EXPECT_EQ(cssWithoutComments("a{b:c}/* x */d{e:f}"), "a{b:c} d{e:f}");
  EXPECT_EQ(cssWithoutComments("a{b:c}/* open to the end"), "a{b:c}");
  // litehtml looped for ever on these, as a style sheet of a page or of its own.
  EXPECT_EQ(cssWithoutComments("*/*{a}"), "*");
  kv::RuntimeOptions o;
  o.resourceDir = KELVORA_TEST_RESOURCES;
  kv::Runtime rt(o);
  kv::web::Page page("file:///x.html", "<style>*/*{posonb:ousalutes@ip</style><p>x</p>", false, 320,
                     1);
  EXPECT_GT(page.height(), 0);
}

}  // namespace
