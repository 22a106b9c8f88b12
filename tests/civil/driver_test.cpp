// An SKD test from its package menu through the real binary on the default 360 x 780 screen:
// the guide alert, a known set of answers, the section scores and the pass message, the
// 65-question score files, and the key after a rewarded video played to its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/content.h"
#include "support/binary.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}
// The dump line of the text, "" when the dump has none.
std::string textLine(const std::vector<std::string>& dump, const std::string& text) {
  for (const auto& l : dump)
    if (has(l, "\"text\":\"" + text + "\"")) return l;
  return "";
}

// The answers the script gives: TWK 14 and TIU 17 right (the rest wrong), TKP worth 167 with
// every question answered (30 at 5 points, 2 at 2, 13 at 1): each section on its bound.
std::vector<std::string> knownAnswers(const std::vector<std::string>& key) {
  std::vector<std::string> a(110);
  for (int i = 1; i <= 65; ++i) {
    const bool right = i <= 14 || (i >= 36 && i < 36 + 17);
    const std::string& k = key[i - 1];
    a[i - 1] = right ? k : (k == "A" ? "B" : "A");
  }
  for (int i = 66; i <= 110; ++i) {
    const int points = i < 96 ? 5 : i < 98 ? 2 : 1;
    a[i - 1] = key[i - 1].substr(5 - points, 1);
  }
  return a;
}

TEST(CivilDriver, SkdFromPaket1ToItsKey) {
  fs::path dir = fs::temp_directory_path() / ("kelvora-civil-driver-" + std::to_string(getpid()));
  fs::path docs = dir / "docs";
  const auto& key = kelvora::content::answerKey("skd1");
  ASSERT_EQ(key.size(), 110u);

  std::string script =
      "wait 3100\n"
      "state\n"
      "tap-image image/bt1.png\n"
      "state\n"
      "alert 1\n"
      "wait 1100\n"
      "state\n"  // the interstitial one second after entry
      "ad close\n";
  // Each answer opens the next question.
  for (const auto& a : knownAnswers(key)) {
    std::string lower(1, static_cast<char>(a[0] - 'A' + 'a'));
    script += "tap-image image/button/" + lower + ".png\n";
  }
  script +=
      "tap-image image/next.png\n"
      "wait 600\n"
      "dump\n"
      "tap-image image/resume.png\n"
      "state\n"
      "alert 1\n"
      "wait 5100\n"  // played to its end
      "ad close\n"
      "wait 300\n"
      "dump\n"
      "tap-image image/next.png\n"
      "wait 100\n"
      "state\n";
  auto r = kvtest::runBinary(docs, "--scene paket1", script);
  ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());

  // The answers, split by command: states are single lines, a dump runs to the next state.
  std::vector<std::string> states;
  std::vector<std::vector<std::string>> dumps(1);
  for (const auto& l : r.answers) {
    if (has(l, "\"scene\":")) {
      states.push_back(l);
      if (!dumps.back().empty()) dumps.emplace_back();
    } else {
      dumps.back().push_back(l);
    }
  }
  ASSERT_EQ(states.size(), 5u);
  ASSERT_GE(dumps.size(), 2u);
  EXPECT_TRUE(has(states[0], "\"scene\":\"paket1\""));
  EXPECT_TRUE(has(states[1], "\"title\":\"Panduan SKD\"")) << states[1];
  EXPECT_TRUE(has(states[1], "\"buttons\":[\"Mulai Kerjakan\",\"Tunda\"]")) << states[1];
  EXPECT_TRUE(has(states[2], "\"scene\":\"skd1\"")) << states[2];
  EXPECT_TRUE(has(states[2], "\"ad\":\"interstitial\"")) << states[2];

  // The overlay: 70 + 85 + 167, green.
  const auto& overlay = dumps[0];
  EXPECT_NE(textLine(overlay, "322"), "");
  for (const char* t : {"TWK", "TIU", "TKP", "70", "85", "167"})
    EXPECT_NE(textLine(overlay, t), "") << t;
  const std::string pass = textLine(overlay, "Selamat Anda Memenuhi Passing Grade");
  ASSERT_NE(pass, "");
  EXPECT_TRUE(has(pass, "\"fill\":[0,0.7,0,1]")) << pass;
  EXPECT_EQ(slurp(docs / "tkdbenar1.data"), "31");
  EXPECT_EQ(slurp(docs / "tkdsalah1.data"), "34");
  EXPECT_EQ(slurp(docs / "tkdkosong1.data"), "0");

  // The key: asked for with "Mohon maaf", shown once the video has played to its end.
  EXPECT_TRUE(has(states[3], "\"title\":\"Mohon maaf\"")) << states[3];
  const auto& revealed = dumps[1];
  EXPECT_NE(textLine(overlay, "Kunci Jawab"), "");
  EXPECT_EQ(textLine(revealed, "Kunci Jawab"), "");  // the overlay is no longer drawn
  bool keyLetter = false;
  for (const auto& l : revealed) keyLetter = keyLetter || has(l, "\"fill\":[0,0.4,0,1]");
  EXPECT_TRUE(keyLetter);
  EXPECT_TRUE(has(states[4], "\"scene\":\"paket1\"")) << states[4];
  fs::remove_all(dir);
}

}  // namespace
