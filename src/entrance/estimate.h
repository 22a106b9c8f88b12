// The passing-grade estimate of a university-entrance package, from the stored results of its
// two tests and the candidate's target.
#pragma once

#include <string>

namespace kelvora {

struct PackageEstimate {
  std::string univ = "-", major = "-";  // the target, "-" for none
  double grade = 0;                     // the target's passing grade in percent (T)
  std::string pg;                       // the TKPA part, two decimals
  double pg2 = 0;                       // the TKD part with the TKPA second section
  std::string skor;                     // the estimate, two decimals
  bool green = false;                   // the estimate is above the target's grade
  std::string shown;                    // the estimate with "%", or the hint for a missing test
};

constexpr int jsoal = 180;   // the divisor of pg
constexpr int jsoal2 = 420;  // the divisor of pg2

// Reads package n's files afresh. A file that is missing or does not hold a number reads as 0.
// The target is the candidate's one choice: package n's own target files where they exist,
// else package 1's, which the target selection writes.
PackageEstimate packageEstimate(int n);

}  // namespace kelvora
