// The test scene's layout by screen-height class, its frame, stacking and a fresh second visit.
#include "harness.h"

namespace {

using kt::Harness;

struct LayoutCase {
  const char* name;
  kt::Screen screen;
  double actualHeight;
  // Expected places, in content units.
  double scheight, viewTop, imageTop, answerRow, stripY, bottomY, titleY, clockX, clockY;
};

// Pixel sizes chosen for their actual content heights: 320 wide keeps the scale at 1, and
// 3200 x 6999 gives 699.9 at scale 10. Safe-area insets move everything tied to the safe top.
const LayoutCase kCases[] = {
    // 480: screen top 0, safe top 0.
    {"h480", {320, 480, 0, 0}, 480, 200, 70, -14, 300, 350, 396, 55, 256, 17},
    // 500: screen top -10, still the first class.
    {"h500", {320, 500, 0, 0}, 500, 200, 60, -14, 290, 340, 386, 45, 256, 7},
    // 600 with a 20-unit inset: screen top -60, safe top -40; second class.
    {"h600", {320, 600, 20, 0}, 600, 270, 25, 0, 325, 375, 430, 8, 0.84 * 320, -25},
    // 699.9: screen top -109.95; third class, answer row fixed at 336.
    {"h699_9",
     {3200, 6999, 0, 0},
     699.9,
     300,
     -44.95,
     0,
     336,
     406,
     481,
     -61.95,
     0.84 * 320,
     -94.95},
    // 700 with a 44-unit inset: screen top -110, safe top -66; fourth class, row at 340.
    {"h700", {320, 700, 44, 0}, 700, 340, -1, 0, 340, 410, 485, -18, 0.84 * 320, -51},
};

// Names the case in test listings instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesFollowTheHeightClass) {
  const LayoutCase& c = GetParam();
  Harness h(c.screen);
  ASSERT_NEAR(h.m().actualContentHeight, c.actualHeight, 1e-9);
  h.enter("teknis");
  const double top = h.m().screenOriginY;

  auto* view = h.questionView();
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR(view->frameBox().y, c.viewTop, 1e-6);
  EXPECT_NEAR(view->frameBox().h, c.scheight, 1e-6);
  EXPECT_NEAR(view->frameBox().w, h.m().actualContentWidth, 1e-6);

  auto q = h.images("image/teknis/");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->path(), "image/teknis/1.jpg");
  EXPECT_NEAR(q[0]->contentBounds().y - view->frameBox().y, c.imageTop, 1e-6);

  EXPECT_EQ(h.answerRow(), "ABCDE");
  const double xs[] = {42, 102, 162, 222, 282};
  int i = 0;
  for (char l : std::string("abcde")) {
    auto* b = h.button(std::string("image/button/") + l + ".png");
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->x(), xs[i++], 1e-9);
    EXPECT_NEAR(b->y(), c.answerRow, 1e-6);
  }

  auto* strip = h.strip();
  ASSERT_NE(strip, nullptr);
  EXPECT_NEAR(strip->frameBox().centerY(), c.stripY, 1e-6);
  EXPECT_NEAR(strip->frameBox().h, 40 - 0.2 * top, 1e-6);
  EXPECT_NEAR(h.cell(1)->contentBounds().centerY(), c.stripY, 1e-6);

  auto* finish = h.button("image/next.png");
  ASSERT_NE(finish, nullptr);
  EXPECT_NEAR(finish->y(), c.bottomY, 1e-6);
  EXPECT_NEAR(finish->x(), 290, 1e-9);
  EXPECT_NEAR(finish->spec().width, 55 - 0.1 * top, 1e-6);  // grows on tall screens
  EXPECT_NEAR(h.button("image/home.png")->y(), c.bottomY, 1e-6);

  auto* title = h.text("Kompetensi Teknis");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->y(), c.titleY, 1e-6);
  auto* clock = h.text("120:00");
  ASSERT_NE(clock, nullptr);
  EXPECT_NEAR(clock->x(), c.clockX, 1e-6);
  EXPECT_NEAR(clock->y(), c.clockY, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Classes, Layout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, FrameAt320x480) {
  Harness h;
  h.enter("teknis");
  auto header = h.find<kv::Text>([](kv::Text& t) { return t.font() == "impact.ttf"; });
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0]->text(), "");  // judul is empty in this app
  EXPECT_NEAR(header[0]->y(), 13, 1e-9);
  EXPECT_EQ(header[0]->fontSize(), 22);

  auto* title = h.text("Kompetensi Teknis");
  EXPECT_EQ(title->font(), "paragon.ttf");
  EXPECT_EQ(title->fontSize(), 18);
  auto* clock = h.text("120:00");
  EXPECT_EQ(clock->font(), "NexaB.otf");
  EXPECT_EQ(clock->fill(), (kv::Color{0, 0, 0.5, 1}));

  auto bg = h.images("image/bgsoal.jpg");
  ASSERT_EQ(bg.size(), 1u);
  EXPECT_NEAR(bg[0]->alpha(), 0.1, 1e-9);
  EXPECT_NEAR(bg[0]->contentBounds().h, 480 + 30, 1e-9);

  // The bars fit the screen's width at most and keep their outer edge.
  for (const char* bar : {"image/topbar.png", "image/botbar.png"}) {
    auto v = h.images(bar);
    ASSERT_EQ(v.size(), 1u) << bar;
    EXPECT_LE(v[0]->contentBounds().w, 320 + 1e-9) << bar;
    EXPECT_LE(v[0]->xScale(), 1.0) << bar;
  }
  EXPECT_NEAR(h.images("image/topbar.png")[0]->contentBounds().y, 0, 1e-9);
  EXPECT_NEAR(h.images("image/botbar.png")[0]->contentBounds().bottom(), 480, 1e-9);

  // Strip: 100 cells every 80 units, cell 1 highlighted, no letters yet.
  auto* strip = h.strip();
  EXPECT_EQ(strip->spec().background,
            std::optional<kv::Color>(kelvora::app().color.hexColor("f3d372")));
  for (int i : {1, 2, 100}) {
    ASSERT_NE(h.cell(i), nullptr) << i;
    EXPECT_NEAR(h.cell(i)->contentBounds().centerX(), 40 + 80 * (i - 1), 1e-9);
    EXPECT_NEAR(h.cell(i)->contentBounds().w, 70, 1e-9);
  }
  EXPECT_EQ(h.cell(101), nullptr);
  EXPECT_TRUE(h.cell(1)->stroke().has_value());
  EXPECT_FALSE(h.cell(2)->stroke().has_value());
  EXPECT_NE(h.cell(1)->fill(), h.cell(2)->fill());
}

TEST(Layout, TheThreeTestsDifferInTheirRowOfValues) {
  struct Row {
    const char* scene;
    const char* title;
    double size;
    const char* clock;
    const char* firstImage;
    size_t cells;
  };
  const Row rows[] = {
      {"teknis", "Kompetensi Teknis", 18, "120:00", "image/teknis/1.jpg", 100},
      {"manajerial", "Kompetensi Manajerial", 15, "20:00", "image/mana/1.png", 25},
      {"sosio", "Sosio Kultural", 18, "20:00", "image/sosio/1.png", 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scene);
    Harness h;
    h.enter(r.scene);
    ASSERT_NE(h.text(r.title), nullptr);
    EXPECT_EQ(h.text(r.title)->fontSize(), r.size);
    EXPECT_NE(h.text(r.clock), nullptr);
    EXPECT_EQ(h.images(r.firstImage).size(), 1u);
    EXPECT_EQ(h.jwb().size(), r.cells);
    EXPECT_NE(h.cell(static_cast<int>(r.cells)), nullptr);
    EXPECT_EQ(h.cell(static_cast<int>(r.cells) + 1), nullptr);
  }
}

// Stacking: content < question view < strip < explanation layer < overlay < buttons drawn later.
TEST(Layout, LayersStackInTheirOrder) {
  Harness h;
  h.enter("teknis");
  auto* root = h.strip()->parent();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(h.questionView()->parent(), root);
  const long view = root->indexOf(h.questionView());
  long strip = root->indexOf(h.strip());
  const long firstButtons = root->indexOf(h.button("image/button/a.png"));
  const long bottomRow = root->indexOf(h.button("image/home.png"));
  EXPECT_LT(firstButtons, view);
  EXPECT_LT(bottomRow, view);
  EXPECT_LT(view, strip);

  h.answer("A");  // draws the buttons of question 2 after entry
  const long later = root->indexOf(h.button("image/button/a.png"));
  strip = root->indexOf(h.strip());
  // Two groups sit between the strip and the later buttons: explanation layer, then overlay.
  EXPECT_EQ(later, static_cast<long>(root->numChildren()) - 5);
  EXPECT_EQ(later - strip, 3);
  auto* between1 = root->child(strip + 1).get();
  auto* between2 = root->child(strip + 2).get();
  EXPECT_EQ(between1->kind(), kv::Kind::Group);
  EXPECT_EQ(between2->kind(), kv::Kind::Group);

  // The finish fills the upper one of the two with the overlay.
  h.jwb().assign(100, "A");
  h.tapButton("image/next.png");
  auto score = h.onStage<kv::Text>([](kv::Text& t) { return t.fontSize() == 48; });
  ASSERT_EQ(score.size(), 1u);
  EXPECT_EQ(score[0]->parent(), between2);
}

TEST(Layout, ASecondVisitStartsAfresh) {
  Harness h;
  h.enter("teknis");
  for (int i = 0; i < 5; ++i) h.answer("B");
  h.rt->advance(5000);
  h.tapButton("image/next.png");
  ASSERT_EQ(h.rt->alerts().open().size(), 1u);
  h.rt->alerts().click(1);
  h.closeAd();  // the finish's interstitial
  h.rt->advance(600);
  h.tapButton("image/next2.png");  // "Lanjut"
  h.rt->advance(100);
  ASSERT_EQ(h.scene(), "menuawal");

  h.enter("teknis");
  EXPECT_EQ(h.jwb(), std::vector<std::string>(100, ""));
  EXPECT_NE(h.text("120:00"), nullptr);
  EXPECT_EQ(h.shownQuestion("image/teknis/"), 1);
  EXPECT_EQ(h.answerRow(), "ABCDE");
  EXPECT_TRUE(h.cell(1)->stroke().has_value());
  EXPECT_EQ(h.cell(1)->fill(), kelvora::app().color.hexColor("dfc134"));
  EXPECT_EQ(h.cell(2)->fill(), kelvora::app().color.hexColor("e98918"));
  EXPECT_EQ(h.strip()->scrollX(), 0);
  EXPECT_TRUE(h.texts("Kunci Jawab").empty());
  EXPECT_TRUE(h.images("image/benar.png").empty());
  EXPECT_TRUE(h.images("image/salah.png").empty());
  EXPECT_NE(h.button("image/home.png"), nullptr);
  // Exactly one scene's objects are on the stage.
  EXPECT_EQ(h.find<kv::ScrollView>().size(), 2u);
}

class Bars : public kt::OwnResources {};

// A bar wider than the screen is shrunk to exactly its width; a narrower one keeps its size.
TEST_F(Bars, FitTheScreenWidthWithoutEnlarging) {
  image("image/topbar.png", 400, 60);
  image("image/botbar.png", 200, 50);
  Harness h({}, dir_.string());
  h.enter("teknis");
  kv::Box top = h.images("image/topbar.png").at(0)->contentBounds();
  EXPECT_NEAR(top.w, 320, 1e-9);
  EXPECT_NEAR(top.h, 48, 1e-9);
  EXPECT_NEAR(top.y, 0, 1e-9);  // the top edge stays at the safe top
  kv::Box bottom = h.images("image/botbar.png").at(0)->contentBounds();
  EXPECT_NEAR(bottom.w, 200, 1e-9);
  EXPECT_NEAR(bottom.h, 50, 1e-9);
  EXPECT_NEAR(bottom.bottom(), 480, 1e-9);
}

}  // namespace
