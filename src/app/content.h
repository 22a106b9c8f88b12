// The app's data, built in from content/: answer keys and the university table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvora::content {

// The answer key of a test ("teknis", "manajerial", "sosio", "skd1", "skd2", "tpa1", "tpa2",
// "tbi1", "tbi2", "saintek1".."saintek4", "tkpa1".."tkpa4"). Each entry is one letter "A".."E",
// "-" for a question no answer can match, or for a weighted question the five letters from the
// 5-point answer down to the 1-point answer ("CAEBD"). Empty for an unknown name.
const std::vector<std::string>& answerKey(std::string_view test);

struct Major {
  std::string name;  // bytes as in the table (Windows-1252 quotes kept)
  double grade = 0;  // passing grade as a fraction, e.g. 0.3007
};
struct University {
  std::string name;
  std::vector<Major> majors;
};
const std::vector<University>& universities();

}  // namespace kelvora::content
