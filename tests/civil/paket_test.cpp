// The package menus: their titles, the three guide alerts with their exact texts, and where
// each control leads.
#include "civil.h"

namespace {

using kt::Harness;

struct Guide {
  const char* image;
  const char* title;  // by menu: paket1, paket2
  const char* title2;
  const char* text;
  const char* scene;  // in package 1; package 2 has "2" for "1"
};
const Guide kGuides[] = {
    {"image/bt1.png", "Panduan SKD", "Panduan",
     "30 Soal TWK, 35 Soal TIU , 45 Soal TKP || Nilai Benar : 5, Salah : 0, Tidak Jawab : 0 "
     "(Khusus TKP Bobot nilai 1-5)",
     "skd"},
    {"image/bt2.png", "Panduan TPA", "Panduan TPA",
     "45 Soal || Nilai Benar : 4, Salah : -1, Tidak Jawab : 0 ", "tpa"},
    {"image/bt3.png", "Panduan TBI", "Panduan TBI",
     "20 Soal || Nilai Benar : 5, Salah : 0, Tidak Jawab : 0 ", "tbi"},
};

TEST(PaketMenu, GuideAlertsLeadToTheirTests) {
  for (int p : {1, 2}) {
    const std::string menu = "paket" + std::to_string(p);
    SCOPED_TRACE(menu);
    for (const Guide& g : kGuides) {
      SCOPED_TRACE(g.image);
      Harness h({360, 780});
      h.enter(menu);
      auto* title = h.text("TRYOUT " + std::to_string(p));
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->font(), "impact.ttf");
      EXPECT_EQ(title->fontSize(), 39);
      auto* b = h.button(g.image);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->spec().width, 240);
      EXPECT_EQ(b->spec().height, 62);

      // "Tunda" and any other close leave the menu as it was; the same alert comes again.
      for (int close = 0; close < 3; ++close) {
        h.tapAt(*b);
        ASSERT_EQ(h.rt->alerts().open().size(), 1u);
        const auto& a = h.rt->alerts().open()[0];
        EXPECT_EQ(a.title, p == 1 ? g.title : g.title2);
        EXPECT_EQ(a.text, g.text);
        EXPECT_EQ(a.buttons, (std::vector<std::string>{"Mulai Kerjakan", "Tunda"}));
        if (close < 2)
          h.rt->alerts().click(2);
        else
          h.rt->alerts().cancelTop();
        h.rt->advance(100);
        EXPECT_EQ(h.scene(), menu);
      }
      h.tapAt(*b);
      h.rt->alerts().click(1);
      h.rt->advance(100);
      EXPECT_EQ(h.scene(), g.scene + std::to_string(p));
    }
  }
}

TEST(PaketMenu, TheBackButtonLeadsToTheMainMenuAtOnce) {
  for (kt::Screen s : {kt::Screen{320, 480}, kt::Screen{360, 780}}) {
    Harness h(s);
    h.enter("paket2");
    auto* back = h.button("image/back2.png");
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->spec().width, 60 - 0.1 * h.m().screenOriginY, 1e-9);
    // Clear of the banner strip at the bottom of the screen.
    EXPECT_LT(back->contentBounds().bottom(), h.m().screenOriginY + h.m().actualContentHeight - 50);
    h.tapAt(*back);
    EXPECT_FALSE(h.rt->alerts().any());
    h.rt->advance(100);
    EXPECT_EQ(h.scene(), "menuawal");
  }
}

}  // namespace
