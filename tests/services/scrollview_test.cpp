// The scroll view: drag, scroll range, locked axis, hand-over from a child, clipping, scrollTo.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/runtime.h"
#include "platform/widgets/widgets.h"

namespace {

using Phase = kv::TouchEvent::Phase;

// A 100 by 100 frame with its top-left corner at (50, 50) and a content of 300 by 200 that
// starts at the content origin: offsets run from -200 to 0 across and -100 to 0 down.
struct ScrollViewTest : ::testing::Test {
  kv::Runtime rt;
  std::shared_ptr<kv::ScrollView> view;

  ScrollViewTest() { view = make(true, true); }
  std::shared_ptr<kv::ScrollView> make(bool horizontal, bool vertical) {
    kv::ScrollViewSpec s;
    s.x = 50;
    s.y = 50;
    s.anchorX = 0;
    s.anchorY = 0;
    s.width = 100;
    s.height = 100;
    s.horizontal = horizontal;
    s.vertical = vertical;
    auto v = kv::newScrollView(nullptr, s);
    auto page = std::make_shared<kv::RectShape>(300, 200);
    page->setAnchor(0, 0);
    v->insert(page);
    return v;
  }
  void drag(double x1, double y1, double x2, double y2, int steps = 5) {
    rt.touch(Phase::Began, x1, y1);
    for (int i = 1; i <= steps; ++i)
      rt.touch(Phase::Moved, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    rt.touch(Phase::Ended, x2, y2);
  }
};

TEST_F(ScrollViewTest, FrameAndRangeComeFromSpecAndContent) {
  kv::Box f = view->frameBox();
  EXPECT_DOUBLE_EQ(f.x, 50);
  EXPECT_DOUBLE_EQ(f.y, 50);
  EXPECT_DOUBLE_EQ(f.w, 100);
  EXPECT_DOUBLE_EQ(f.h, 100);
  EXPECT_DOUBLE_EQ(view->minScrollX(), -200);
  EXPECT_DOUBLE_EQ(view->maxScrollX(), 0);
  EXPECT_DOUBLE_EQ(view->minScrollY(), -100);
  EXPECT_DOUBLE_EQ(view->maxScrollY(), 0);
  // The content's origin sits on the frame's top-left corner.
  kv::Box c = view->content().contentBounds();
  EXPECT_DOUBLE_EQ(c.x, 50);
  EXPECT_DOUBLE_EQ(c.y, 50);
}

TEST_F(ScrollViewTest, RangeCountsContentLeftOfAndAboveTheOrigin) {
  // An image hung 14 above the origin (top out of view at rest) and a small box left of it.
  auto img = std::make_shared<kv::RectShape>(80, 400);
  img->setAnchor(0.5, 0);
  img->setPosition(50, -14);
  view->insert(img);
  auto left = std::make_shared<kv::RectShape>(10, 10);
  left->setPosition(-25, 50);
  view->insert(left);
  EXPECT_DOUBLE_EQ(view->maxScrollY(), 14);
  EXPECT_DOUBLE_EQ(view->minScrollY(), 100 - 386);
  EXPECT_DOUBLE_EQ(view->maxScrollX(), 30);
  EXPECT_DOUBLE_EQ(view->minScrollX(), -200);

  // Content smaller than the frame does not scroll at all.
  auto small = make(true, true);
  small->content().child(0)->setSize(40, 40);
  EXPECT_DOUBLE_EQ(small->minScrollX(), 0);
  EXPECT_DOUBLE_EQ(small->maxScrollY(), 0);
}

TEST_F(ScrollViewTest, DragMovesContentAndStopsAtTheEnds) {
  drag(140, 140, 110, 120);
  EXPECT_DOUBLE_EQ(view->scrollX(), -30);
  EXPECT_DOUBLE_EQ(view->scrollY(), -20);
  EXPECT_EQ(rt.focus(0), nullptr) << "the view lets go of the touch when it ends";

  // A second drag continues from there; far past the end it stops at the end, and the
  // finger may leave the frame on the way.
  drag(140, 140, -400, -400);
  EXPECT_DOUBLE_EQ(view->scrollX(), -200);
  EXPECT_DOUBLE_EQ(view->scrollY(), -100);
  drag(60, 60, 600, 600);
  EXPECT_DOUBLE_EQ(view->scrollX(), 0);
  EXPECT_DOUBLE_EQ(view->scrollY(), 0);
}

TEST_F(ScrollViewTest, LockedAxisNeverMoves) {
  struct Case {
    bool horizontal, vertical;
    double wantX, wantY;
  };
  for (Case c : {Case{true, false, -40, 0}, Case{false, true, 0, -30}}) {
    kv::remove(view);
    view = make(c.horizontal, c.vertical);
    drag(140, 140, 100, 110);
    EXPECT_DOUBLE_EQ(view->scrollX(), c.wantX);
    EXPECT_DOUBLE_EQ(view->scrollY(), c.wantY);
  }
}

// A strip cell: opens on release, hands the touch to the strip after more than 10 units
// sideways (a vertical wobble does not count).
struct Cell {
  int opened = 0;
  std::shared_ptr<kv::RectShape> rect;
  Cell(kv::ScrollView& strip, double x, double y) {
    rect = std::make_shared<kv::RectShape>(40, 40);
    rect->setPosition(x, y);
    strip.insert(rect);
    kv::ScrollView* s = &strip;
    rect->onTouch([this, s](const kv::TouchEvent& e) {
      if (e.phase == Phase::Moved) {
        kv::rt().setFocus(nullptr, e.id);
        if (std::abs(e.x - e.xStart) > 10) s->takeFocus(e);
      } else if (e.phase == Phase::Ended) {
        ++opened;
      }
      return true;
    });
  }
};

TEST_F(ScrollViewTest, ChildHandsTheTouchOverAndTheDragGoesOnWithoutAJump) {
  Cell cell(*view, 50, 50);  // covers content 30..70, on screen 80..120
  struct Case {
    double moveX, moveY;
    int opened;
    bool handedOver;
  };
  for (Case c : {Case{10, 0, 1, false}, Case{-10, 0, 1, false}, Case{5, 15, 1, false},
                 Case{11, 0, 0, true}, Case{-11, 0, 0, true}}) {
    view->scrollTo(0, 0);
    cell.opened = 0;
    double x = 100 + c.moveX, y = 100 + c.moveY;
    rt.touch(Phase::Began, 100, 100);
    rt.touch(Phase::Moved, x, y);
    EXPECT_EQ(rt.focus(0) == view.get(), c.handedOver) << c.moveX;
    EXPECT_DOUBLE_EQ(view->scrollX(), 0) << "the hand-over itself moves nothing";
    if (c.handedOver) {
      rt.touch(Phase::Moved, x - 20, y - 5);
      EXPECT_DOUBLE_EQ(view->scrollX(), -20) << c.moveX;
      EXPECT_DOUBLE_EQ(view->scrollY(), -5) << c.moveX;
      x -= 20;
      y -= 5;
    }
    rt.touch(Phase::Ended, x, y);
    EXPECT_EQ(cell.opened, c.opened) << c.moveX;
    EXPECT_EQ(rt.focus(0), nullptr);
  }
}

TEST_F(ScrollViewTest, ChildThatLetsTheTouchThroughGivesItToTheView) {
  auto row = std::make_shared<kv::RectShape>(100, 30);
  row->setAnchor(0, 0);
  int began = 0;
  row->onTouch([&](const kv::TouchEvent& e) {
    if (e.phase == Phase::Began) ++began;
    return false;
  });
  view->insert(row);
  drag(100, 60, 100, 30);
  EXPECT_EQ(began, 1);
  EXPECT_DOUBLE_EQ(view->scrollY(), -30);
}

TEST_F(ScrollViewTest, HitsOutsideTheFrameAreClipped) {
  // A child that hangs out of the frame on the right: only its part inside takes touches.
  auto wide = std::make_shared<kv::RectShape>(200, 20);
  wide->setPosition(100, 10);  // content 0..200, on screen 50..250
  int touches = 0;
  wide->onTouch([&](const kv::TouchEvent&) { return ++touches, true; });
  view->insert(wide);
  EXPECT_EQ(rt.touchTarget(120, 60), wide.get());
  EXPECT_EQ(rt.touchTarget(200, 60), nullptr);
  rt.tap(200, 60);
  EXPECT_EQ(touches, 0);
  // Inside the frame where no child listens, the view itself takes the touch.
  EXPECT_EQ(rt.touchTarget(100, 130), view.get());
  EXPECT_TRUE(view->hitsContentPoint(149, 149));
  EXPECT_FALSE(view->hitsContentPoint(151, 100));
}

TEST_F(ScrollViewTest, ScrollToIgnoresTheRangeAndGlidesOutExpo) {
  view->scrollTo(-1000, std::nullopt);
  EXPECT_DOUBLE_EQ(view->scrollX(), -1000);
  EXPECT_DOUBLE_EQ(view->scrollY(), 0);

  view->scrollTo(0, 500, 300);
  EXPECT_DOUBLE_EQ(view->scrollY(), 0) << "a glide starts from where the content is";
  rt.advance(100);
  // An out-expo glide has covered most of the way after a third of its time (a linear one
  // would be at a third).
  EXPECT_GT(view->scrollY(), 300);
  EXPECT_GT(view->scrollX(), -400);
  rt.advance(200);
  EXPECT_DOUBLE_EQ(view->scrollX(), 0);
  EXPECT_DOUBLE_EQ(view->scrollY(), 500);

  // A drag from beyond the range does not snap back into it.
  drag(100, 100, 100, 90);
  EXPECT_DOUBLE_EQ(view->scrollY(), 490);
}

TEST_F(ScrollViewTest, AFingerStopsAGlide) {
  view->scrollTo(-200, std::nullopt, 1000);
  rt.advance(100);
  double at = view->scrollX();
  rt.touch(Phase::Began, 100, 100);
  rt.advance(1000);
  EXPECT_DOUBLE_EQ(view->scrollX(), at);
  rt.touch(Phase::Ended, 100, 100);
}

TEST_F(ScrollViewTest, BackgroundFillsTheFrameBehindTheContent) {
  kv::ScrollViewSpec s;
  s.width = 200;
  s.height = 80;
  s.background = kv::Color{0.8, 0.8, 0.8, 1};
  auto v = kv::newScrollView(nullptr, s);
  ASSERT_EQ(v->numChildren(), 2u);
  auto& bg = *v->child(0);
  EXPECT_EQ(bg.fill(), (kv::Color{0.8, 0.8, 0.8, 1}));
  kv::Box b = bg.contentBounds();
  EXPECT_DOUBLE_EQ(b.x, 60);
  EXPECT_DOUBLE_EQ(b.y, 200);
  EXPECT_DOUBLE_EQ(b.w, 200);
  EXPECT_DOUBLE_EQ(b.h, 80);
  EXPECT_EQ(v->child(1), v->contentPtr());
  // The background is the frame, not content: it scrolls nothing.
  EXPECT_DOUBLE_EQ(v->minScrollX(), 0);
  EXPECT_DOUBLE_EQ(v->minScrollY(), 0);
}

}  // namespace
