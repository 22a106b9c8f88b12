// The TKPA tests: fixed-layout tests of 90 questions in two sections (1 to 45, 46 to 90) whose
// six section counts go to six score files of their package, each file rewritten as its count
// grows while the questions are scored.
#pragma once

#include "entrance/fixed.h"

namespace kelvora {

class TkpaTest : public FixedTest {
 public:
  TkpaTest(TestSpec spec, LayoutFamily family, int package, std::map<int, double> tallerHeights);

  // The six writers: each writes its count's field to its file.
  void savebenar();
  void savesalah();
  void savekosong();
  void savebenar11();
  void savesalah11();
  void savekosong11();

 protected:
  void scoreQuestions() override;
  void saveScores() override {}  // every file is written while the questions are scored

 private:
  std::string file(const char* stem) const;
  int package_;
  int benar11 = 0, salah11 = 0, kosong11 = 0;  // second-section counts
};

}  // namespace kelvora
