// Answer keys and scoring: typed key entries and one scoring pass that every generation uses.
#pragma once

#include <string>
#include <vector>

namespace kelvora {

// One entry of an answer key.
struct KeyEntry {
  enum class Kind {
    Letter,    // one letter "A".."E": right or wrong
    Weighted,  // the five letters from the 5-point answer down to the 1-point answer
    Void,      // "-": no answer matches it
  };
  Kind kind = Kind::Void;
  std::string letters;

  // "C" is a letter, "CAEBD" a weighted order, anything else (such as "-") void.
  static KeyEntry parse(const std::string& text);
  // Right for a letter entry that equals the answer; never for the other kinds.
  bool matches(const std::string& answer) const;
  // A weighted entry's points for the answer: 6 minus its place in the order, 0 for a blank
  // or a letter outside the order; 0 for the other kinds.
  int weight(const std::string& answer) const;
  // What the key-letter row shows beside the cell: the letter, the 5-point letter, or "-".
  std::string shown() const;
};

using AnswerKey = std::vector<KeyEntry>;
AnswerKey parseKey(const std::vector<std::string>& entries);

struct Tally {
  int benar = 0, salah = 0, kosong = 0;  // correct, wrong, blank
  int total() const { return benar + salah + kosong; }
};

enum class Outcome { Correct, Wrong, Blank, Weighted };

// The result of one scoring pass over an answer sheet.
struct ScoreSheet {
  std::vector<Outcome> outcomes;  // per question, from question 1
  std::vector<int> points;        // per question: a weighted question's points, else 0
  Tally counts;                   // over every question that is not weighted
  int weighted = 0;               // sum of the weighted questions' points

  // The counts among questions from..to (1-based, both included), weighted ones left out.
  Tally tally(int from, int to) const;
  // The weighted points among questions from..to.
  int weightedPoints(int from, int to) const;
};

ScoreSheet score(const AnswerKey& key, const std::vector<std::string>& answers);

}  // namespace kelvora
