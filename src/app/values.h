// The app-wide values through which scenes share data.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/convertcolor.h"

namespace kelvora {

struct AppValues {
  std::string judul;  // header line of the test scenes
  int reward = 0;     // 1 once a rewarded video has played to its end
  int paket = 0;      // subject package chosen in the subject-package menus
  long skrg = 0;      // today as yyyymmdd
  long set = 20221130;
  convertcolor color;            // the colour converter
  std::function<void()> appo;    // the advertising initialisation
  std::function<void()> fabout;  // the about buttons' action: does nothing
  std::vector<std::string> jwb;  // the answer sheet of the running test

  // University entrance: the university table (one entry per university, in table order;
  // index 0 is the first university) and the chosen target.
  std::vector<std::string> univ;              // university names, bytes as in the table
  std::vector<std::vector<std::string>> jur;  // each university's majors
  std::vector<std::vector<double>> pig;       // their passing grades, fractions of 1
  std::string univ1, jur1;                    // the chosen university and major
  double pig1 = 0;                            // the chosen major's passing grade
};

// The values of this run; start-up resets them.
AppValues& app();

}  // namespace kelvora
