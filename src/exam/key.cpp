/*
 * Turns key texts into typed entries and scores an answer sheet against them in one pass. score()
 * takes the entries parseKey() made and walks them in question order, filling one outcome and one
 * points slot per entry. The range queries of ScoreSheet then read those two lists, so sub-scores
 * need no second pass.
 */
#include "exam/key.h"

#include <algorithm>

namespace kelvora {

namespace {

bool isLetter(char c) { return c >= 'A' && c <= 'E'; }

}  // namespace

KeyEntry KeyEntry::parse(const std::string& text) {
  KeyEntry e;
  e.letters = text;
  if (text.size() == 1 && isLetter(text[0])) {
    e.kind = Kind::Letter;
  } else if (text.size() == 5 && std::all_of(text.begin(), text.end(), isLetter)) {
    e.kind = Kind::Weighted;
  } else {
    e.kind = Kind::Void;
  }
  return e;
}

bool KeyEntry::matches(const std::string& answer) const {
  return kind == Kind::Letter && answer == letters;
}

int KeyEntry::weight(const std::string& answer) const {
  if (kind != Kind::Weighted || answer.size() != 1) return 0;
  // With letters "CAEBD", answer "A" stands at index 1 and earns 5 - 1 = 4 points; "D" at index 4
  // earns 1.
  size_t at = letters.find(answer[0]);
  return at == std::string::npos ? 0 : 5 - static_cast<int>(at);
}

std::string KeyEntry::shown() const {
  if (kind == Kind::Weighted) return letters.substr(0, 1);
  return letters;
}

AnswerKey parseKey(const std::vector<std::string>& entries) {
  AnswerKey key;
  key.reserve(entries.size());
  for (const auto& e : entries) key.push_back(KeyEntry::parse(e));
  return key;
}

Tally ScoreSheet::tally(int from, int to) const {
  Tally t;
  // Questions count from 1 and the list from 0. A range reaching past either end is cut to the
  // questions that exist, and a reversed one counts nothing.
  for (int i = std::max(from, 1); i <= to && i <= static_cast<int>(outcomes.size()); ++i) {
    switch (outcomes[i - 1]) {
      case Outcome::Correct:
        ++t.benar;
        break;
      case Outcome::Wrong:
        ++t.salah;
        break;
      case Outcome::Blank:
        ++t.kosong;
        break;
      case Outcome::Weighted:
        break;
    }
  }
  return t;
}

int ScoreSheet::weightedPoints(int from, int to) const {
  int sum = 0;
  for (int i = std::max(from, 1); i <= to && i <= static_cast<int>(points.size()); ++i)
    sum += points[i - 1];
  return sum;
}

ScoreSheet score(const AnswerKey& key, const std::vector<std::string>& answers) {
  ScoreSheet s;
  s.outcomes.reserve(key.size());
  s.points.assign(key.size(), 0);
  for (size_t i = 0; i < key.size(); ++i) {
    // An answer sheet shorter than the key reads as blank for the questions it lacks.
    const std::string& a = i < answers.size() ? answers[i] : std::string();
    if (key[i].kind == KeyEntry::Kind::Weighted) {
      s.points[i] = key[i].weight(a);
      s.weighted += s.points[i];
      s.outcomes.push_back(Outcome::Weighted);
    } else if (key[i].matches(a)) {
      s.outcomes.push_back(Outcome::Correct);
    } else {
      // A void entry lands here too: any answer to it is wrong, none is blank.
      s.outcomes.push_back(a.empty() ? Outcome::Blank : Outcome::Wrong);
    }
  }
  s.counts = s.tally(1, static_cast<int>(key.size()));
  return s;
}

}  // namespace kelvora
