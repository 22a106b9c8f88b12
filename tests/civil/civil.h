// What the civil-service suites share: the test harness, the clock from entry, the advertising
// layer wired to start-up's listener, whole answer sheets and a look at the result overlay.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/values.h"
#include "exam/harness.h"
#include "shell/startup.h"

namespace ct {

using kt::Harness;

constexpr double kS = 1000, kMin = 60 * kS;

// The advertising layer ready, with start-up's listener (which sets `reward`); a fresh flag.
inline void wireAds(Harness& h) {
  kelvora::app().reward = 0;
  kv::Runtime& rt = *h.rt;
  rt.ads().init("", [&rt](const kv::AdEvent& e) { kelvora::onAdEvent(rt, e); });
  rt.advance(500);
}

// Finishes the running test with this answer sheet: the alert's "Ya" when one comes, then the
// overlay's fade-in.
inline void finishWith(Harness& h, const std::vector<std::string>& answers) {
  h.jwb() = answers;
  h.jwb().resize(h.test().questionCount());
  h.test().fawalselesai();
  if (h.rt->alerts().any()) h.rt->alerts().click(1);
  h.rt->advance(600);
}

// A sheet of n answers: the key letter for the first `right` of [from, to], another letter for
// the rest of that range, blank elsewhere.
inline void answerRange(Harness& h, std::vector<std::string>& sheet, const std::string& test,
                        int from, int to, int right) {
  const auto& key = h.key(test);
  if (sheet.size() < key.size()) sheet.resize(key.size());
  for (int i = from; i <= to; ++i) {
    const std::string& k = key[i - 1];
    sheet[i - 1] = i - from < right ? k : (k == "A" ? "B" : "A");
  }
}

// The result overlay as the user reads it.
struct Overlay {
  std::string score, pass;
  kv::Color passColor;
  std::vector<std::string> labels, values;  // left to right
};

inline Overlay overlay(Harness& h) {
  Overlay o;
  // By font and size, and by their row under the shown score (the title shares the values' font).
  auto row = [&](const std::string& font, double size, double dy, double scoreY) {
    auto v = h.onStage<kv::Text>([&](kv::Text& t) {
      return t.font() == font && t.fontSize() == size && std::abs(t.y() - scoreY - dy) < 1e-6;
    });
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return v;
  };
  auto score = h.onStage<kv::Text>(
      [](kv::Text& t) { return t.font() == "paragon.ttf" && t.fontSize() == 48; });
  if (score.size() != 1) return o;
  o.score = score[0]->text();
  const double y = score[0]->y();
  auto pass = h.onStage<kv::Text>(
      [](kv::Text& t) { return t.font() == "Segoe UI Bold.ttf" && t.fontSize() == 14; });
  if (pass.size() == 1) {
    o.pass = pass[0]->text();
    o.passColor = pass[0]->fill();
  }
  for (auto* t : row("paragon.ttf", 19, 85, y)) o.labels.push_back(t->text());
  for (auto* t : row("paragon.ttf", 21, 115, y)) o.values.push_back(t->text());
  return o;
}

// Brings cell i into the strip's view and touches it.
inline void openCell(Harness& h, int i) {
  h.strip()->scrollTo(-80.0 * (i - 1), std::nullopt);
  h.tapCell(i);
}

const kv::Color kGreen{0, 0.7, 0, 1}, kRed{0.7, 0, 0, 1};

}  // namespace ct
