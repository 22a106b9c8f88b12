#include "civil/paket.h"

#include "exam/layout.h"
#include "platform/native/native.h"
#include "platform/widgets/widgets.h"

namespace kelvora {

namespace {

// The guide texts, the same in both packages ("||" and the trailing blanks are theirs).
constexpr char kSkdGuide[] =
    "30 Soal TWK, 35 Soal TIU , 45 Soal TKP || Nilai Benar : 5, Salah : 0, Tidak Jawab : 0 "
    "(Khusus TKP Bobot nilai 1-5)";
constexpr char kTpaGuide[] = "45 Soal || Nilai Benar : 4, Salah : -1, Tidak Jawab : 0 ";
constexpr char kTbiGuide[] = "20 Soal || Nilai Benar : 5, Salah : 0, Tidak Jawab : 0 ";

// Only the first button starts the test; the other and every other close leave the menu be.
void guide(const std::string& title, const std::string& text, const std::string& scene) {
  kv::rt().alerts().show(title, text, {"Mulai Kerjakan", "Tunda"},
                         [scene](const kv::AlertEvent& ev) {
                           if (ev.action == kv::AlertEvent::Action::Clicked && ev.index == 1)
                             kv::rt().scenes().gotoScene(scene);
                         });
}

}  // namespace

kv::GroupPtr PaketMenu::create() {
  const kv::Metrics& m = kv::rt().metrics();
  auto group = std::make_shared<kv::Group>();
  kv::Group* g = group.get();
  const double safeTop = m.safeScreenOriginY;
  const double left = m.screenOriginX, right = left + m.actualContentWidth;
  const double bottom = m.screenOriginY + m.actualContentHeight;

  auto bg =
      kv::newImageRect(g, "image/bgmenu2.jpg", m.safeActualContentWidth, m.safeActualContentHeight);
  bg->setAnchor(0, 0);
  bg->setPosition(m.safeScreenOriginX, safeTop);

  drawText(g, spec_.title, {24, safeTop + 62, "impact.ttf", 39, kv::Color{1, 1, 1, 1}, 0});

  // The column below the title; it starts lower on taller screens.
  struct Entry {
    const char* image;
    std::string title, text, scene;
  };
  const Entry column[] = {{"image/bt1.png", spec_.skdGuide, kSkdGuide, spec_.skd},
                          {"image/bt2.png", "Panduan TPA", kTpaGuide, spec_.tpa},
                          {"image/bt3.png", "Panduan TBI", kTbiGuide, spec_.tbi}};
  double y = safeTop + 150 + 0.2 * (m.safeActualContentHeight - 480);
  for (const Entry& e : column) {
    kv::ButtonSpec s;
    s.defaultFile = e.image;
    s.width = 240;
    s.height = 62;
    s.overWidth = 237;
    s.overHeight = 60;
    s.x = 160;
    s.y = y;
    s.onRelease = [e] { guide(e.title, e.text, e.scene); };
    kv::newButton(g, s);
    y += 78;
  }

  // In the lower right corner, just above the banner strip.
  const double off = originOffset(m), size = 60 - off, banner = 50, margin = 8;
  kv::newButton(g, "image/back2.png", size, 57 - off, right - margin - size / 2,
                bottom - banner - margin - size / 2,
                [] { kv::rt().scenes().gotoScene("menuawal"); });
  return group;
}

}  // namespace kelvora
