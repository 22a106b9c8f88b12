// Through the real binary: a target chosen in the target selection, the TKPA and TKD tests of
// package 2 finished, and package 2's screen showing the estimate computed from their files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/content.h"
#include "support/binary.h"

namespace {

namespace fs = std::filesystem;

double number(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string s{std::istreambuf_iterator<char>(in), {}};
  return s.empty() ? 0 : std::strtod(s.c_str(), nullptr);
}

std::string twoDecimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0.2f", v);
  return buf;
}

// Answers the first n questions of the test on screen with A, then finishes it and leaves.
std::string takeTest(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "tap-image image/button/a.png\n";
  return s + "tap-image image/next.png\nalert 1\nwait 700\ntap-image image/next2.png\nwait 100\n";
}

TEST(PackageDriver, TheEstimateOfPackageTwoFromItsTests) {
  const fs::path dir =
      fs::temp_directory_path() / ("kelvora-package-driver-" + std::to_string(getpid()));
  const fs::path docs = dir / "docs";
  // From the hub: the target selection, university 1 and its third major; then package 2's
  // TKPA and TKD tests from its screen.
  auto r = kvtest::runBinary(docs, "--scene menupil",
                             "wait 3100\ntap 60 339\nwait 100\ntap 160 38\ntap 160 98\n"
                             "goto saintek\nwait 100\ntap-image image/menu/p2.png\nwait 100\n"
                             "tap-image image/menu/tkpa.png\nwait 100\n" +
                                 takeTest(12) +
                                 "goto sbmptn2\nwait 100\ntap-image image/menu/tkd.png\n"
                                 "wait 100\n" +
                                 takeTest(9) + "goto sbmptn2\nwait 100\nstate\ndump\n");
  ASSERT_EQ(r.status, 0);
  for (const auto& l : r.lines) ASSERT_EQ(l.rfind("kelvora: script", 0), std::string::npos) << l;

  const double a = number(docs / "tkpabenar2.data"), b = number(docs / "tkpasalah2.data");
  const double c = number(docs / "tkdbenar2.data") + number(docs / "tkpa46benar2.data");
  const double d = number(docs / "tkdsalah2.data") + number(docs / "tkpa46salah2.data");
  ASSERT_EQ(a + b, 12);  // the TKPA answers, all in its first section
  ASSERT_EQ(number(docs / "tkdbenar2.data") + number(docs / "tkdsalah2.data"), 9);
  const std::string pg = twoDecimals((4 * a - b) / 180 * 100);
  const std::string skor =
      twoDecimals(std::strtod(pg.c_str(), nullptr) * 0.3 + (4 * c - d) / 420 * 100 * 0.7);

  const auto& univ = kelvora::content::universities()[0];
  bool estimate = false, target = false;
  for (const auto& line : r.answers) {
    estimate = estimate || line.find("\"text\":\"" + skor + "%\"") != std::string::npos;
    target = target || line.find("\"text\":\"Target: ") != std::string::npos &&
                           line.find(univ.name.substr(0, 10)) != std::string::npos;
  }
  EXPECT_TRUE(estimate) << "no estimate " << skor << "%";
  EXPECT_TRUE(target);
  EXPECT_NE(r.answers.at(0).find("\"scene\":\"sbmptn2\""), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
