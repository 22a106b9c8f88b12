#include "entrance/tkpa_sections.h"

#include "app/files.h"

namespace kelvora {

TkpaTest::TkpaTest(TestSpec spec, LayoutFamily family, int package,
                   std::map<int, double> tallerHeights)
    : FixedTest(std::move(spec), family, std::move(tallerHeights)), package_(package) {}

std::string TkpaTest::file(const char* stem) const {
  return std::string(stem) + std::to_string(package_) + ".data";
}

void TkpaTest::savebenar() { writeScore(file("tkpabenar"), benar1); }
void TkpaTest::savesalah() { writeScore(file("tkpasalah"), salah1); }
void TkpaTest::savekosong() { writeScore(file("tkpakosong"), kosong1); }
void TkpaTest::savebenar11() { writeScore(file("tkpa46benar"), benar11); }
void TkpaTest::savesalah11() { writeScore(file("tkpa46salah"), salah11); }
void TkpaTest::savekosong11() { writeScore(file("tkpa46kosong"), kosong11); }

void TkpaTest::scoreQuestions() {
  FixedTest::scoreQuestions();  // whole-test counts and cell colours
  benar1 = salah1 = kosong1 = benar11 = salah11 = kosong11 = 0;
  // Each section count's file is rewritten as the count grows, question by question.
  for (int i = 1; i <= questionCount(); ++i) {
    const bool first = i < 46;
    switch (sheet_.outcomes[i - 1]) {
      case Outcome::Correct:
        first ? (++benar1, savebenar()) : (++benar11, savebenar11());
        break;
      case Outcome::Wrong:
        first ? (++salah1, savesalah()) : (++salah11, savesalah11());
        break;
      case Outcome::Blank:
        first ? (++kosong1, savekosong()) : (++kosong11, savekosong11());
        break;
      case Outcome::Weighted:
        break;
    }
  }
  // A count that never grew is written as 0, in the order of the six writers.
  if (benar1 == 0) savebenar();
  if (salah1 == 0) savesalah();
  if (kosong1 == 0) savekosong();
  if (benar11 == 0) savebenar11();
  if (salah11 == 0) savesalah11();
  if (kosong11 == 0) savekosong11();
}

}  // namespace kelvora
