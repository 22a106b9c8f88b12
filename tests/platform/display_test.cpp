// The display tree: tree operations, bounds, exact hit tests, masks and texts.
#include "platform/display/display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"

namespace {

namespace fs = std::filesystem;

// Bounds are given by their top left corner and size. The tolerance is there because rotation goes
// through sines and cosines, which leave tiny rounding errors.
void expectBox(const kv::Box& b, double x, double y, double w, double h) {
  EXPECT_NEAR(b.x, x, 1e-9);
  EXPECT_NEAR(b.y, y, 1e-9);
  EXPECT_NEAR(b.w, w, 1e-9);
  EXPECT_NEAR(b.h, h, 1e-9);
}

struct DisplayTest : ::testing::Test {
  kv::Runtime rt;
  DisplayTest() {
    // The sink drops console lines, so they don't mix with the test output.
    rt.setConsoleSink([](const std::string&) {});
  }
};

TEST_F(DisplayTest, InsertTakesTheObjectFromItsFormerParentAndKeepsStackingOrder) {
  auto a = kv::newGroup();
  auto b = kv::newGroup();
  auto r1 = kv::newRect(a.get(), 0, 0, 1, 1);
  auto r2 = kv::newRect(a.get(), 0, 0, 1, 1);
  auto r3 = kv::newRect(a.get(), 0, 0, 1, 1);
  // No removal comes first: insert() itself takes the object out of its old parent, so an object
  // is never in two groups.
  b->insert(r1);
  EXPECT_EQ(r1->parent(), b.get());
  EXPECT_EQ(a->numChildren(), 2u);
  EXPECT_EQ(a->indexOf(r1.get()), -1);

  // Index 0 is the back of the group, so r3 goes from last to first.
  a->insert(0, r3);  // a move within the same group
  EXPECT_EQ(a->children(), (std::vector<kv::ObjectPtr>{r3, r2}));
  // The front is the end of the child list; later children are drawn over earlier ones.
  r3->toFront();
  EXPECT_EQ(a->children(), (std::vector<kv::ObjectPtr>{r2, r3}));
  r3->toBack();
  EXPECT_EQ(a->children(), (std::vector<kv::ObjectPtr>{r3, r2}));
  // insert() has to hold the object by a pointer of its own before it takes it out of the list,
  // since the argument may refer to the very slot that changes.
  a->insert(a->child(0));  // a reference into the children themselves
  EXPECT_EQ(a->children(), (std::vector<kv::ObjectPtr>{r2, r3}));

  b->insert(a);
  // a is already inside b, so this would close a loop in the tree, and any walk through it would
  // never end.
  a->insert(b);  // would hold itself: ignored
  EXPECT_EQ(b->parent(), rt.stagePtr().get());
  EXPECT_TRUE(r2->onStage());

  b->removeSelf();
  EXPECT_FALSE(r2->onStage());
  EXPECT_EQ(r2->parent(), a.get()) << "a removed subtree stays whole";
  b->removeSelf();  // no parent: nothing
  // The cast picks the raw pointer form of remove(), which has to accept null.
  kv::remove(static_cast<kv::DisplayObject*>(nullptr));
}

TEST_F(DisplayTest, SerialsFollowCreationAndSettersMarkTheStage) {
  auto a = kv::newRect(nullptr, 0, 0, 1, 1);
  auto b = kv::newRect(nullptr, 0, 0, 1, 1);
  EXPECT_LT(a->serial(), b->serial());
  EXPECT_EQ(kv::lastSerial(), b->serial());
  // Creating the objects may have marked the stage already, so the flag is cleared to leave
  // setAlpha() as the only cause.
  rt.clearDirty();
  a->setAlpha(0.5);
  EXPECT_TRUE(rt.dirty());
}

// A frame is drawn only when something on screen changed.
TEST_F(DisplayTest, NoRedrawForUnchangedValuesOrForObjectsOffTheStage) {
  auto g = kv::newGroup();
  auto r = kv::newRect(g.get(), 10, 20, 30, 40);
  r->setFill(0.5, 0.5, 0.5);
  auto t = kv::newText(g.get(), "12:00", 50, 50, kv::kSystemFontBold, 18);
  rt.clearDirty();
  // From here each setter repeats the value the object already has.
  r->setPosition(10, 20);
  r->setX(10);
  r->setSize(30, 40);
  r->setAlpha(1);
  r->setVisible(true);
  r->setScale(1, 1);
  r->setFill(0.5, 0.5, 0.5);
  t->setText("12:00");
  EXPECT_FALSE(rt.dirty()) << "setters that keep the value change nothing on screen";

  // A removed object that a transition or a timer still works on.
  kv::remove(g);
  // Removing the group changed the screen and so marked the stage. That mark is cleared to watch
  // only what happens afterwards.
  rt.clearDirty();
  kv::TransitionOptions o;
  o.time = 100;
  rt.to(r, {{kv::Prop::X, 200}}, o);
  rt.advance(200);
  t->setText("11:59");
  // Shows that the transition really ran on the removed object; otherwise a clean flag would prove
  // nothing.
  EXPECT_DOUBLE_EQ(r->x(), 200);
  EXPECT_FALSE(rt.dirty()) << "nothing of it is drawn";

  // Taking an object off the stage into a group that is not on it changes the screen.
  auto shown = kv::newRect(nullptr, 0, 0, 5, 5);
  rt.clearDirty();
  // The new parent is off the stage but the old one was on it, so the check has to look at where
  // the object came from as well.
  g->insert(shown);
  EXPECT_TRUE(rt.dirty());
  rt.clearDirty();
  rt.stage().insert(g);
  EXPECT_TRUE(rt.dirty());
}

TEST_F(DisplayTest, BoundsFollowAnchorScaleAndRotation) {
  auto r = kv::newRect(nullptr, 50, 60, 100, 20);
  // The default anchor is the centre: 50 - 100 / 2 = 0 and 60 - 20 / 2 = 50.
  expectBox(r->contentBounds(), 0, 50, 100, 20);
  r->setAnchor(0, 0);
  expectBox(r->contentBounds(), 50, 60, 100, 20);
  // Scaling works from the anchor, here the top left corner, so that corner stays at 50, 60.
  r->setScale(2, 0.5);
  expectBox(r->contentBounds(), 50, 60, 200, 10);
  r->setScale(1, 1);
  r->setAnchor(0.5, 0.5);
  r->setRotation(90);
  // A quarter turn about the centre swaps the sides: 50 - 20 / 2 = 40 and 60 - 100 / 2 = 10.
  expectBox(r->contentBounds(), 40, 10, 20, 100);

  auto g = kv::newGroup();
  g->setPosition(100, 100);
  g->setScale(2, 2);
  g->insert(r);
  r->setRotation(0);
  r->setPosition(10, 0);
  // The group doubles the child's position and size: its centre is at 100 + 2 * 10 = 120 and 100,
  // with a size of 200 by 40.
  expectBox(r->contentBounds(), 20, 80, 200, 40);
}

TEST_F(DisplayTest, GroupBoundsUniteVisibleChildrenAndAnEmptyGroupIsAPoint) {
  auto outer = kv::newGroup();
  outer->setPosition(10, 20);
  auto g = kv::newGroup(outer.get());
  kv::newRect(g.get(), 0, 0, 20, 20);     // -10..10
  kv::newRect(g.get(), 100, 50, 20, 20);  // 90..110, 40..60
  auto hidden = kv::newRect(g.get(), 500, 500, 10, 10);
  hidden->setVisible(false);
  auto empty = kv::newGroup(g.get());  // adds nothing, wherever it is
  empty->setPosition(-300, -300);
  // The two visible squares span -10..110 by -10..60 inside g, and outer moves that by 10, 20.
  // Counting the empty group at -300 or the hidden square at 500 would stretch the box far beyond
  // it.
  expectBox(g->contentBounds(), 0, 10, 120, 70);

  auto lone = kv::newGroup(outer.get());
  lone->setPosition(5, 5);
  // A group with nothing in it still has a place, 10 + 5 and 20 + 5, but no size.
  expectBox(lone->contentBounds(), 15, 25, 0, 0);
}

TEST_F(DisplayTest, HitTestIsExactUnderRotationAndScale) {
  auto r = kv::newRect(nullptr, 160, 240, 100, 10);
  r->setRotation(45);
  EXPECT_TRUE(r->hitsContentPoint(160, 240));
  // 30 right and 30 down is 42.4 units along the long side, within its half length of 50.
  EXPECT_TRUE(r->hitsContentPoint(190, 270)) << "along the rotated long side";
  // The same distance across the bar is far past its half height of 5, though the bounds reach
  // 38.9 units each way. A test against the bounds alone would wrongly hit.
  EXPECT_FALSE(r->hitsContentPoint(190, 210)) << "inside the bounds, outside the shape";
  EXPECT_FALSE(r->hitsContentPoint(210, 240));
  r->setRotation(0);
  r->setScale(1, 4);
  // The height of 10 is scaled to 40, so the shape covers y from 220 to 260.
  EXPECT_TRUE(r->hitsContentPoint(160, 259));
  EXPECT_FALSE(r->hitsContentPoint(160, 261));
  // The test maps the point back into the object's own space, which a scale of 0 makes impossible.
  r->setScale(0, 1);  // no inverse: nothing is hit
  EXPECT_FALSE(r->hitsContentPoint(160, 240));
  auto g = kv::newGroup();
  EXPECT_FALSE(g->hitsContentPoint(0, 0));
}

// A resource root with a 4 by 2 picture and its mask: left half light, right half dark.
struct MaskTest : DisplayTest {
  // The process id in its name keeps test runs that go on at the same time out of each other's
  // files.
  fs::path root;
  MaskTest() {
    root = fs::temp_directory_path() / ("kv-mask-" + std::to_string(::getpid()));
    fs::create_directories(root / "image");
    write("image/pic.png", [](int, int) { return 0x808080u; });
    write("image/mask.png", [](int x, int) { return x < 2 ? 0xffffffu : 0u; });
    // The cache is cleared because other tests use the same relative names under other roots, and
    // an old picture would be served instead of these.
    kv::clearResourceCache();
    kv::setResourceRoot(root.string());
  }
  // This body runs before the base fixture is torn down, so the runtime is still alive here. The
  // cache is emptied so that no later test gets these pictures.
  ~MaskTest() override {
    kv::clearResourceCache();
    kv::setResourceRoot("");
    fs::remove_all(root);
  }
  // The callback gets a pixel's column and row and returns its colour as 0xRRGGBB; each pixel is
  // written fully opaque.
  template <class F>
  void write(const std::string& rel, F colour) {
    // RGBA32 means the bytes lie in the order R, G, B, A on every machine, so they can be written
    // one by one below.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        uint32_t c = colour(x, y);
        // Rows lie pitch bytes apart, which may be more than 4 * 4, so the row offset can't be
        // worked out from the width.
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = (c >> 16) & 0xff;
        p[1] = (c >> 8) & 0xff;
        p[2] = c & 0xff;
        p[3] = 0xff;
      }
    // ASSERT needs a function that returns void, and googletest does not allow it in a
    // constructor, so it sits in this helper.
    ASSERT_EQ(IMG_SavePNG(s, (root / rel).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
};

TEST_F(MaskTest, ImageTakesTouchesOnlyWhereItsMaskIsLight) {
  auto natural = kv::newImage(nullptr, "image/pic.png", 50, 50);
  ASSERT_TRUE(natural->found());
  EXPECT_EQ(natural->naturalWidth(), 4);
  EXPECT_DOUBLE_EQ(natural->width(), 4);

  // Shown at 40 by 20: each mask pixel covers 10 by 10 units.
  auto img = kv::newImageRect(nullptr, "image/pic.png", 40, 20);
  // The image now covers 80..120 by 90..110, with the light half of the mask on x from 80 to 100.
  img->setPosition(100, 100);
  img->setMask("image/mask.png");
  struct Case {
    double x, y;
    bool hit;
  };
  const Case cases[] = {{81, 91, true},    {99, 109, true},  {101, 100, false},
                        {119, 100, false}, {79, 100, false}, {90, 111, false}};
  for (const Case& c : cases)
    EXPECT_EQ(img->hitsContentPoint(c.x, c.y), c.hit) << c.x << "," << c.y;

  // The offset is in the units the image is shown in: the mask now covers 100..140 and its light
  // half 100..120. At 90 there is image but no mask, and that counts as dark.
  img->setMaskOffset(20, 0);  // the light half now lies over the right half
  EXPECT_FALSE(img->hitsContentPoint(90, 100));
  EXPECT_TRUE(img->hitsContentPoint(110, 100));
  EXPECT_FALSE(img->hitsContentPoint(145, 100)) << "beyond the mask image nothing is let through";

  img->setMaskOffset(0, 0);
  // A half turn about the centre puts the light half on 100..120 again, this time without an
  // offset.
  img->setRotation(180);  // turns the mask with the image
  EXPECT_FALSE(img->hitsContentPoint(90, 100));
  EXPECT_TRUE(img->hitsContentPoint(110, 100));

  img->setMask("image/none.png");
  EXPECT_FALSE(img->hitsContentPoint(100, 100)) << "a missing mask lets nothing through";
}

TEST_F(MaskTest, TouchesOnTheDarkPartReachWhatLiesBeneath) {
  auto under = kv::newRect(nullptr, 100, 100, 100, 100);
  int underHits = 0, imgHits = 0;
  // The comma expression counts the call and then answers true, so the touch is handled.
  under->onTouch([&](const kv::TouchEvent&) { return ++underHits, true; });
  auto img = kv::newImageRect(nullptr, "image/pic.png", 40, 20);
  img->setPosition(100, 100);
  img->setMask("image/mask.png");
  img->onTouch([&](const kv::TouchEvent&) { return ++imgHits, true; });
  // The first tap falls on the light half and stays with the image. The second falls on the dark
  // half and passes through, so each object gets the two phases of one tap.
  rt.tap(90, 100);
  rt.tap(110, 100);
  EXPECT_EQ(imgHits, 2);  // began and ended
  EXPECT_EQ(underHits, 2);
}

TEST_F(DisplayTest, TextIsMeasuredAndItsRevisionMovesWithWhatItShows) {
  auto t = kv::newText(nullptr, "A", 100, 100, kv::kSystemFontBold, 18);
  double oneLetter = t->width();
  EXPECT_GT(t->height(), 0);
  // The renderer can compare this number with the one it last drew to tell whether the text has to
  // be drawn again, so it must move with each visible change and stay put otherwise.
  uint64_t rev = t->revision();

  t->setText("ABCDE");
  EXPECT_GT(t->width(), oneLetter);
  EXPECT_GT(t->revision(), rev);
  rev = t->revision();
  t->setText("ABCDE");
  EXPECT_EQ(t->revision(), rev) << "the same text is no change";
  t->setFont(kv::kSystemFontBold, 36);
  EXPECT_GT(t->revision(), rev);
  rev = t->revision();
  t->setFill(0, 0, 0.5);
  EXPECT_GT(t->revision(), rev) << "the renderer must redraw a recoloured text";
  double w = t->width();
  // A text takes its size from its string and font, so setting one has no effect.
  t->setSize(1, 1);
  EXPECT_DOUBLE_EQ(t->width(), w);
}

TEST_F(DisplayTest, RemoveUnregistersTheFrameListener) {
  auto r = kv::newRect(nullptr, 0, 0, 1, 1);
  int frames = 0;
  rt.addFrameListener(r.get(), [&] { ++frames; });
  rt.step();
  // The test still holds r, so it is the removal and not the end of the object that stops the
  // listener. The second step must not count.
  kv::remove(r);
  rt.step();
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(r->onStage());
}

}  // namespace
