#include "civil/package.h"

#include "app/form.h"
#include "app/values.h"
#include "platform/ads/ads.h"
#include "platform/native/native.h"

namespace kelvora {

namespace {

constexpr int kPassMark = 30;     // shown score of a TPA or TBI test that passes
constexpr double kCheckMs = 500;  // between the video request and each reward check
constexpr char kVideo[] = "rewardedVideo";

TestSpec testSpec(const PackageSpec& p) {
  TestSpec t;
  t.scene = p.scene;
  t.title = p.title;
  t.titleSize = 21;
  t.key = p.key;
  t.minutes = p.minutes;
  t.questionFolder = p.questionFolder;
  t.questionExt = ".png";
  t.adDelays = {520000, 1050000, 1610000};  // `tim1`, `tim2`, `tim3`
  t.exits = {p.menu, p.menu, "menuawal"};
  return t;
}

}  // namespace

PackageScene::PackageScene(const PackageSpec& spec)
    : TestScene(testSpec(spec)), entryAds_(spec.entryAds) {}

TestLayout PackageScene::layout(const kv::Metrics& m) const {
  TestLayout l = TestScene::layout(m);
  const double safeTop = m.safeScreenOriginY;
  // The view hangs on the header line, which stands 13 below the screen top.
  const double header = m.screenOriginY + 13;
  const double h = m.actualContentHeight;
  // The lowest live class is folded into the one up to 600: title and clock stay where the
  // taller classes put them.
  l.title.y = safeTop + 48;
  l.clock.x = 0.84 * m.actualContentWidth;
  l.clock.y = safeTop + 15;
  l.imageTop = 0;
  l.barFitWidth = 320;
  if (h <= 600) {
    l.viewHeight = 270;
    l.viewY = header + 70;
    l.answerRow = safeTop + 372;
    l.stripY = l.answerRow + 50;
    l.bottomY = l.stripY + 55;
  } else {
    l.viewHeight = h < 700 ? 300 : 340;
    l.viewY = header + (h < 700 ? 90 : 80);
    l.answerRow = h < 700 ? 336 : 340;
    l.stripY = l.answerRow + 70;
    l.bottomY = l.stripY + 75;
  }
  return l;
}

StripStyle PackageScene::stripStyle() const {
  StripStyle s = TestScene::stripStyle();
  s.lastStep = 35;  // up to question 106
  return s;
}

QuestionImages PackageScene::questionImages() const {
  QuestionImages q = TestScene::questionImages();
  q.laterX = q.entryX;  // every image centred, the later ones too
  return q;
}

void PackageScene::scoreQuestions() {
  TestScene::scoreQuestions();
  b135_ = sheet_.tally(1, 35).benar;
  b136_ = sheet_.tally(36, 65).benar;
  hasil135 = b135_ * 5;
  hasil136 = b136_ * 5;
  // Diagnostics, printed as the overlay is built.
  kv::rt().print(numberText(hasil135));
  kv::rt().print(numberText(hasil136));
}

void PackageScene::passMessage(OverlaySpec& s, bool passed, const std::string& yes,
                               const std::string& no) const {
  s.pass = TextPlace{160, 0.5 * m_.actualContentHeight, "Segoe UI Bold.ttf", 14,
                     passed ? kv::Color{0, 0.7, 0, 1} : kv::Color{0.7, 0, 0, 1}};
  s.passText = passed ? yes : no;
}

OverlaySpec PackageScene::overlay() const {
  const int shown = benar_ * 5;
  OverlaySpec s = liveOverlay(m_, numberText(shown), benar_, salah_, kosong_);
  passMessage(s, shown >= kPassMark, "Selamat Anda Memenuhi Nilai Kelulusan",
              "Anda Belum Memenuhi Nilai Kelulusan");
  return s;
}

// --- the rewarded key unlock

void PackageScene::onKeyButton() {
  std::weak_ptr<bool> alive = alive_;
  kv::rt().alerts().show(
      "Mohon maaf", "Untuk menampilkan kunci jawaban soal, lihat video berikut sampai selesai..",
      {"Ya", "Tidak"}, [this, alive](const kv::AlertEvent& ev) {
        if (alive.expired()) return;
        if (ev.action == kv::AlertEvent::Action::Clicked && ev.index == 1) watchVideo();
      });
}

void PackageScene::watchVideo() {
  kv::Runtime& r = kv::rt();
  // Only this video's end counts: a report left over from an earlier one (its test was left
  // before a check used it) must not unlock the key for a video closed early.
  app().reward = 0;
  r.ads().show(kVideo);
  r.cancel(tim4);
  tim4 = r.delay(kCheckMs, guard([this] { checkReward(); }));
}

// The key shows only once the ad layer has reported the video played to its end; the check
// repeats while the video is on screen and gives up when it has closed without that report.
void PackageScene::checkReward() {
  kv::Runtime& r = kv::rt();
  if (app().reward == 1) {
    app().reward = 0;
    revealKey(200);
    return;
  }
  if (r.ads().onScreen() == std::optional<std::string>(kVideo))
    tim4 = r.delay(kCheckMs, guard([this] { checkReward(); }));
}

// --- ad schedule

void PackageScene::armAdSchedule() {
  if (entryAds_) {
    kv::rt().ads().load(kVideo);
    ads_.arm(1000, guard([] { kv::rt().ads().show("interstitial"); }), AdSchedule::Owner::Scene);
  }
  TestScene::armAdSchedule();
}

// Shows an interstitial and, unlike the live template, loads none afterwards.
void PackageScene::adAction() { kv::rt().ads().show("interstitial"); }

}  // namespace kelvora
