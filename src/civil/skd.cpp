#include "civil/skd.h"

#include "app/form.h"

namespace kelvora {

namespace {

constexpr int kTkpFirst = 66;

// The key list's letters with a blank between each two: "A B E C D".
std::string spaced(const std::string& letters) {
  std::string out;
  for (char c : letters) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

}  // namespace

bool skdPassed(int twk, int tiu, int tkp) { return twk > 65 && tiu > 80 && tkp > 166; }

void SkdScene::scoreQuestions() {
  PackageScene::scoreQuestions();
  ntkp_ = sheet_.weightedPoints(kTkpFirst, questionCount());
  tonilai_ = hasil135 + hasil136 + ntkp_;
}

OverlaySpec SkdScene::overlay() const {
  OverlaySpec s = PackageScene::overlay();
  s.scoreText = numberText(tonilai_);
  passMessage(s, skdPassed(hasil135, hasil136, ntkp_), "Selamat Anda Memenuhi Passing Grade",
              "Anda Belum Memenuhi Passing Grade");
  const char* labels[3] = {"TWK", "TIU", "TKP"};
  const int values[3] = {hasil135, hasil136, ntkp_};
  for (int c = 0; c < 3; ++c) {
    s.columns[c].label = labels[c];
    s.columns[c].value = numberText(values[c]);
  }
  return s;
}

std::string SkdScene::finishAlertText() const {
  return "Masih ada soal belum terjawab, yakin selesai?";
}

void SkdScene::onQuestionShown(int n) {
  if (running()) return;  // the panel comes only after the end
  if (n < kTkpFirst) {
    if (tnk66) {
      tnk66->setAlpha(0);
      tn66->setAlpha(0);
      t66->setAlpha(0);
    }
    return;
  }
  const std::string letters = spaced(k_[n - 1].letters);
  if (!tnk66) {
    // Added after entry, so above every layer, the result overlay included.
    // In the key letters' green, so that it reads over the question image's black text.
    kv::Group* g = group_.get();
    const kv::Color green{0, 0.4, 0, 1};
    tnk66 = drawText(g, "BOBOT NILAI", {160, 285, "Segoe UI Bold.ttf", 17, green});
    tn66 = drawText(g, "5 4 3 2 1", {160, 305, "CenturyG.ttf", 17, green});
    t66 = drawText(g, letters, {160, 323, "Segoe UI Bold.ttf", 17, green});
    return;
  }
  t66->setText(letters);
  tnk66->setAlpha(1);
  tn66->setAlpha(1);
  t66->setAlpha(1);
}

}  // namespace kelvora
