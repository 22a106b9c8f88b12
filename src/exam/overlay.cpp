/*
 * Lays out and draws the result overlay in two steps: liveOverlay turns a score and three counts
 * into texts and positions, and ResultOverlay::build draws them into a layer that fades in. Both
 * fades share one transition handle, so a later fade can replace an earlier one.
 */
#include "exam/overlay.h"

#include "platform/widgets/widgets.h"

namespace kelvora {

OverlaySpec liveOverlay(const kv::Metrics& m, const std::string& score, int benar, int salah,
                        int kosong) {
  // The pass message stays unset here, so build() skips it.
  OverlaySpec s;
  const double H = m.actualContentHeight;
  // Heights are fractions of the content height: at H = 480 the score sits at 110.4, the labels at
  // 195.4 and the values at 225.4.
  const double sy = 0.23 * H;
  s.score = {160, sy, "paragon.ttf", 48, kv::Color{0, 0, 0.8, 1}};
  s.scoreText = score;
  const kv::Color black{0, 0, 0, 1};
  s.labels = {0, sy + 85, "paragon.ttf", 19, black};
  s.values = {0, sy + 115, "paragon.ttf", 21, black};
  const double cx[3] = {160 - 95, 160 + 10, 160 + 95};
  const char* labels[3] = {"Benar", "Salah", "Kosong"};
  const int values[3] = {benar, salah, kosong};
  for (int c = 0; c < 3; ++c) s.columns[c] = {labels[c], std::to_string(values[c]), cx[c], cx[c]};

  const kv::Color labelColor{0.1, 0.3, 0.7, 1};
  const double by = 0.63 * H;
  s.key = {160 - 50, by, {160 - 50, by + 40, "paragon.ttf", 13, labelColor}, "Kunci Jawab"};
  s.lanjut = {160 + 50, by, {160 + 32, by + 40, "paragon.ttf", 13, labelColor, 0}, "Lanjut"};
  return s;
}

std::vector<std::string> ResultOverlay::images() {
  return {"image/penilaian.png", "image/resume.png", "image/next2.png"};
}

void ResultOverlay::build(const kv::Metrics& m, const OverlaySpec& s, std::function<void()> onKey,
                          std::function<void()> onLanjut) {
  kv::Group* o = layer_.get();
  const double W = m.actualContentWidth, H = m.actualContentHeight;
  auto veil = kv::newRect(o, 160, 240, W, H);
  veil->setFill(0.6, 0.6, 0.6);
  veil->setAlpha(0.9);
  // The order in images() matters: 0 is the sheet, 1 the key button, 2 the continue button.
  const std::vector<std::string> files = images();
  auto sheet = kv::newImageRect(o, files[0], W, H);
  sheet->setPosition(160, 240);

  kv::newButton(o, files[1], 50, 47, s.key.x, s.key.y, std::move(onKey));
  drawText(o, s.key.caption, s.key.label);
  kv::newButton(o, files[2], 50, 47, s.lanjut.x, s.lanjut.y, std::move(onLanjut));
  drawText(o, s.lanjut.caption, s.lanjut.label);

  drawText(o, s.scoreText, s.score);
  if (s.pass) drawText(o, s.passText, *s.pass);
  for (const auto& c : s.columns) {
    // Each column copies the shared font, colour and y, then sets only its own x.
    TextPlace label = s.labels, value = s.values;
    label.x = c.labelX;
    value.x = c.valueX;
    drawText(o, c.label, label);
    drawText(o, c.value, value);
  }
  layer_->setAlpha(0);
  kv::TransitionOptions t;
  t.time = 500;
  trans3 = kv::rt().to(layer_, {{kv::Prop::Alpha, 1}}, t);
}

void ResultOverlay::fadeOut(double ms) {
  // Without the cancel, a running fade-in would still drive the alpha towards 1.
  kv::rt().cancel(trans3);
  kv::TransitionOptions t;
  t.time = ms;
  trans3 = kv::rt().to(layer_, {{kv::Prop::Alpha, 0}}, t);
}

}  // namespace kelvora
