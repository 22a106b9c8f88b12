#include "entrance/pig.h"

#include <gtest/gtest.h>

#include "app/content.h"
#include "app/form.h"
#include "entrance/entrance_fixture.h"
#include "entrance/estimate.h"

namespace {

using entest::App;
using entest::Phase;

const kv::Color kUniversityFill{0, 0.5, 0.7, 1};
const kv::Color kMajorFill{0.1, 0.5, 0.2, 1};
const kv::Color kChosenFill{0, 0.3, 0.1, 1};

const auto& table() { return kelvora::content::universities(); }

// The list on screen and its rows, top to bottom.
struct List {
  kv::ScrollView* view = nullptr;
  std::vector<kv::RectShape*> rows;
  std::vector<kv::Text*> texts;
};
List shownList(App& a) {
  List l;
  auto views = a.lists();
  EXPECT_EQ(views.size(), 1u);
  if (views.size() != 1) return l;
  l.view = views[0];
  for (auto& c : l.view->content().children()) {
    if (auto* r = dynamic_cast<kv::RectShape*>(c.get())) l.rows.push_back(r);
    if (auto* t = dynamic_cast<kv::Text*>(c.get())) l.texts.push_back(t);
  }
  return l;
}

// Brings row i into the frame by scrolling, then taps its centre.
void tapRow(App& a, List& l, size_t i) {
  l.view->scrollTo(std::nullopt, -(l.rows[i]->y() - 100));
  a.tap(*l.rows[i]);
}

kv::Text* title(App& a) {
  auto v = a.shown<kv::Text>([](kv::Text& t) { return t.font() == "impact.ttf"; });
  return v.size() == 1 ? v[0] : nullptr;
}

TEST(Pig, UniversityListOnEntry) {
  App a("pig");
  auto* t = title(a);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), "PILIH UNIVERSITAS");
  EXPECT_EQ(t->fontSize(), 24);
  EXPECT_EQ(t->fill(), (kv::Color{0, 0, 0, 1}));
  EXPECT_NEAR(t->contentBounds().x, 10, 1e-9);

  List l = shownList(a);
  ASSERT_NE(l.view, nullptr);
  EXPECT_FALSE(l.view->spec().horizontal);
  EXPECT_EQ(l.view->spec().background, (kv::Color{0.7, 0.7, 0.7, 1}));
  kv::Box f = l.view->frameBox();
  EXPECT_NEAR(t->y(), f.y - 15, 1e-9);
  ASSERT_EQ(l.rows.size(), 67u);
  ASSERT_EQ(l.texts.size(), 67u);
  for (size_t i = 0; i < l.rows.size(); ++i) {
    EXPECT_EQ(l.texts[i]->text(), table()[i].name);
    EXPECT_EQ(l.rows[i]->fill(), kUniversityFill);
    EXPECT_EQ(l.rows[i]->y(), 35 + 30.0 * i);
    EXPECT_EQ(l.rows[i]->width(), 310);
    EXPECT_EQ(l.rows[i]->height(), 25);
    EXPECT_EQ(l.texts[i]->fontSize(), 14);
    EXPECT_EQ(l.texts[i]->y(), l.rows[i]->y() + 1);
  }
  // The last two names keep their Windows-1252 quotes.
  EXPECT_EQ(l.texts[65]->text(), "UPN \x93VETERAN\x94 JAKARTA");
  EXPECT_EQ(l.texts[66]->text(), "UPN \x93VETERAN\x94 JAWA TIMUR");

  // Only the outer back button, and the list stands above the scene's own objects.
  auto backs =
      a.shown<kv::Button>([](kv::Button& b) { return b.spec().defaultFile == "image/back2.png"; });
  EXPECT_EQ(backs.size(), 1u);
  EXPECT_EQ(a.rt->touchTarget(160, f.y + 35), l.rows[0]);
}

// On the tall default screen the lists stand where they are meant to: 3 below the content
// area's top, 450 high, the title 15 above them. On a 2:3 screen they move in so that the
// title stays on screen and the back buttons are not covered.
TEST(Pig, ListPlace) {
  struct Case {
    int w, h;
  };
  for (auto c : {Case{360, 780}, Case{320, 480}}) {
    App a("pig", {.w = c.w, .h = c.h});
    kv::Box f = shownList(a).view->frameBox();
    EXPECT_NEAR(f.w, a.m().actualContentWidth, 1e-9);
    EXPECT_EQ(f.x, 0);
    auto* back = a.button("image/back2.png");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(a.touchable(*back));
    EXPECT_GE(title(a)->contentBounds().y, a.m().screenOriginY);
    if (c.h == 780) {
      EXPECT_NEAR(f.y, 3, 1e-9);
      EXPECT_NEAR(f.h, 450, 1e-9);
    }
  }
}

TEST(Pig, DragScrollsTapOpens) {
  App a("pig");
  List l = shownList(a);
  kv::Box f = l.view->frameBox();
  double y0 = f.y + 200;
  a.drag(160, y0, 160, y0 - 150);
  EXPECT_LT(l.view->scrollY(), -100);
  EXPECT_EQ(title(a)->text(), "PILIH UNIVERSITAS");
  EXPECT_EQ(a.lists().size(), 1u);
  EXPECT_EQ(a.lists()[0], l.view);

  // The smallest move hands the touch over too.
  double before = l.view->scrollY();
  a.touch(Phase::Began, 160, y0);
  a.touch(Phase::Moved, 160, y0 - 1);
  a.touch(Phase::Ended, 160, y0 - 1);
  EXPECT_EQ(l.view->scrollY(), before - 1);
  EXPECT_EQ(title(a)->text(), "PILIH UNIVERSITAS");

  tapRow(a, l, 20);  // UNIVERSITAS INDONESIA
  EXPECT_EQ(title(a)->text(), table()[20].name);
  EXPECT_EQ(title(a)->fontSize(), 18);
  List majors = shownList(a);
  ASSERT_NE(majors.view, l.view);
  EXPECT_FALSE(l.view->visible());
  EXPECT_EQ(majors.view->scrollY(), 0);
  EXPECT_EQ(majors.view->frameBox().y, f.y);
  EXPECT_EQ(majors.view->frameBox().h, f.h);
  ASSERT_EQ(majors.rows.size(), table()[20].majors.size());
  for (size_t j = 0; j < majors.rows.size(); ++j) {
    const auto& major = table()[20].majors[j];
    EXPECT_EQ(majors.texts[j]->text(), kelvora::majorText(major.name, major.grade));
    EXPECT_EQ(majors.texts[j]->fontSize(), 15);
    EXPECT_EQ(majors.rows[j]->fill(), kMajorFill);
    EXPECT_EQ(majors.rows[j]->y(), 35 + 30.0 * j);
  }
  // The inner back button now, on the outer one's spot.
  auto backs =
      a.shown<kv::Button>([](kv::Button& b) { return b.spec().defaultFile == "image/back2.png"; });
  ASSERT_EQ(backs.size(), 1u);
}

TEST(Pig, GradeTexts) {
  EXPECT_EQ(kelvora::majorText("A", 0.25), "A 25%");
  EXPECT_EQ(kelvora::majorText("B", 0.3007), "B 30.07%");
  EXPECT_EQ(kelvora::majorText("C", 0.513), "C 51.3%");

  // The table's 0.3007 in its row.
  App a("pig");
  List l = shownList(a);
  size_t u = 0;
  while (u < table().size() && table()[u].name != "UNIVERSITAS PATTIMURA") ++u;
  ASSERT_LT(u, table().size());
  tapRow(a, l, u);
  EXPECT_NE(a.text("ILMU PEMERINTAHAN 30.07%"), nullptr);
}

TEST(Pig, ChoosingMajorsWritesTheTarget) {
  App a("pig");
  List l = shownList(a);
  tapRow(a, l, 65);  // UPN "VETERAN" JAKARTA
  List majors = shownList(a);
  ASSERT_GE(majors.rows.size(), 3u);
  const auto& u = table()[65];

  // Chosen at touch-down: the list takes the rest of the touch and scrolls.
  double y = App::cy(*majors.rows[2]);
  a.touch(Phase::Began, 160, y);
  EXPECT_EQ(majors.rows[2]->fill(), kChosenFill);
  EXPECT_EQ(a.file("univ1.data"), "UPN \x93VETERAN\x94 JAKARTA");
  EXPECT_EQ(a.file("jur1.data"), u.majors[2].name);
  EXPECT_EQ(a.file("pig1.data"), kelvora::numberText(u.majors[2].grade));
  EXPECT_EQ(kelvora::app().univ1, u.name);
  EXPECT_EQ(kelvora::app().jur1, u.majors[2].name);
  EXPECT_EQ(kelvora::app().pig1, u.majors[2].grade);
  for (int s = 1; s <= 5; ++s) a.touch(Phase::Moved, 160, y - 10 * s);
  a.touch(Phase::Ended, 160, y - 50);
  ASSERT_LT(majors.view->minScrollY(), 0);
  EXPECT_LT(majors.view->scrollY(), 0);

  // A second major moves the mark and rewrites all three files.
  majors.view->scrollTo(std::nullopt, 0);
  a.tap(*majors.rows[0]);
  for (size_t j = 0; j < majors.rows.size(); ++j)
    EXPECT_EQ(majors.rows[j]->fill(), j == 0 ? kChosenFill : kMajorFill) << j;
  EXPECT_EQ(a.file("jur1.data"), u.majors[0].name);
  EXPECT_EQ(a.file("pig1.data"), kelvora::numberText(u.majors[0].grade));
  EXPECT_EQ(a.scene(), "pig");
}

TEST(Pig, InnerBackAndReopening) {
  App a("pig");
  List l = shownList(a);
  tapRow(a, l, 12);
  double scrolled = l.view->scrollY();
  a.tap(*shownList(a).rows[1]);  // the target
  a.tapButton("image/back2.png");
  EXPECT_EQ(title(a)->text(), "PILIH UNIVERSITAS & JURUSAN");
  EXPECT_EQ(title(a)->fontSize(), 18);
  EXPECT_EQ(shownList(a).view, l.view);
  EXPECT_EQ(l.view->scrollY(), scrolled);
  EXPECT_EQ(a.scene(), "pig");

  // Another university: only its own majors, under its name.
  tapRow(a, l, 3);
  EXPECT_EQ(title(a)->text(), table()[3].name);
  List other = shownList(a);
  EXPECT_EQ(other.rows.size(), table()[3].majors.size());

  // Back to the first: the stored target is not marked.
  a.tapButton("image/back2.png");
  tapRow(a, l, 12);
  for (auto* r : shownList(a).rows) EXPECT_EQ(r->fill(), kMajorFill);
  EXPECT_EQ(a.file("jur1.data"), table()[12].majors[1].name);
  // One majors list at a time.
  EXPECT_EQ(a.shown<kv::ScrollView>().size(), 1u);
}

TEST(Pig, OuterBackLeadsToTheHubAndTheTargetOutlivesTheRun) {
  std::string docs = entest::freshDir();
  {
    App a("pig", {.docs = docs});
    List l = shownList(a);
    tapRow(a, l, 66);
    a.tap(*shownList(a).rows[0]);
    a.tapButton("image/back2.png");  // inner
    a.tapButton("image/back2.png");  // outer
    a.advance(100);
    EXPECT_EQ(a.scene(), "menupil");
    EXPECT_TRUE(a.lists().empty());  // the majors list went with the scene
    EXPECT_EQ(kelvora::app().univ1, table()[66].name);
  }
  // A new run: the values start empty, the files hold the target and the package screens
  // show it.
  App b("menupil", {.docs = docs});
  EXPECT_EQ(kelvora::app().univ1, "");
  EXPECT_EQ(b.file("univ1.data"), "UPN \x93VETERAN\x94 JAWA TIMUR");
  EXPECT_EQ(b.file("jur1.data"), table()[66].majors[0].name);
  EXPECT_EQ(b.file("pig1.data"), kelvora::numberText(table()[66].majors[0].grade));
  for (int package : {1, 3}) {
    auto e = kelvora::packageEstimate(package);
    EXPECT_EQ(e.univ, table()[66].name);
    EXPECT_EQ(e.major, table()[66].majors[0].name);
    EXPECT_NEAR(e.grade, table()[66].majors[0].grade * 100, 1e-9);
  }
  std::error_code ec;
  std::filesystem::remove_all(docs, ec);
}

// A target file that cannot be written keeps what it held; the choice holds for the run.
TEST(Pig, UnwritableTargetFile) {
  App a("pig");
  std::filesystem::create_directory(std::filesystem::path(a.docs()) / "jur1.data");
  List l = shownList(a);
  tapRow(a, l, 0);
  a.tap(*shownList(a).rows[0]);
  EXPECT_EQ(a.file("univ1.data"), table()[0].name);
  EXPECT_EQ(kelvora::app().jur1, table()[0].majors[0].name);
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(a.docs()) / "jur1.data"));
  EXPECT_EQ(a.file("pig1.data"), kelvora::numberText(table()[0].majors[0].grade));
  EXPECT_EQ(shownList(a).rows[0]->fill(), kChosenFill);
}

}  // namespace
