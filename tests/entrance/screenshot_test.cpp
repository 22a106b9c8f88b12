// Real frames of the hub and the target selection, probed where a fault would show.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "entrance/entrance_fixture.h"
#include "platform/ads/ads.h"
#include "platform/render/render.h"

namespace {

using entest::App;

struct Rgb {
  int r, g, b;
};

class Frame {
 public:
  Frame(App& a, const std::string& name) : m_(a.m()) {
    std::string path = a.docs() + "/" + name + ".png";
    EXPECT_TRUE(kv::writeScreenshot(*a.rt, path));
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
    EXPECT_NE(s_, nullptr);
  }
  ~Frame() {
    if (s_) SDL_FreeSurface(s_);
  }
  // The pixel at a content point.
  Rgb at(double cx, double cy) const {
    double px, py;
    m_.contentToPixel(cx, cy, px, py);
    int x = std::clamp(static_cast<int>(px), 0, s_->w - 1);
    int y = std::clamp(static_cast<int>(py), 0, s_->h - 1);
    const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  kv::Metrics m_;
  SDL_Surface* s_ = nullptr;
};

bool near(Rgb c, Rgb want, int tolerance = 12) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

TEST(EntranceScreens, HubPanelsAndTheExitButtonAboveTheBanner) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 780}}) {
    App a("menupil", {.w = w, .h = h});
    a.advance(700);
    ASSERT_TRUE(a.rt->ads().bannerShown());
    Frame f(a, "hub");
    // The left panel's gradient: 1692F2 at its top, 2ECCFA at its foot.
    EXPECT_TRUE(near(f.at(20, 118), {0x16, 0x92, 0xF2})) << h;
    EXPECT_TRUE(near(f.at(20, 302), {0x2E, 0xCC, 0xFA})) << h;
    // The exit button is red where the banner strip would be dark.
    auto* exit = a.button("image/exit2.png");
    ASSERT_NE(exit, nullptr);
    Rgb c = f.at(exit->x() - exit->idleImage()->width() / 2 + 8, exit->y());
    EXPECT_GT(c.r, 150) << h;
    EXPECT_LT(c.g, 110) << h;
  }
}

TEST(EntranceScreens, ChosenMajorIsMarked) {
  App a("pig");
  auto lists = a.lists();
  ASSERT_EQ(lists.size(), 1u);
  auto* first = dynamic_cast<kv::RectShape*>(lists[0]->content().child(0).get());
  ASSERT_NE(first, nullptr);
  a.tap(*first);
  auto majors = a.lists();
  ASSERT_EQ(majors.size(), 1u);
  auto& rows = majors[0]->content().children();
  a.tap(*rows[2]);  // the second major
  Frame f(a, "pig");
  kv::Box chosen = rows[2]->contentBounds(), plain = rows[0]->contentBounds();
  EXPECT_TRUE(near(f.at(chosen.x + 2, chosen.centerY()), {0, 76, 25}));
  EXPECT_TRUE(near(f.at(plain.x + 2, plain.centerY()), {25, 127, 51}));
  // The list's grey around the rows.
  EXPECT_TRUE(near(f.at(2, chosen.centerY()), {178, 178, 178}));
}

}  // namespace
