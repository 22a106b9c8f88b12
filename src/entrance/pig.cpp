// pig: the target selection. A list of universities, then the opened university's majors with
// their passing grades; touching a major makes it the target, held app-wide and in the target
// files.
#include "entrance/pig.h"

#include <algorithm>
#include <vector>

#include "app/files.h"
#include "app/form.h"
#include "app/scenes.h"
#include "app/values.h"
#include "entrance/datapig.h"
#include "entrance/menu.h"

namespace kelvora {

void saveTarget() {
  const AppValues& v = app();
  writeFiles({{kUnivFile, v.univ1}, {kJurFile, v.jur1}, {kPigFile, numberText(v.pig1)}});
}

std::string majorText(const std::string& name, double grade) {
  return name + " " + numberText(grade * 100) + "%";
}

PigLayout pigLayout(const kv::Metrics& m) {
  PigLayout l;
  // 3 below the top of the content area and 450 high, as far as the screen allows: the title
  // above the lists stays on screen and the lists end above the back buttons, which they
  // would cover.
  l.listTop = std::max(3.0, m.safeScreenOriginY + 30);
  l.listHeight = std::min(3.0 + 450, entrance::iconTop(m) - 5) - l.listTop;
  l.titleY = l.listTop - 15;
  return l;
}

namespace {

const kv::Color kUniversityFill{0, 0.5, 0.7, 1};
const kv::Color kMajorFill{0.1, 0.5, 0.2, 1};
const kv::Color kChosenFill{0, 0.3, 0.1, 1};
constexpr const char* kTitle = "PILIH UNIVERSITAS";

class Pig : public kv::Scene {
 public:
  kv::GroupPtr create() override {
    using namespace entrance;
    const auto& m = kv::rt().metrics();
    layout_ = pigLayout(m);
    datapig::datauniv();
    datapig::datajur();

    group_ = std::make_shared<kv::Group>();
    kv::Group* g = group_.get();
    hubBackground(g);
    title_ = kv::newText(g, kTitle, 10, layout_.titleY, "impact.ttf", 24);
    title_->setAnchor(0, 0.5);
    title_->setFill(0, 0, 0);
    inner_ = iconButton(g, "image/back2.png", kExitX, [this] { backToUniversities(); });
    inner_->setVisible(false);
    outer_ = iconButton(g, "image/back2.png", kExitX, goTo("menupil"));

    // On the stage: adopted above the scene's own objects.
    universities_ = newList();
    const auto& univ = app().univ;
    for (size_t u = 0; u < univ.size(); ++u) {
      auto r = row(*universities_, u, univ[u], 14, kUniversityFill);
      kv::ScrollView* list = universities_.get();
      r->onTouch([this, list, u](const kv::TouchEvent& e) {
        if (e.phase == kv::TouchEvent::Phase::Moved)
          list->takeFocus(e);  // a drag scrolls the list and opens nothing
        else if (e.phase == kv::TouchEvent::Phase::Ended)
          open(u);
        return true;
      });
    }
    return group_;
  }

 private:
  std::shared_ptr<kv::ScrollView> newList() {
    const auto& m = kv::rt().metrics();
    kv::ScrollViewSpec s;
    s.anchorX = 0;
    s.anchorY = 0;
    s.x = 0;
    s.y = layout_.listTop;
    s.width = m.actualContentWidth;
    s.height = layout_.listHeight;
    s.horizontal = false;
    s.background = kv::Color{0.7, 0.7, 0.7, 1};
    return kv::newScrollView(nullptr, s);
  }

  // Row i of a list: the bar and, over it, its text, which takes no touches.
  static std::shared_ptr<kv::RectShape> row(kv::ScrollView& list, size_t i, const std::string& text,
                                            double size, kv::Color fill) {
    double y = 35 + 30.0 * static_cast<double>(i);
    auto r = std::make_shared<kv::RectShape>(310, 25);
    r->setPosition(5 + 155, y);
    r->setFill(fill);
    list.insert(r);
    auto t = std::make_shared<kv::Text>(text, "freeroad.ttf", size);
    t->setAnchor(0, 0.5);
    t->setPosition(9, y + 1);
    t->setFill(1, 1, 1);
    list.insert(t);
    return r;
  }

  void open(size_t u) {
    const auto& v = app();
    title_->setText(v.univ[u]);
    title_->setFont("impact.ttf", 18);
    inner_->setVisible(true);
    outer_->setVisible(false);
    universities_->setVisible(false);

    if (majors_) kv::remove(majors_.get());
    majors_ = newList();
    majorRows_.clear();
    for (size_t j = 0; j < v.jur[u].size(); ++j) {
      auto r = row(*majors_, j, majorText(v.jur[u][j], v.pig[u][j]), 15, kMajorFill);
      kv::RectShape* self = r.get();
      r->onTouch([this, u, j, self](const kv::TouchEvent& e) {
        if (e.phase == kv::TouchEvent::Phase::Began) choose(u, j, *self);
        return false;  // the list beneath takes the touch on
      });
      majorRows_.push_back(r);
    }
  }

  void choose(size_t u, size_t j, kv::RectShape& chosen) {
    auto& v = app();
    v.univ1 = v.univ[u];
    v.jur1 = v.jur[u][j];
    v.pig1 = v.pig[u][j];
    saveTarget();
    for (auto& r : majorRows_) r->setFill(kMajorFill);
    chosen.setFill(kChosenFill);
  }

  void backToUniversities() {
    universities_->setVisible(true);
    inner_->setVisible(false);
    outer_->setVisible(true);
    if (majors_) majors_->setVisible(false);
    title_->setText("PILIH UNIVERSITAS & JURUSAN");
  }

  PigLayout layout_;
  kv::GroupPtr group_;
  std::shared_ptr<kv::Text> title_;
  std::shared_ptr<kv::Button> inner_, outer_;
  std::shared_ptr<kv::ScrollView> universities_, majors_;
  std::vector<std::shared_ptr<kv::RectShape>> majorRows_;
};

}  // namespace

std::unique_ptr<kv::Scene> scenes::pig() { return std::make_unique<Pig>(); }

}  // namespace kelvora
