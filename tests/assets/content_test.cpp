// The answer keys and the university table as the app holds them.
#include "app/content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace {

using kelvora::content::answerKey;

// Counts A to E in entries from (included) to to (excluded), both zero-based; the default end is
// cut to the key's length. Weighted entries and "-" are not counted, so the sum can be less than
// the number of entries.
std::array<int, 5> letterCounts(const std::vector<std::string>& k, size_t from = 0,
                                size_t to = SIZE_MAX) {
  std::array<int, 5> c{};
  for (size_t i = from; i < std::min(to, k.size()); ++i)
    if (k[i].size() == 1 && k[i][0] >= 'A' && k[i][0] <= 'E') ++c[k[i][0] - 'A'];
  return c;
}

bool allFive(const std::array<int, 5>& c) {
  return std::all_of(c.begin(), c.end(), [](int n) { return n > 0; });
}

// Counts positions, not letters. A position that only one key has counts as different, so keys of
// 3 and 5 entries with the same start differ in 2.
int differing(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  int n = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) ++n;
  return n;
}

TEST(Keys, SingleLetterKeysHaveTheirLengthAndLetters) {
  struct Case {
    const char* test;
    size_t count;
    std::string letters;
    bool allLetters;
  };
  const Case cases[] = {
      {"teknis", 100, "ABCDE", true}, {"manajerial", 25, "ABCDE", true},
      {"sosio", 20, "ABCDE", true},   {"tpa1", 45, "ABCD", false},
      {"tpa2", 45, "ABCD", false},    {"tbi1", 20, "ABCD", false},
      {"tbi2", 20, "ABCD", false},
  };
  for (const auto& c : cases) {
    const auto& k = answerKey(c.test);
    ASSERT_EQ(k.size(), c.count) << c.test;
    // The size test is needed beside find, which would also accept an empty entry or a run such as
    // "AB".
    for (const auto& e : k)
      EXPECT_TRUE(e.size() == 1 && c.letters.find(e) != std::string::npos) << c.test << ": " << e;
    if (c.allLetters) EXPECT_TRUE(allFive(letterCounts(k))) << c.test;
  }
  EXPECT_GT(differing(answerKey("tpa1"), answerKey("tpa2")), 0);
  EXPECT_GT(differing(answerKey("tbi1"), answerKey("tbi2")), 0);
  // An unknown test name gives an empty key, not a failure.
  EXPECT_TRUE(answerKey("nosuchtest").empty());
}

TEST(Keys, SkdKeysHaveLetterSectionsAndWeightedTkpQuestions) {
  for (const char* t : {"skd1", "skd2"}) {
    const auto& k = answerKey(t);
    ASSERT_EQ(k.size(), 110u) << t;
    for (size_t i = 0; i < 65; ++i) EXPECT_EQ(k[i].size(), 1u) << t << " entry " << i + 1;
    EXPECT_TRUE(allFive(letterCounts(k, 0, 65))) << t;
    // Entries 66 to 110 must each be an ordering of all five letters. Sorting a copy shows it:
    // "CABED" becomes "ABCDE", while "AABCD" stays as it is and fails. The message prints the
    // unsorted entry.
    for (size_t i = 65; i < 110; ++i) {
      std::string s = k[i];
      std::sort(s.begin(), s.end());
      EXPECT_EQ(s, "ABCDE") << t << " entry " << i + 1 << " is " << k[i];
    }
  }
  // The build check demands the same number, so both must change together.
  EXPECT_EQ(differing(answerKey("skd1"), answerKey("skd2")), 95);
}

TEST(Keys, EntranceKeysHaveTheExactLetterCounts) {
  struct Case {
    const char* test;
    size_t count;
    std::array<int, 5> letters;
  };
  // The five counts add up to the key's length, except for saintek4: 10 + 13 + 14 + 13 + 8 = 58 of
  // 60, because two entries are "-".
  const Case cases[] = {
      {"saintek1", 60, {14, 12, 10, 9, 15}}, {"saintek2", 60, {10, 21, 12, 11, 6}},
      {"saintek3", 60, {10, 4, 13, 19, 14}}, {"saintek4", 60, {10, 13, 14, 13, 8}},
      {"tkpa1", 90, {18, 16, 23, 19, 14}},   {"tkpa2", 90, {17, 19, 18, 22, 14}},
      {"tkpa3", 90, {20, 22, 15, 18, 15}},   {"tkpa4", 90, {15, 21, 24, 14, 16}},
  };
  for (const auto& c : cases) {
    const auto& k = answerKey(c.test);
    ASSERT_EQ(k.size(), c.count) << c.test;
    EXPECT_EQ(letterCounts(k), c.letters) << c.test;
  }
  const auto& s4 = answerKey("saintek4");
  // Checks both directions: entries 46 and 60 must be "-", and no other entry may be.
  for (size_t i = 0; i < s4.size(); ++i)
    EXPECT_EQ(s4[i] == "-", i == 45 || i == 59) << "saintek4 entry " << i + 1;
  const char* tkpa[] = {"tkpa1", "tkpa2", "tkpa3", "tkpa4"};
  // The two sections of 45 are checked apart, since a letter missing from one could be hidden by
  // the other. Starting j at i + 1 compares each pair of keys once.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(allFive(letterCounts(answerKey(tkpa[i]), 0, 45))) << tkpa[i] << " first section";
    EXPECT_TRUE(allFive(letterCounts(answerKey(tkpa[i]), 45, 90))) << tkpa[i] << " second section";
    for (int j = i + 1; j < 4; ++j)
      EXPECT_GT(differing(answerKey(tkpa[i]), answerKey(tkpa[j])), 0) << tkpa[i] << tkpa[j];
  }
}

TEST(Universities, SixtySevenInCapitalsAndAlphabeticalOrder) {
  const auto& t = kelvora::content::universities();
  ASSERT_EQ(t.size(), 67u);
  EXPECT_EQ(t[0].majors.size(), 31u);
  for (size_t i = 0; i < t.size(); ++i) {
    const auto& name = t[i].name;
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        << name;
    // Strictly less, so a repeated name fails too. std::string compares bytes as unsigned values,
    // which puts the quote byte 0x93 after the capitals.
    if (i) EXPECT_LT(t[i - 1].name, name) << "out of order";
    EXPECT_FALSE(t[i].majors.empty()) << name;
  }
}

TEST(Universities, TheLastTwoNamesHoldAWordBetweenWindows1252Quotes) {
  const auto& t = kelvora::content::universities();
  ASSERT_GE(t.size(), 2u);
  for (size_t i = 0; i < t.size(); ++i) {
    const std::string& n = t[i].name;
    // The closing quote must lie at least two places after the opening one, so an empty pair of
    // quotes does not count.
    auto open = n.find('\x93'), close = n.find('\x94');
    bool quoted = open != std::string::npos && close != std::string::npos && close > open + 1;
    // An equality, so it also rejects quotes in earlier names: with 67 universities only indexes
    // 65 and 66 may have them.
    EXPECT_EQ(quoted, i + 2 >= t.size()) << n;
    // These two bytes begin both curly quotes in UTF-8, so one search finds either.
    EXPECT_EQ(n.find("\xE2\x80"), std::string::npos) << n << " holds UTF-8 quotes";
  }
}

// The majors list shows the grade times 100 in the %.14g form: a sample grade must show as
// at most two decimals, never as float noise like 37.650000000001%.
TEST(Universities, GradesAreFractionsThatShowAsShortPercentages) {
  for (const auto& u : kelvora::content::universities())
    for (const auto& m : u.majors) {
      EXPECT_GT(m.grade, 0) << u.name << " / " << m.name;
      EXPECT_LT(m.grade, 1) << u.name << " / " << m.name;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.14g", m.grade * 100);
      std::string shown = buf;
      auto dot = shown.find('.');
      // Counts the characters after the point: "37.65" has 5 - 2 - 1 = 2 and passes, "37.655" has
      // 3 and fails. A whole number has no point, because %g drops trailing zeros.
      EXPECT_TRUE(dot == std::string::npos || shown.size() - dot - 1 <= 2)
          << m.name << " shows as " << shown << "%";
      EXPECT_FALSE(m.name.empty());
    }
}

}  // namespace
