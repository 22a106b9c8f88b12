// A test generation written here only, to show that one is data and a few overrides: its own
// layout by formula, a question view that scrolls vertically, one point per answer under
// "Benar", "Kosong", "Salah", its own score files and exits, a key shown at once, and an ad
// timer that outlives the scene.
#include "app/form.h"
#include "harness.h"

namespace {

using kelvora::TestScene;

class OnePointTest : public TestScene {
 public:
  using TestScene::TestScene;

 protected:
  kelvora::TestLayout layout(const kv::Metrics& m) const override {
    const double top = m.screenOriginY;
    kelvora::TestLayout l;
    l.title = {160, 46 + 0.8 * top, "paragon.ttf", 23, kv::Color{1, 1, 1, 1}};
    l.clock = {275, 48 + 0.9 * top, "impact.ttf", 18, kv::Color{0, 0, 0.3, 1}};
    l.viewY = 188 + 0.2 * top;
    l.viewAnchorY = 0.5;
    l.viewHeight = 250 - 0.9 * top;
    l.viewScrollsX = false;
    l.answerRow = 340 - 0.4 * top;
    l.stripY = 393 - 0.6 * top;
    l.bottomY = 448 - 0.9 * top;
    l.finish = l.home = l.cont = {50, 47};
    return l;
  }
  void drawFrame() override {
    auto bg = kv::newImageRect(group_.get(), "image/bgsoal.jpg", m_.actualContentWidth,
                               m_.actualContentHeight);
    bg->setPosition(160, 240);
    drawTitle();
    drawClock();
  }
  kelvora::StripStyle stripStyle() const override {
    kelvora::StripStyle s;
    const kv::Color blue{0.1, 0.7, 0.9, 0.8}, shown{0.5, 0.7, 0.7, 1};
    s.colors = {{0.2, 0.7, 0.7, 0.4}, blue, shown, {0.1, 0.3, 0.9, 1}, shown, {0, 0, 0.8, 1}, blue,
                {0.5, 0.5, 0.5, 1}};
    s.touch = kelvora::StripStyle::CellTouch::AtTouchDown;
    s.resultMarks = false;
    s.clampToEnd = true;
    return s;
  }
  kelvora::QuestionImages questionImages() const override {
    kelvora::QuestionImages q = TestScene::questionImages();
    q.laterX = 160;
    q.fixedWidth = 330;
    q.fixedHeight = 465;
    return q;
  }
  kelvora::OverlaySpec overlay() const override {
    kelvora::OverlaySpec s = kelvora::liveOverlay(m_, kelvora::numberText(benar_), 0, 0, 0);
    s.score.y = 170;
    s.labels.y = 310;
    s.values.y = 340;
    s.columns = {{{"Benar", std::to_string(benar_), 55, 60},
                  {"Kosong", std::to_string(kosong_), 170, 170},
                  {"Salah", std::to_string(salah_), 270, 270}}};
    s.key.caption = "Kunci";
    s.key.label.x = 160 - 68;
    s.key.label.anchorX = 0;
    return s;
  }
  void onKeyButton() override { revealKey(500); }
  // A request to the second ad SDK that still comes after the scene is left; it reaches
  // nothing of the scene.
  void armAdSchedule() override {
    ads_.arm(
        320000, [] { kv::rt().secondAds().show("interstitial"); }, kelvora::AdSchedule::Owner::App);
  }
  bool adOnFinish() const override { return false; }
  bool adOnHome() const override { return false; }
};

kelvora::TestSpec onePointSpec() {
  kelvora::TestSpec s;
  s.scene = "satu";
  s.title = "SATU POIN";
  s.key = "sosio";
  s.minutes = 150;
  s.questionFolder = "image/sosio/";
  s.exits = {"hub", "paket", "hub"};
  s.files = {"satubenar.data", "satusalah.data", "satukosong.data"};
  return s;
}

TEST(OnePointGeneration, FromEntryToTheKey) {
  kt::Harness h({.w = 360, .h = 780, .secondAds = true});
  for (const char* name : {"hub", "paket"})
    h.rt->scenes().registerScene(name, [] { return std::make_unique<kt::Blank>(); });
  h.rt->scenes().registerScene("satu",
                               [] { return std::make_unique<OnePointTest>(onePointSpec()); });
  h.enter("satu");

  // Its own frame and layout: no bars, the clock at its place, the view scrolling one way.
  EXPECT_TRUE(h.images("image/topbar.png").empty());
  ASSERT_NE(h.text("150:00"), nullptr);
  EXPECT_NEAR(h.text("150:00")->x(), 275, 1e-9);
  auto views = h.find<kv::ScrollView>([](kv::ScrollView& s) { return !s.spec().horizontal; });
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(h.images("image/sosio/1.png")[0]->height(), 465);

  // Three right, one wrong, the rest blank.
  const auto& key = h.key("sosio");
  for (int i = 0; i < 3; ++i) h.answer(key[i]);
  h.answer(key[3] == "A" ? "B" : "A");
  // A touch on a cell opens its question at once (the strip has moved on by one step).
  const kv::Box cell = h.cell(4)->contentBounds();
  h.rt->touch(kv::TouchEvent::Phase::Began, cell.centerX(), cell.centerY());
  EXPECT_EQ(h.shownQuestion("image/sosio/"), 4);
  h.rt->touch(kv::TouchEvent::Phase::Ended, cell.centerX(), cell.centerY());

  h.tapButton("image/next.png");
  h.rt->alerts().click(1);
  h.rt->advance(600);
  EXPECT_EQ(h.ads("show_interstitial"), 0);
  // The score: one point each.
  auto score = h.find<kv::Text>([](kv::Text& t) { return t.fontSize() == 48; });
  ASSERT_EQ(score.size(), 1u);
  EXPECT_EQ(score[0]->text(), "3");
  const auto labels = std::vector<std::string>{"Benar", "Kosong", "Salah"};
  std::vector<double> xs;
  for (const auto& l : labels) {
    ASSERT_NE(h.text(l), nullptr) << l;
    xs.push_back(h.text(l)->x());
  }
  EXPECT_LT(xs[0], xs[1]);
  EXPECT_LT(xs[1], xs[2]);
  EXPECT_TRUE(h.images("image/benar.png").empty());  // no result marks
  EXPECT_EQ(h.readFile("satubenar.data"), "3");
  EXPECT_EQ(h.readFile("satusalah.data"), "1");
  EXPECT_EQ(h.readFile("satukosong.data"), "16");
  EXPECT_EQ(h.readFile("tkdbenar1.data"), "<missing>");

  // "Kunci" shows the key at once, with no video.
  ASSERT_NE(h.text("Kunci"), nullptr);
  h.tapButton("image/resume.png");
  h.rt->advance(600);
  EXPECT_EQ(h.ads("show_rewarded"), 0);
  EXPECT_EQ(h.text("Benar"), nullptr);  // the overlay has faded out
  h.tapButton("image/next.png");
  h.rt->step();
  EXPECT_EQ(h.scene(), "paket");

  // The ad timer still fires, 320 s after the entry, in the scene now shown.
  EXPECT_EQ(h.rt->secondAds().counts().count("show_interstitial"), 0u);
  h.rt->advance(320000);
  EXPECT_EQ(h.rt->secondAds().counts().at("show_interstitial"), 1);
}

}  // namespace
