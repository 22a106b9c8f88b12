// Partial redraws: a frame redraws the regions whose draws changed, and gives the same pixels
// as drawing the whole screen; and the image textures stay within their budget.
#include <cstring>

#include "platform/render/damage.h"
#include "platform/render/renderer.h"
#include "platform/widgets/widgets.h"
#include "render_fixture.h"

using namespace kv;
using render::DrawKey;

namespace {

// Compares two surfaces pixel by pixel, reading each pixel as 32 bits, so both must be 4 bytes a
// pixel with the same channel order. It stops at the first difference in row order and writes it
// to where as "x,y"; surfaces of unequal size give false and leave where untouched.
bool samePixels(SDL_Surface* a, SDL_Surface* b, std::string* where = nullptr) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra =
        reinterpret_cast<const Uint32*>(static_cast<uint8_t*>(a->pixels) + y * a->pitch);
    const auto* rb =
        reinterpret_cast<const Uint32*>(static_cast<uint8_t*>(b->pixels) + y * b->pitch);
    // The mask drops the top byte: in the formats compared here it is alpha or unused, and may
    // differ while the colour is the same.
    for (int x = 0; x < a->w; ++x)
      if ((ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF)) {
        if (where) *where = std::to_string(x) + "," + std::to_string(y);
        return false;
      }
  }
  return true;
}

TEST(Damage, RegionsAreTheBoundsOfDrawsNotKeptInOrder) {
  // Draws are 10 wide and start 20 or more apart in the table, so separate regions stay separate
  // and a left edge is enough to name one.
  auto key = [](uint64_t h, int x) { return DrawKey{h, {x, 0, 10, 10}}; };
  const std::vector<DrawKey> base = {key(1, 0), key(2, 20), key(3, 40), key(4, 60)};
  struct Case {
    const char* name;
    std::vector<DrawKey> after;
    // Sorted, because the order in which damage returns its regions is not part of what is tested.
    // A draw that moves counts at both places: the one at 60 that turns up at 80 gives {60, 80},
    // since the old spot must be repainted too. In the swap, draw 3 counts as kept and draw 2 as
    // taken out and put back at the same bounds, which leaves the single region at 20.
    std::vector<int> lefts;  // the regions' left edges
  } cases[] = {
      {"unchanged", base, {}},
      {"one changed in place", {key(1, 0), key(9, 20), key(3, 40), key(4, 60)}, {20}},
      {"one moved", {key(1, 0), key(2, 20), key(3, 40), {5, {80, 0, 10, 10}}}, {60, 80}},
      {"one removed", {key(1, 0), key(3, 40), key(4, 60)}, {20}},
      {"one added", {key(1, 0), key(2, 20), key(7, 100), key(3, 40), key(4, 60)}, {100}},
      {"two swapped", {key(1, 0), key(3, 40), key(2, 20), key(4, 60)}, {20}},
  };
  for (const Case& c : cases) {
    std::vector<SDL_Rect> rs = render::damage(base, c.after);
    std::vector<int> lefts;
    for (const SDL_Rect& r : rs) lefts.push_back(r.x);
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, c.lefts) << c.name;
  }
  // Overlapping regions become one; past the limit the nearest join.
  std::vector<DrawKey> many;
  // Ten draws 30 apart do not overlap, so with a limit of 3 only joining across the gaps can bring
  // them down to three regions.
  for (int i = 0; i < 10; ++i) many.push_back({uint64_t(100 + i), {i * 30, 0, 10, 10}});
  std::vector<SDL_Rect> joined = render::damage({}, many, 3);
  EXPECT_EQ(joined.size(), 3u);
  // Spans 0 to 10 and 5 to 15 overlap, so their union is 15 wide.
  std::vector<SDL_Rect> one = render::damage({}, {key(1, 0), key(2, 5)});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].w, 15);
}

class Redraw : public kvtest::RenderTest {
 protected:
  // The base fixture comes first because it makes root_, where these images go. Its 320x480
  // runtime is then replaced by one at the phone's size, which also empties the image cache.
  void SetUp() override {
    kvtest::RenderTest::SetUp();
    ASSERT_TRUE(kvtest::writeImage(root_ + "/photo.jpg", 90, 60, {30, 120, 200, 255},
                                   {{{10, 10, 30, 20}, {250, 240, 20, 255}}}));
    ASSERT_TRUE(kvtest::writeImage(root_ + "/photo2.jpg", 90, 60, {200, 60, 40, 255},
                                   {{{50, 30, 30, 20}, {20, 240, 250, 255}}}));
    // A clear border around a half-transparent square: a redraw that failed to repaint what lies
    // beneath, or blended the badge twice, would show in the pixels.
    ASSERT_TRUE(kvtest::writeImage(root_ + "/badge.png", 30, 30, {0, 0, 0, 0},
                                   {{{5, 5, 20, 20}, {200, 30, 60, 180}}}));
    makeRuntime(360, 780);  // scale 1.125, as on the default phone
  }

  // Every kind of draw: fills, strokes, gradients, rounded boxes, scaled, faded, tinted,
  // rotated and clipped images, texts, a scroll view.
  void buildScene() {
    // Later children are drawn over earlier ones, so the background and the faint wash lie under
    // everything else. Any region redrawn therefore has to blend several layers again, in this
    // order.
    auto bg = newRect(stage(), 160, 240, 360, 520);
    bg->setFill(1, 1, 1);
    auto wash = newImageRect(stage(), "photo.jpg", 360, 540);
    wash->setPosition(160, 240);
    wash->setAlpha(0.1);
    for (int i = 0; i < 6; ++i) {
      auto cell = newRect(stage(), 30 + i * 50, 400, 40, 24);
      cell->setFill(0.9, 0.5 + i * 0.05, 0.1);
      if (i % 2) cell->setStroke({0.9, 0.6, 0.0, 1}, 1);
      cells_.push_back(cell);
    }
    auto card = newRoundedRect(stage(), 160, 100, 280, 60, 12);
    card->setFillGradient({0.2, 0.4, 0.9, 1}, {0.1, 0.2, 0.5, 1});
    card->setStroke({1, 1, 1, 0.8}, 2);
    badge_ = newImageRect(stage(), "badge.png", 45, 45);
    badge_->setPosition(280, 100);
    auto tilted = newImageRect(stage(), "photo.jpg", 60, 40);
    tilted->setPosition(60, 330);
    tilted->setRotation(20);
    tilted->setFill(1, 0.8, 0.8);
    ScrollViewSpec vs;
    vs.x = 160;
    vs.y = 220;
    vs.width = 300;
    vs.height = 120;
    view_ = newScrollView(stage(), vs);
    // Larger than the 300x120 view that holds it, so it is always clipped and its drawn area is
    // smaller than its own bounds.
    question_ = newImageRect(&view_->content(), "photo.jpg", 330, 220);
    question_->setPosition(150, 100);
    clock_ = newText(stage(), "119:59", 280, 20, kSystemFontBold, 16);
    clock_->setFill(0, 0, 0.5);
    title_ = newText(stage(), "Kompetensi Teknis", 160, 60, kSystemFontBold, 14);
    title_->setFill(0.06, 0.5, 0.74);
  }

  // Handles to the objects the tests change after the first frame; the other shapes stay as built.
  std::vector<std::shared_ptr<RectShape>> cells_;
  std::shared_ptr<Image> badge_, question_;
  std::shared_ptr<ScrollView> view_;
  std::shared_ptr<Text> clock_, title_;
};

// The same screen, changed in many small ways frame after frame: every partial redraw leaves
// the pixels a whole redraw of that frame gives.
TEST_F(Redraw, APartialRedrawGivesTheSamePixelsAsAWholeOne) {
  buildScene();
  // This renderer lives through the whole test, so an error left by one partial redraw stays in
  // its pixels and shows in later comparisons. Its first frame has nothing to compare with and is
  // drawn whole.
  render::Offscreen kept(360, 780);
  ASSERT_TRUE(kept.ok());
  render::Renderer& r = kept.renderer();
  ASSERT_TRUE(r.frame(rt()));

  // The changes are applied in order and add up, each in a frame of its own. They cover new text,
  // colour, place, alpha, removal, addition, draw order and a swapped image.
  std::vector<std::function<void()>> changes = {
      [&] { clock_->setText("119:58"); },
      [&] { cells_[2]->setFill(0.95, 0.85, 0.2); },
      [&] { badge_->setPosition(250, 120); },
      [&] { badge_->setAlpha(0.5); },
      [&] { cells_[4]->removeSelf(); },
      [&] {
        auto dot = newRoundedRect(stage(), 200, 300, 30, 30, 15);
        dot->setFill(0, 0.7, 0.3, 0.6);
      },
      [&] { title_->setText("Kompetensi Manajerial"); },
      [&] { cells_[0]->toFront(); },
      [&] {  // the next question: another image at the same drawn size
        question_->removeSelf();
        question_ = newImageRect(&view_->content(), "photo2.jpg", 330, 220);
        question_->setPosition(150, 90);
      },
      [&] {
        // Two changes far apart in one frame, the clock near the top and a cell near y 400, so
        // more than one place has to be redrawn.
        clock_->setText("119:57");
        cells_[1]->setX(cells_[1]->x() + 3);
      },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    ASSERT_TRUE(r.frame(rt())) << "change " << i;
    // The renderer may still hold queued drawing; the surface is complete only after a flush.
    kept.flush();
    // A new target each time, so nothing of an earlier frame can hide an error in the reference
    // picture.
    render::Offscreen whole(360, 780);
    whole.renderer().draw(rt());
    whole.flush();
    std::string where;
    EXPECT_TRUE(samePixels(kept.surface(), whole.surface(), &where))
        << "change " << i << " differs at " << where;
  }
  // Without this count the test would also pass if every frame fell back to a whole redraw.
  EXPECT_EQ(r.stats().partialFrames, changes.size());
}

// The clock's tick redraws about the clock and no more; a change over most of the screen draws
// it whole; an unchanged tree draws nothing.
TEST_F(Redraw, ATickRedrawsLittleMoreThanTheClock) {
  buildScene();
  render::Offscreen off(360, 780);
  render::Renderer& r = off.renderer();
  ASSERT_TRUE(r.frame(rt()));
  const double screen = 360.0 * 780;

  clock_->setText("119:58");
  ASSERT_TRUE(r.frame(rt()));
  Box b = clock_->contentBounds();
  // The bounds are in content units, so each side is scaled by 1.125 to get pixels. The limit
  // below allows twice that area plus 400 pixels for the old text's extent, margins and rounding.
  double clockPixels = b.w * b.h * 1.125 * 1.125;
  EXPECT_LE(r.stats().pixelsDrawn, 2 * clockPixels + 400);
  EXPECT_LT(r.stats().pixelsDrawn / screen, 0.01);

  // Marking the tree dirty makes the renderer look again; as the draws it finds equal the last
  // ones, frame returns false.
  rt().markDirty();
  EXPECT_FALSE(r.frame(rt()));

  uint64_t partial = r.stats().partialFrames;
  // 340x400 units are 382.5x450 pixels, cut to 360x450 on screen: about 58% of its 280800 pixels.
  // The partial count then stays put, and pixelsDrawn, which covers the last frame alone, equals
  // the whole screen.
  auto cover = newRect(stage(), 160, 240, 340, 400);
  cover->setFill(0.5, 0.5, 0.5, 0.5);
  ASSERT_TRUE(r.frame(rt()));
  EXPECT_EQ(r.stats().partialFrames, partial);
  EXPECT_EQ(r.stats().pixelsDrawn, static_cast<uint64_t>(screen));
}

// Image textures beyond the budget go, the least recently drawn first; what is on screen stays,
// and an image that comes back is loaded again.
TEST_F(Redraw, ImageTexturesStayWithinTheirBudget) {
  const int side = 1000;  // 4 MB a texture
  // The division rounds down, so three more pages than fit are drawn in turn and some textures
  // must be dropped.
  const int count = static_cast<int>(render::Renderer::kTextureBudget / (side * side * 4)) + 3;
  for (int i = 0; i < count; ++i)
    ASSERT_TRUE(kvtest::writeImage(root_ + "/page" + std::to_string(i) + ".png", side, side,
                                   {Uint8(i * 15), 90, 0, 255}));
  render::Offscreen off(360, 780);
  render::Renderer& r = off.renderer();
  auto keep = newImageRect(stage(), "photo.jpg", 100, 80);
  keep->setPosition(60, 60);
  std::shared_ptr<Image> page;
  for (int i = 0; i < count; ++i) {
    // The previous page leaves first, so only one page and the photo are on screen and the budget
    // never has to give way to visible images.
    if (page) page->removeSelf();
    page = newImageRect(stage(), "page" + std::to_string(i) + ".png", side / 1.125, side / 1.125);
    page->setPosition(200, 300);
    r.frame(rt());
    EXPECT_LE(r.stats().textureBytes, render::Renderer::kTextureBudget) << i;
  }
  // page0 was drawn longest ago, so its texture is gone by now and has to be loaded again; the
  // photo was drawn in every frame.
  page->removeSelf();
  page = newImageRect(stage(), "page0.png", 100, 100);
  page->setPosition(250, 600);
  ASSERT_TRUE(r.frame(rt()));
  off.flush();
  render::Offscreen whole(360, 780);
  whole.renderer().draw(rt());
  whole.flush();
  EXPECT_TRUE(samePixels(off.surface(), whole.surface()));
  EXPECT_TRUE(console_.empty());
}

}  // namespace

namespace {

// The window's accelerated renderer against the software one, under an X display (the suites
// run on SDL's dummy display, so tests/accelerated_render.sh runs this one under xvfb-run).
class Accelerated : public Redraw {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A skip returns from here before anything is created, yet TearDown still runs, which is why
    // it checks each handle.
    if (!display || !*display || (driver && std::string(driver) == "dummy"))
      GTEST_SKIP() << "needs an X display (tests/accelerated_render.sh)";
    Redraw::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    win_ = SDL_CreateWindow("test", 0, 0, 360, 780, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    // A software renderer here would only be compared with itself, so the test is skipped instead.
    if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
      GTEST_SKIP() << "no accelerated renderer on this display";
    gpu_ = std::make_unique<render::Renderer>(sdl_);
    ASSERT_FALSE(gpu_->software());
  }
  void TearDown() override {
    // Torn down in reverse order of creation: gpu_ draws through sdl_, and sdl_ belongs to the
    // window.
    gpu_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (win_) SDL_DestroyWindow(win_);
    if (win_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Redraw::TearDown();
  }
  // The caller owns the surface and must free it. A failed read is recorded as a test failure but
  // still returns the surface.
  SDL_Surface* read() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 360, 780, 32, SDL_PIXELFORMAT_RGB888);
    EXPECT_TRUE(gpu_->readPixels(s)) << SDL_GetError();
    return s;
  }

  SDL_Window* win_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<render::Renderer> gpu_;
};

// Filtering and edge coverage differ a little between the two; the picture does not.
TEST_F(Accelerated, DrawsTheSamePictureAsTheSoftwareRenderer) {
  buildScene();
  ASSERT_TRUE(gpu_->frame(rt()));
  SDL_Surface* gpu = read();
  render::Offscreen cpu(360, 780);
  cpu.renderer().draw(rt());
  cpu.flush();
  int far = 0;
  double total = 0;
  for (int y = 0; y < 780; ++y)
    for (int x = 0; x < 360; ++x) {
      Uint8 c[2][3];
      SDL_Surface* both[2] = {gpu, cpu.surface()};
      for (int k = 0; k < 2; ++k) {
        Uint32 p = *reinterpret_cast<Uint32*>(static_cast<uint8_t*>(both[k]->pixels) +
                                              y * both[k]->pitch + x * 4);
        // Each pixel is decoded with its own surface's format, so the two may order their channels
        // differently.
        SDL_GetRGB(p, both[k]->format, &c[k][0], &c[k][1], &c[k][2]);
      }
      // A pixel's distance is its largest channel difference. The mean over the screen must stay
      // under 1.5, and fewer than 1404 pixels (280800 / 200) may differ by more than 40, so soft
      // edges pass but a missing shape does not.
      int d = 0;
      for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(c[0][i] - c[1][i]));
      total += d;
      if (d > 40) ++far;
    }
  SDL_FreeSurface(gpu);
  EXPECT_LT(total / (360 * 780), 1.5);
  EXPECT_LT(far, 360 * 780 / 200) << "pixels far apart";
}

// On the accelerated renderer too, a partial redraw leaves what a whole one gives.
TEST_F(Accelerated, APartialRedrawGivesTheSamePixelsAsAWholeOne) {
  buildScene();
  ASSERT_TRUE(gpu_->frame(rt()));
  clock_->setText("119:58");
  badge_->setPosition(240, 130);
  ASSERT_TRUE(gpu_->frame(rt()));
  EXPECT_EQ(gpu_->stats().partialFrames, 1u);
  SDL_Surface* partial = read();
  // The tree has not changed since the last frame, so without this the next frame would draw
  // nothing. Both pictures come from the same renderer, so they must match exactly, with no
  // tolerance.
  gpu_->invalidate();
  ASSERT_TRUE(gpu_->frame(rt()));
  SDL_Surface* whole = read();
  std::string where;
  EXPECT_TRUE(samePixels(partial, whole, &where)) << "differs at " << where;
  SDL_FreeSurface(partial);
  SDL_FreeSurface(whole);
}

}  // namespace
