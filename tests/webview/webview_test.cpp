// The web view as the app uses it: pages drawn in its rectangle, links followed by a tap,
// drag scrolling, pages over loopback http, failed loads, removal.
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "loopback_server.h"
#include "webview_fixture.h"

namespace kvtest {
namespace {

using namespace std::chrono_literals;

// A red band (40 high), a blue block link (30 high) under it, then text, a list and a table.
const char* kIndex = R"(<html><head><title>Doc</title><style>
body { margin: 0; font-size: 16px; }
#top { background: #ff0000; height: 40px; }
a.big { display: block; height: 30px; background: #0000ff; color: #ffffff; }
</style></head><body>
<div id="top"></div>
<a class="big" href="sub/second.html">Berikutnya</a>
<h1>Judul</h1>
<p>Paragraf dengan <b>tebal</b> dan <i>miring</i>, cukup panjang untuk dibungkus ke baris
berikutnya pada layar yang sempit sekali.</p>
<ul><li>satu</li><li>dua</li></ul>
<table border="1"><tr><td>a</td><td>b</td></tr></table>
</body></html>)";

const char* kSecond =
    R"(<html><body style="background:#00ff00; margin:0"><p>Kedua</p></body></html>)";

struct Screen {
  int w, h;
};

// Test listings show the size instead of the raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class DrawnPage : public WebViewTest, public ::testing::WithParamInterface<Screen> {};

// The view draws inside its frame only, at the screen's scale, with the page's boxes where the
// layout puts them.
TEST_P(DrawnPage, InkStaysInTheFrameAtTheScreensScale) {
  makeRuntime(GetParam().w, GetParam().h);
  write("index.html", kIndex);
  const kv::Box frame{20, 30, 200, 300};
  open(frame.x, frame.y, frame.w, frame.h, fileUrl("index.html"));
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 30, 40), kRed); }));

  Frame f(rt());
  EXPECT_TRUE(near(colourAt(f, 200, 60), kRed));          // the band, across the view
  EXPECT_TRUE(near(colourAt(f, 200, 30 + 55), kBlue));    // the link under it
  EXPECT_TRUE(near(colourAt(f, 200, 30 + 290), kWhite));  // the page's white below the text
  // The frame's pixel rect, grown by a pixel for the rounding of its edges.
  auto [x0, y0] = pixel(frame.x, frame.y);
  auto [x1, y1] = pixel(frame.right(), frame.bottom());
  --x0, --y0, x1 += 2, y1 += 2;
  auto dark = [](Px p) { return p.r < 100 && p.g < 100 && p.b < 100; };
  EXPECT_GT(f.count(x0, y0 + (y1 - y0) / 4, x1, y1, dark), 50) << "the text's ink";
  auto lit = [](Px p) { return !(p == kBlack); };
  int outside = f.count(0, 0, f.width(), y0, lit) + f.count(0, y1, f.width(), f.height(), lit) +
                f.count(0, y0, x0, y1, lit) + f.count(x1, y0, f.width(), y1, lit);
  EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawnPage,
                         ::testing::Values(Screen{320, 480}, Screen{640, 960}, Screen{360, 780}),
                         [](const auto& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

TEST_F(WebViewTest, FirstLoadIsTypeOtherAndATappedLinkLoadsInTheSameView) {
  write("index.html", kIndex);
  write("sub/second.html", kSecond);
  auto v = open(20, 30, 200, 300, fileUrl("index.html"));
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 30, 40), kRed); }));
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].url, fileUrl("index.html"));
  EXPECT_EQ(events()[0].type, "other");
  EXPECT_FALSE(events()[0].errorCode);

  // A tap beside the link (on the band) follows nothing.
  rt().tap(100, 50);
  pollUntil([] { return false; }, 50);
  EXPECT_EQ(events().size(), 1u);

  rt().tap(100, 85);
  ASSERT_TRUE(eventCount(2));
  EXPECT_EQ(events()[1].url, fileUrl("sub/second.html"));
  EXPECT_EQ(events()[1].type, "link");
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 30, 40), kGreen); }));
  EXPECT_EQ(v->currentURL(), fileUrl("sub/second.html"));
  EXPECT_EQ(rt().webViews().open().size(), 1u);
}

// A replayed session shows the same page at the same frame: on the virtual clock a local
// page with its style sheets and images is there at the next frame.
TEST_F(WebViewTest, LocalPageIsThereAtTheNextFrameOfTheVirtualClock) {
  writePng("blue.png", 24, 16, SDL_Color{0, 0, 255, 255});
  write("site.css", "#top { background: #ff0000; height: 40px }");
  write("index.html", R"(<html><head><link rel="stylesheet" href="site.css"></head>
<body style="margin:0"><div id="top"></div><img src="blue.png"></body></html>)");
  open(0, 0, 320, 400, fileUrl("index.html"));
  rt().step();
  Frame f(rt());
  EXPECT_TRUE(near(colourAt(f, 300, 20), kRed));
  EXPECT_TRUE(near(colourAt(f, 10, 48), kBlue));
  EXPECT_EQ(events().size(), 1u);
}

// The same when the page's load has finished before the frame that asks for it: its style
// sheet and image still come within that frame.
TEST_F(WebViewTest, LocalPageThatArrivedEarlyStillBringsItsStyleAndImages) {
  writePng("blue.png", 24, 16, SDL_Color{0, 0, 255, 255});
  write("site.css", "#top { background: #ff0000; height: 40px }");
  write("index.html", R"(<html><head><link rel="stylesheet" href="site.css"></head>
<body style="margin:0"><div id="top"></div><img src="blue.png"></body></html>)");
  open(0, 0, 320, 400, fileUrl("index.html"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  rt().step();
  Frame f(rt());
  EXPECT_TRUE(near(colourAt(f, 300, 20), kRed));
  EXPECT_TRUE(near(colourAt(f, 10, 48), kBlue));
}

TEST_F(WebViewTest, DragScrollsThePageWithinItsLengthAndIsNoTap) {
  write("long.html",
        R"(<html><body style="margin:0">
<a href="x.html" style="display:block;height:500px;background:#ff0000"></a>
<div style="height:500px;background:#00ff00"></div></body></html>)");
  open(0, 0, 320, 400, fileUrl("long.html"));
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 10, 10), kRed); }));

  // Outside the view the stage keeps its touches.
  EXPECT_FALSE(rt().webViews().touch({kv::TouchEvent::Phase::Began, 10, 450, 10, 450, 3}));

  using P = kv::TouchEvent::Phase;
  rt().touch(P::Began, 160, 350);
  for (int i = 1; i <= 10; ++i) rt().touch(P::Moved, 160, 350 - 30 * i);
  rt().touch(P::Ended, 160, 50);
  EXPECT_TRUE(rt().webViews().dirty());
  {
    Frame f(rt());
    EXPECT_TRUE(near(colourAt(f, 10, 150), kRed));    // page y 450
    EXPECT_TRUE(near(colourAt(f, 10, 250), kGreen));  // page y 550
  }
  // The drag began on the link: nothing was followed.
  pollUntil([] { return false; }, 50);
  EXPECT_EQ(events().size(), 1u);

  // Far past the end the page stops with its bottom at the view's bottom (1000 - 400).
  rt().touch(P::Began, 160, 390);
  for (int i = 1; i <= 10; ++i) rt().touch(P::Moved, 160, 390 - 100 * i);
  rt().touch(P::Ended, 160, -610);
  Frame f(rt());
  EXPECT_TRUE(near(colourAt(f, 10, 390), kGreen));
  EXPECT_TRUE(near(colourAt(f, 10, 5), kGreen));
  EXPECT_TRUE(near(colourAt(f, 10, 420), kBlack));  // under the view: not drawn
}

TEST_F(WebViewTest, ImagesArriveAfterThePageAndTakeTheirNaturalSize) {
  writePng("img/blue.png", 24, 16, SDL_Color{0, 0, 255, 255});
  write("pic.html", R"(<html><body style="margin:0"><img src="img/blue.png"></body></html>)");
  open(40, 40, 200, 200, fileUrl("pic.html"));
  ASSERT_TRUE(
      drawUntil([&](const Frame& f) { return near(colourAt(f, 40 + 20, 40 + 12), kBlue); }));
  Frame f(rt());
  EXPECT_TRUE(near(colourAt(f, 40 + 30, 40 + 8), kWhite));  // right of the image
  EXPECT_TRUE(near(colourAt(f, 40 + 8, 40 + 20), kWhite));  // under it
}

TEST_F(WebViewTest, LinkedStyleSheetIsAppliedBeforeThePageShows) {
  write("css/site.css", "body { background: #0000ff; margin: 0 }");
  write(
      "styled.html",
      R"(<html><head><link rel="stylesheet" href="css/site.css"></head><body><p>x</p></body></html>)");
  open(0, 0, 320, 400, fileUrl("styled.html"));
  // The first frame that shows anything but the blank view already has the style.
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return !near(colourAt(f, 300, 300), kWhite, 0); }));
  Frame f(rt());
  EXPECT_TRUE(near(colourAt(f, 300, 300), kBlue));
}

TEST_F(WebViewTest, PageFromLoopbackHttpWithItsLinks) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  // Windows-1252 named by the header; relative link to /next.
  server.route("/", page("<html><body style='margin:0'><a href='next' style='display:block;"
                         "height:50px;background:#ff0000'>\x93kutip\x94</a></body></html>",
                         "text/html; charset=windows-1252"));
  server.route("/next", page("<html><body style='background:#00ff00'>ok</body></html>"));
  server.route("/old", redirect("/"));
  auto v = open(0, 0, 320, 400, server.url("/old"));
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 300, 10), kRed); }));
  EXPECT_EQ(events()[0].url, server.url("/old"));
  EXPECT_EQ(v->currentURL(), server.url("/"));  // after the redirect

  rt().tap(100, 25);
  ASSERT_TRUE(eventCount(2));
  EXPECT_EQ(events()[1].url, server.url("/next"));
  EXPECT_EQ(events()[1].type, "link");
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 300, 300), kGreen); }));
  EXPECT_EQ(server.hits("/next"), 1);
}

// A style sheet that never comes holds the page back for a moment only.
TEST_F(WebViewTest, PageShowsWithoutAStyleSheetThatHangs) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.route("/slow.css", hanging());
  server.route("/", page("<html><head><link rel='stylesheet' href='slow.css'></head>"
                         "<body style='margin:0'><div style='height:50px;background:#ff0000'>"
                         "</div></body></html>"));
  open(0, 0, 320, 400, server.url("/"));
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 300, 10), kRed); }, 8000));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 2s);  // it did wait for the sheet first
  EXPECT_EQ(server.hits("/slow.css"), 1);
}

TEST_F(WebViewTest, WebPagesCannotReachLocalFiles) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  write("secret.html", "<p>local</p>");
  server.route("/", page("<html><body style='margin:0'><a href='" + fileUrl("secret.html") +
                         "' style='display:block;height:50px;background:#ff0000'>x</a>"
                         "</body></html>"));
  open(0, 0, 320, 400, server.url("/"));
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 300, 10), kRed); }));
  rt().tap(100, 25);
  ASSERT_TRUE(eventCount(3));
  EXPECT_EQ(events()[1].type, "link");
  ASSERT_TRUE(events()[2].errorCode);
  EXPECT_EQ(*events()[2].errorCode, kv::web::kErrorUnsupported);
  Frame f(rt());
  EXPECT_TRUE(near(colourAt(f, 300, 10), kRed));  // the page stays
}

struct FailedLoad {
  const char* name;
  int code;
};

void PrintTo(const FailedLoad& f, std::ostream* os) { *os << f.name << " (" << f.code << ")"; }

class FailedLoads : public WebViewTest, public ::testing::WithParamInterface<FailedLoad> {};

// Each failure: the start event, then one event with the error code and a message; the view
// stays open.
TEST_P(FailedLoads, ReportTheErrorAndKeepTheViewOpen) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.route("/loop", redirect("/loop"));
  server.route("/hang", hanging());
  kv::web::setTimeouts(2000, 300);
  std::string name = GetParam().name, url;
  if (name == "missing_file") url = fileUrl("nowhere/none.html");
  if (name == "refused_port")
    url = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
  if (name == "http_404") url = server.url("/gone");
  if (name == "redirect_loop") url = server.url("/loop");
  if (name == "time_out") url = server.url("/hang");
  if (name == "unknown_scheme") url = "gopher://127.0.0.1/";

  auto v = open(0, 0, 320, 400, url);
  ASSERT_TRUE(eventCount(2));
  EXPECT_EQ(events()[0].url, url);
  EXPECT_EQ(events()[0].type, "other");
  ASSERT_TRUE(events()[1].errorCode);
  EXPECT_EQ(*events()[1].errorCode, GetParam().code);
  EXPECT_FALSE(events()[1].errorMessage.empty());
  if (name == "missing_file") {
    EXPECT_NE(events()[1].errorMessage.find("none.html"), std::string::npos);
  }
  if (name == "http_404") {
    EXPECT_NE(events()[1].errorMessage.find("404"), std::string::npos);
  }
  EXPECT_FALSE(v->removed());
  EXPECT_EQ(rt().webViews().open().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Errors, FailedLoads,
                         ::testing::Values(FailedLoad{"missing_file", kv::web::kErrorNoSuchFile},
                                           FailedLoad{"refused_port", kv::web::kErrorConnect},
                                           FailedLoad{"http_404", 404},
                                           FailedLoad{"redirect_loop", kv::web::kErrorRedirects},
                                           FailedLoad{"time_out", kv::web::kErrorTimeout},
                                           FailedLoad{"unknown_scheme",
                                                      kv::web::kErrorUnsupported}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(WebViewTest, RemovalStopsTheLoadAndDrawsNothingMore) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.route("/hang", hanging());
  write("index.html", kIndex);
  auto shown = open(20, 30, 200, 100, fileUrl("index.html"));
  auto loading = open(20, 200, 200, 100, server.url("/hang"));
  ASSERT_TRUE(pollUntil([&] { return server.hits("/hang") == 1; }));
  ASSERT_TRUE(drawUntil([&](const Frame& f) { return near(colourAt(f, 30, 40), kRed); }));
  size_t seen = events().size();

  shown->removeSelf();
  loading->removeSelf();
  EXPECT_TRUE(shown->removed());
  EXPECT_TRUE(rt().webViews().open().empty());
  EXPECT_TRUE(rt().webViews().dirty());
  pollUntil([] { return false; }, 50);
  EXPECT_EQ(events().size(), seen);
  Frame f(rt());
  EXPECT_EQ(f.count(0, 0, f.width(), f.height(), [](Px p) { return !(p == kBlack); }), 0);
  EXPECT_FALSE(rt().webViews().dirty());
  EXPECT_FALSE(rt().webViews().touch({kv::TouchEvent::Phase::Began, 50, 50, 50, 50, 0}));

  // The hanging transfer was cancelled: the runtime goes without waiting for its time limit.
  auto t0 = std::chrono::steady_clock::now();
  views_.clear();
  rt_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
}

}  // namespace
}  // namespace kvtest

namespace kvtest {
namespace {

// The reference document the app bundles, where the menu opens it: its text inside the view
// and one of its links followed by a tap.
TEST_F(WebViewTest, BundledDocumentShowsAndItsLinksWork) {
  const std::string root = KELVORA_TEST_RESOURCES;
  const std::string path = root + "/doc/index.html";
  std::ifstream in(path, std::ios::binary);
  if (!in) GTEST_SKIP() << "no bundled document at " << path;
  std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  makeRuntime(320, 480);
  const auto& m = rt().metrics();
  const kv::Box frame{m.screenOriginX, m.screenOriginY, m.actualContentWidth,
                      0.78 * m.actualContentHeight};
  const std::string url = kv::web::fileAddress(path);
  open(frame.x, frame.y, frame.w, frame.h, url);
  rt().step();
  {
    Frame f(rt());
    auto [x0, y0] = pixel(frame.x, frame.y);
    auto [x1, y1] = pixel(frame.right(), frame.bottom());
    auto inked = [](Px p) { return !(p == kWhite) && !(p == kBlack); };
    EXPECT_GT(f.count(x0, y0, x1, y1, inked), 50);  // its text
    EXPECT_EQ(f.count(0, y1 + 1, f.width(), f.height(), [](Px p) { return !(p == kBlack); }), 0);
  }
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].type, "other");
  EXPECT_FALSE(events()[0].errorCode);

  // The first link of the page, found where the layout put it.
  kv::web::Page page(url, kv::web::decodePage(html, ""), false, static_cast<int>(frame.w), 1.0);
  for (const std::string& sheet : page.wantedStyles()) {  // laid out with its style, as shown
    std::ifstream css(kv::web::filePath(sheet).value_or(""), std::ios::binary);
    page.addStyle(sheet, std::string((std::istreambuf_iterator<char>(css)),
                                     std::istreambuf_iterator<char>()));
  }
  page.rebuild();
  std::optional<std::string> link;
  int lx = 0, ly = 0;
  for (int y = 0; y < page.height() && !link; y += 4)
    for (int x = 0; x < static_cast<int>(frame.w) && !link; x += 4)
      if ((link = page.linkAt(x, y, x, y))) lx = x, ly = y;
  if (!link) return;  // a document without links: nothing more to follow
  // Drag it into view when it lies below the first screen.
  double maxScroll = std::max(0.0, page.height() - frame.h);
  double scroll = ly > frame.h - 20 ? std::min(ly - frame.h / 2, maxScroll) : 0;
  if (scroll > 0) {
    using P = kv::TouchEvent::Phase;
    double y0 = frame.bottom() - 5;
    rt().touch(P::Began, frame.centerX(), y0);
    for (int i = 1; i <= 10; ++i) rt().touch(P::Moved, frame.centerX(), y0 - scroll * i / 10);
    rt().touch(P::Ended, frame.centerX(), y0 - scroll);
  }
  rt().tap(frame.x + lx, frame.y + ly - scroll);
  ASSERT_TRUE(eventCount(2));
  EXPECT_EQ(events()[1].url, *link);
  EXPECT_EQ(events()[1].type, "link");
}

}  // namespace
}  // namespace kvtest
