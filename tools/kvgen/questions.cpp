// Question and explanation images of every test. The questions come from the written banks
// under content/questions/ and from generated kinds (numbers, series, logic, science); each is
// laid out with its right option at the letter that the test's answer key holds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "kvdata.h"
#include "kvgen.h"

namespace kvgen {
namespace {

using namespace pal;

// Other threads may still be drawing: leave at once, without running destructors.
[[noreturn]] void die(const std::string& msg) {
  std::fprintf(stderr, "kvgen: %s\n", msg.c_str());
  // std::_Exit need not flush stdio buffers, so the message is pushed out before the process ends.
  std::fflush(stderr);
  std::_Exit(1);
}

// Carriage returns count as blanks, so content files with CRLF line ends read the same as those
// with LF. A string of blanks only gives "", which the readers take as an empty line.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// ---- deterministic randomness, the same on every machine

uint64_t hashOf(const std::string& s) {
  // The arithmetic wraps modulo 2^64, and the unsigned char loop variable makes UTF-8 bytes above
  // 0x7F hash alike whether plain char is signed or not. Every seed below comes from here, so
  // changing a constant or the order of the two operations redraws all generated questions and
  // reshuffles the options.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// SplitMix64. Only its own integer arithmetic is used, because the standard distributions may give
// different values from one library to the next. The sequence of calls is part of the result: an
// extra draw in a generator changes all the values drawn after it for that question.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed) {}
  uint64_t next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Needs lo <= hi, since a span of zero would be a division by zero. in(0, 1) serves as a coin
  // toss throughout the generators.
  int in(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }  // inclusive
  template <class T>
  const T& pick(const std::vector<T>& v) {
    // The vector must not be empty, because the index is taken modulo its size.
    return v[next() % v.size()];
  }
  template <class T>
  void shuffle(std::vector<T>& v) {
    // Fisher-Yates from the back: slot i - 1 swaps with one of the slots 0 to i - 1, itself
    // included, so each element is settled once.
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[next() % i]);
  }
};

// ---- numbers in Indonesian notation

std::string thousands(long long v) {
  bool neg = v < 0;
  std::string d = std::to_string(neg ? -v : v), out;
  for (size_t i = 0; i < d.size(); ++i) {
    // A dot goes in where the count of digits left is a multiple of three, but not before the
    // first digit: 1234567 has seven digits, so dots fall at i = 1 and i = 4 and give 1.234.567.
    if (i && (d.size() - i) % 3 == 0) out += '.';
    out += d[i];
  }
  return neg ? "-" + out : out;
}

std::string decimal(double v, int places) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  std::string s = buf;
  // Trailing zeros go only when there is a decimal part; with places 0 the value 100 would
  // otherwise shrink to 1. So 2.50 becomes "2,5" and 2.0 becomes "2", the bare point being dropped
  // as well.
  if (places > 0) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  for (auto& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string rupiah(long long v) { return "Rp" + thousands(v); }

// ---- a question, whatever its source

struct Item {
  std::string passage;              // optional text above the question
  std::string stem;                 // the question
  std::vector<std::string> table;   // optional rows "cell|cell|..." (first row: heading)
  std::vector<std::string> ranked;  // best (right) first, then the others in order
  std::string why;                  // explanation of the right answer
  // Set by the "5:" to "1:" lines of a bank. addQuestionJobs insists on it when a key entry holds
  // five letters.
  bool weighted = false;            // every option earns points (situational questions)
};

// ---- written banks

std::vector<Item> readBank(const std::string& path) {
  std::ifstream in(path);
  if (!in) die("cannot read " + path);
  std::vector<Item> items;
  Item cur;
  // The field that an unmarked line continues. It points into cur and is cleared after an option,
  // so options must stay on one line. The markers are tested first, so a continuation line must
  // not begin with one, for example "- " or "A ".
  std::string* last = nullptr;
  // Ends the block being read. A block without a "Q:" line is dropped, so a passage has to stand
  // in the same block as its question, with no blank line between them.
  auto flush = [&] {
    if (!cur.stem.empty()) {
      if (cur.ranked.size() < 4)
        die(path + ": the question \"" + cur.stem + "\" needs at least four options");
      items.push_back(cur);
    }
    cur = Item{};
    last = nullptr;
  };
  std::string line;
  int ln = 0;
  while (std::getline(in, line)) {
    ++ln;
    std::string t = trim(line);
    if (t.empty()) {
      flush();
      continue;
    }
    // Comment lines neither end a block nor clear last, so they may stand in the middle of a
    // question or of a long field.
    if (t[0] == '#') continue;
    // rfind with start 0 can match only at the beginning, which makes it a prefix test that
    // doesn't search the rest of the line.
    auto field = [&](const char* p) { return t.rfind(p, 0) == 0; };
    if (field("P:")) {
      cur.passage = trim(t.substr(2));
      last = &cur.passage;
    } else if (field("Q:")) {
      cur.stem = trim(t.substr(2));
      last = &cur.stem;
    } else if (field("E:")) {
      cur.why = trim(t.substr(2));
      last = &cur.why;
    } else if (field("+ ")) {
      // The right option goes to the front, so the "+ " line may stand anywhere among the "- "
      // lines, whose order is kept.
      cur.ranked.insert(cur.ranked.begin(), trim(t.substr(2)));
      last = nullptr;
    } else if (field("- ")) {
      cur.ranked.push_back(trim(t.substr(2)));
      last = nullptr;
    } else if (t.size() > 2 && t[0] >= '1' && t[0] <= '5' && t[1] == ':') {
      // The digit itself is not stored: rank follows the order of the lines in the bank.
      cur.ranked.push_back(trim(t.substr(2)));  // listed from 5 points down to 1
      cur.weighted = true;
      last = nullptr;
    } else if ((t[0] == 'S' || t[0] == 'A' || t[0] == 'N') && t.size() > 2 && t[1] == ' ') {
      // One-line questions. The last " = " and the first " ; " cut the line: in "S abc = de ; f,
      // g, h, i" eq is 5 and semi is 10, so the word is "abc", the right option "de", and the rest
      // is split at commas. An option in this form therefore can't contain a comma.
      auto eq = t.rfind(" = "), semi = t.find(" ; ");
      if (eq == std::string::npos || semi == std::string::npos || semi < eq)
        die(path + ":" + std::to_string(ln) + ": expected \"WORD = RIGHT ; WRONG, ...\"");
      std::string word = trim(t.substr(2, eq - 2)), right = trim(t.substr(eq + 3, semi - eq - 3));
      Item v;
      v.ranked.push_back(right);
      std::istringstream wrong(t.substr(semi + 3));
      for (std::string w; std::getline(wrong, w, ',');) v.ranked.push_back(trim(w));
      // One right and four wrong options are the minimum here, against four options in all for the
      // block form.
      if (v.ranked.size() < 5) die(path + ":" + std::to_string(ln) + ": four wrong options needed");
      if (t[0] == 'S') {
        v.stem = "Sinonim (persamaan makna) kata " + word + " adalah ...";
        v.why = "Kata " + word + " bermakna sama dengan \xE2\x80\x9C" + right +
                "\xE2\x80\x9D; pilihan lain tidak bermakna sama.";
      } else if (t[0] == 'A') {
        v.stem = "Antonim (lawan kata) " + word + " adalah ...";
        v.why = "Lawan kata " + word + " adalah \xE2\x80\x9C" + right +
                "\xE2\x80\x9D; pilihan lain justru searti atau tidak berlawanan.";
      } else {
        v.stem = word;
        v.why = "Hubungan kedua pasangan harus sama; pasangan yang tepat adalah \xE2\x80\x9C" +
                right + "\xE2\x80\x9D.";
      }
      // Any open block is closed first, which keeps the items in file order and keeps its fields
      // out of this one. The new item is built in v, apart from cur.
      flush();
      items.push_back(v);
    } else if (last) {
      *last += " " + t;  // a long field goes on on the next line
    } else {
      die(path + ":" + std::to_string(ln) + ": cannot read \"" + t + "\"");
    }
  }
  // The last question need not be followed by a blank line.
  flush();
  return items;
}

// ---- generated kinds. Each fills ranked[0] with the right answer and at least five wrong
// ones after it (so that void questions can show five wrong options).

void distinctNumbers(Item& it, long long right, std::vector<long long> cands,
                     const std::function<std::string(long long)>& fmt) {
  // The right value opens both the list and the set, so no wrong option can equal it. It is not
  // subject to the c > 0 test, which lets a right answer of 0 through. Comparison is by number, so
  // fmt must turn different numbers into different texts.
  std::vector<std::string> out{fmt(right)};
  std::set<long long> used{right};
  // Callers list the telling mistakes first, since addQuestionJobs takes wrong options from the
  // front. They need not check their candidates: values that are zero, negative or repeated are
  // dropped here.
  for (long long c : cands)
    if (c > 0 && out.size() < 6 && used.insert(c).second) out.push_back(fmt(c));
  // Neighbours of the right value fill up to six. For right 5 and candidates 6, 4, 6, 7, 3 the
  // list stands at 5, 6, 4, 7, 3; d = 1 then offers 6 and 4, both taken, and 8, which completes
  // it. The loop ends because right + d keeps growing.
  for (long long d = 1; out.size() < 6; ++d)
    for (long long c : {right + d, right - d, right + 2 * d + 1})
      if (c > 0 && used.insert(c).second && out.size() < 6) out.push_back(fmt(c));
  it.ranked = out;
}

std::string num(long long v) { return thousands(v); }

// Six kinds of word problem. Each draws its numbers so that the answer comes out whole, writes the
// stem and the worked solution from the same variables, and leaves the options to distinctNumbers.
Item numeric(Rng& r) {
  Item it;
  switch (r.in(0, 5)) {
    case 0: {
      // d is built as a multiple of c so that d / c is exact; c must be drawn first. With a = 12,
      // b = 11, c = 4, d = 48 the answer is 132 - 12 = 120.
      int a = r.in(12, 48), b = r.in(11, 29), c = r.in(3, 9), d = c * r.in(12, 40);
      long long v = 1LL * a * b - d / c;
      it.stem = "Hasil dari " + num(a) + " \xC3\x97 " + num(b) + " \xE2\x88\x92 " + num(d) + " : " +
                num(c) + " adalah ...";
      it.why = "Perkalian dan pembagian dikerjakan lebih dulu: " + num(a) + " \xC3\x97 " + num(b) +
               " = " + num(1LL * a * b) + " dan " + num(d) + " : " + num(c) + " = " + num(d / c) +
               ". Jadi " + num(1LL * a * b) + " \xE2\x88\x92 " + num(d / c) + " = " + num(v) + ".";
      // The first and last candidates come from doing the operations in the wrong order. With 12,
      // 11, 48 and 4 the first is 12 * (11 - 12) = -12, which is dropped, and the last is (132 -
      // 48) / 4 = 21.
      distinctNumbers(it, v, {1LL * a * (b - d / c), v + 10, v - 10, v + c, (1LL * a * b - d) / c},
                      num);
      break;
    }
    case 1: {
      // The price is a multiple of 5000 and the discount a multiple of 5 percent, so the division
      // by 100 leaves no remainder: 40000 at 15 percent off is 40000 * 85 / 100 = 34000.
      long long price = 1000LL * r.in(8, 60) * 5;
      int pct = 5 * r.in(2, 8);
      long long v = price * (100 - pct) / 100;
      it.stem = "Sebuah tas seharga " + rupiah(price) + " mendapat diskon " + std::to_string(pct) +
                "%. Harga tas setelah diskon adalah ...";
      it.why = "Diskon " + std::to_string(pct) + "% dari " + rupiah(price) + " adalah " +
               rupiah(price * pct / 100) + ", sehingga harganya menjadi " + rupiah(price) +
               " \xE2\x88\x92 " + rupiah(price * pct / 100) + " = " + rupiah(v) + ".";
      // The first candidate is the discount itself, the second takes the percentage as thousands
      // of rupiah, the last applies half the discount. For 40000 and 15 percent they are 6000,
      // 25000 and 37200.
      distinctNumbers(it, v,
                      {price * pct / 100, price - pct * 1000, v + 5000, v - 5000,
                       price * (100 - pct / 2) / 100},
                      rupiah);
      break;
    }
    case 2: {
      int speed = 10 * r.in(4, 9), hours = r.in(2, 5), minutes = 30 * r.in(0, 1);
      // Speed is a multiple of 10, so half an hour adds a whole number of kilometres: 70 km/h for
      // 2 hours 30 minutes is 140 + 35 = 175.
      long long dist = speed * hours + speed * minutes / 60;
      std::string t = std::to_string(hours) + " jam" + (minutes ? " 30 menit" : "");
      it.stem = "Sebuah mobil melaju dengan kecepatan rata-rata " + std::to_string(speed) +
                " km/jam selama " + t + ". Jarak yang ditempuh adalah ...";
      it.why = "Jarak = kecepatan \xC3\x97 waktu = " + std::to_string(speed) + " km/jam \xC3\x97 " +
               decimal(hours + minutes / 60.0, 1) + " jam = " + num(dist) + " km.";
      auto km = [](long long v) { return thousands(v) + " km"; };
      // The first two candidates round the time down and up to full hours. Without the extra 30
      // minutes the first equals the answer and is dropped as a repeat.
      distinctNumbers(it, dist,
                      {speed * hours, speed * (hours + 1), dist + 15, dist - 15, dist + speed / 2},
                      km);
      break;
    }
    case 3: {
      int n = r.in(4, 6);
      std::vector<int> v;
      int sum = 0;
      for (int i = 0; i < n - 1; ++i) {
        v.push_back(r.in(60, 95));
        sum += v.back();
      }
      int avg = r.in(70, 85);
      int last = avg * n - sum;
      // Moves the average until the missing mark lies in 40 to 100. One step changes it by n, at
      // most 6, so it can't jump over that range and the loop ends. Marks 60, 60, 60 with average
      // 85 need 160; fifteen steps down give average 70 and a last mark of 100.
      while (last < 40 || last > 100) {
        avg = (last < 40) ? avg + 1 : avg - 1;
        last = avg * n - sum;
      }
      std::string list;
      for (size_t i = 0; i < v.size(); ++i) list += (i ? ", " : "") + std::to_string(v[i]);
      it.stem = "Nilai " + std::to_string(n - 1) + " kali ulangan Rina adalah " + list +
                ". Agar rata-rata " + std::to_string(n) + " kali ulangannya " +
                std::to_string(avg) + ", nilai ulangan berikutnya harus ...";
      it.why = "Jumlah nilai yang diperlukan " + std::to_string(n) + " \xC3\x97 " +
               std::to_string(avg) + " = " + std::to_string(avg * n) +
               ", sedangkan jumlah nilai yang ada " + std::to_string(sum) +
               ". Jadi nilai berikutnya " + std::to_string(avg * n) + " \xE2\x88\x92 " +
               std::to_string(sum) + " = " + std::to_string(last) + ".";
      distinctNumbers(it, last, {avg, last + 5, last - 5, last + 2, last - 3}, num);
      break;
    }
    case 4: {
      // b is drawn above a, so the share asked for is the smaller one and the other share is a
      // plausible wrong answer. Building total from unit keeps both shares whole: 2 : 5 with unit
      // 5000 makes 35000 and a share of 10000.
      int a = r.in(2, 5), b = r.in(a + 1, 8), unit = 1000 * r.in(5, 25);
      long long total = 1LL * (a + b) * unit, part = 1LL * a * unit;
      it.stem = "Uang sebesar " + rupiah(total) +
                " dibagi kepada Ani dan Budi dengan perbandingan " + std::to_string(a) + " : " +
                std::to_string(b) + ". Bagian Ani adalah ...";
      it.why = "Bagian Ani = " + std::to_string(a) + "/" + std::to_string(a + b) + " \xC3\x97 " +
               rupiah(total) + " = " + rupiah(part) + ".";
      distinctNumbers(it, part,
                      {1LL * b * unit, total / 2, part + unit, part - unit / 2, total - part / 2},
                      rupiah);
      break;
    }
    default: {
      int workers = r.in(3, 6), days = r.in(8, 20);
      // The days are then raised until the work divides evenly among the larger crew, which takes
      // fewer than workers + more steps. With 3 workers, 8 days and 2 more, 24 and 27 are not
      // multiples of 5 but 30 is, so the question says 10 days and the answer is 6.
      int more = r.in(1, 4);
      while ((workers * days) % (workers + more)) ++days;
      long long v = workers * days / (workers + more);
      it.stem = "Sebuah pekerjaan dapat diselesaikan " + std::to_string(workers) + " orang dalam " +
                std::to_string(days) + " hari. Jika dikerjakan " + std::to_string(workers + more) +
                " orang dengan kecepatan yang sama, pekerjaan itu selesai dalam ...";
      it.why = "Beban kerja = " + std::to_string(workers) + " \xC3\x97 " + std::to_string(days) +
               " = " + std::to_string(workers * days) + " hari-orang. Dibagi " +
               std::to_string(workers + more) + " orang menjadi " + std::to_string(v) + " hari.";
      auto hari = [](long long x) { return thousands(x) + " hari"; };
      // The last candidate scales the days the wrong way, as if more workers needed more time: 10
      // days and 3 to 5 workers give 10 * 5 / 3 = 16 in integer division.
      distinctNumbers(
          it, v, {days + more, days - more, v + 2, v - 1, 1LL * days * (workers + more) / workers},
          hari);
      break;
    }
  }
  return it;
}

// Each rule builds seven terms; the first six are shown and the seventh is the answer, so a new
// rule has to fill exactly that many.
Item series(Rng& r) {
  Item it;
  std::vector<long long> s;
  std::string rule;
  switch (r.in(0, 4)) {
    case 0: {
      long long a = r.in(2, 30), d = r.in(3, 12);
      for (int i = 0; i < 7; ++i) s.push_back(a + i * d);
      rule = "Setiap suku bertambah " + std::to_string(d) + ".";
      break;
    }
    case 1: {
      long long a = r.in(1, 5), k = r.in(2, 3);
      for (int i = 0; i < 7; ++i) s.push_back(i ? s.back() * k : a);
      rule = "Setiap suku dikalikan " + std::to_string(k) + ".";
      break;
    }
    case 2: {
      long long a = r.in(1, 10), d = r.in(1, 3);
      // The step grows by d each time. For a = 1 and d = 2 the terms are 1, 3, 7, 13, 21, 31, and
      // the answer adds 12 to reach 43.
      for (int i = 0; i < 7; ++i) s.push_back(i ? s.back() + d * i : a);
      rule = "Selisihnya bertambah " + std::to_string(d) + " setiap langkah (" + std::to_string(d) +
             ", " + std::to_string(2 * d) + ", " + std::to_string(3 * d) + ", ...).";
      break;
    }
    case 3: {
      long long a = r.in(2, 9), b = r.in(20, 40), da = r.in(2, 5), db = r.in(3, 6);
      // Two series interleaved. Even i is an odd position for the reader, who counts from 1, so
      // the answer at i = 6 belongs to the rising strand: 2, 20, 4, 17, 6, 14 goes on with 8. The
      // falling strand ends at b - 2 * db, at least 20 - 12 = 8, so it stays positive.
      for (int i = 0; i < 7; ++i) s.push_back(i % 2 == 0 ? a + (i / 2) * da : b - (i / 2) * db);
      rule = "Suku ganjil bertambah " + std::to_string(da) + ", suku genap berkurang " +
             std::to_string(db) + ".";
      break;
    }
    default: {
      long long k = r.in(1, 4);
      for (int i = 0; i < 7; ++i) s.push_back((i + k) * (i + k));
      rule = "Suku-sukunya adalah bilangan kuadrat berurutan, mulai dari " + std::to_string(k) +
             "\xC2\xB2.";
      break;
    }
  }
  long long right = s.back();
  std::string shown;
  for (int i = 0; i < 6; ++i) shown += std::to_string(s[i]) + ", ";
  it.stem = "Suku berikutnya dari barisan " + shown + "... adalah ...";
  it.why = rule + " Jadi suku berikutnya adalah " + std::to_string(right) + ".";
  // Two candidates reuse the last visible gap, s[5] - s[4]. For squares from 1 the gap is 11 and
  // the answer 49: 50 and 47 are taken, 36 + 11 + 3 = 50 is a repeat, then 60 and 48 follow, and
  // the fill adds 52.
  distinctNumbers(
      it, right, {right + 1, right - 2, s[5] + (s[5] - s[4]) + 3, right + (s[5] - s[4]), right - 1},
      num);
  return it;
}

// The options are texts, so these kinds write ranked themselves rather than call distinctNumbers,
// and must provide the six entries on their own.
Item logic(Rng& r) {
  Item it;
  static const std::vector<std::string> names = {"Andi", "Budi",  "Citra", "Dewi",
                                                 "Eko",  "Fajar", "Gita",  "Hana"};
  switch (r.in(0, 2)) {
    case 0: {  // order of five people by height, from four comparisons
      std::vector<std::string> p(names);
      r.shuffle(p);
      // The shuffled order is the height order. Four comparisons between neighbours link all five
      // people, so just one order satisfies them.
      p.resize(5);  // p[0] tallest ... p[4] shortest
      std::vector<std::string> facts;
      for (int i = 0; i < 4; ++i) {
        // A coin toss picks one of two wordings for the same relation, and the shuffle after the
        // loop keeps the facts from giving away the order by their position.
        if (r.in(0, 1))
          facts.push_back(p[i] + " lebih tinggi daripada " + p[i + 1] + ".");
        else
          facts.push_back(p[i + 1] + " lebih pendek daripada " + p[i] + ".");
      }
      r.shuffle(facts);
      bool askShort = r.in(0, 1);
      it.stem = "";
      for (auto& f : facts) it.stem += f + " ";
      it.stem += askShort ? "Siapakah yang paling pendek?" : "Siapakah yang tertinggi kedua?";
      std::string right = askShort ? p[4] : p[1];
      it.ranked.push_back(right);
      for (auto& n : p)
        if (n != right) it.ranked.push_back(n);
      it.ranked.push_back(names[(hashOf(right) % 3) + 5]);
      it.why = "Urutan dari yang tertinggi: " + p[0] + ", " + p[1] + ", " + p[2] + ", " + p[3] +
               ", " + p[4] + ". Jadi jawabannya " + right + ".";
      break;
    }
    case 1: {  // modus ponens / tollens
      static const std::vector<std::pair<std::string, std::string>> rules = {
          {"hari hujan", "jalan basah"},
          {"Rudi rajin belajar", "Rudi lulus ujian"},
          {"lampu menyala", "ada aliran listrik"},
          {"toko itu buka", "pegawainya hadir"},
          {"harga bahan naik", "harga roti naik"},
          {"pegawai datang tepat waktu", "ia mendapat poin disiplin"}};
      // The pair is copied into p and q. They are clauses without capital or full stop, since they
      // are put into the middle of sentences.
      auto [p, q] = r.pick(rules);
      bool tollens = r.in(0, 1);
      it.stem = "Jika " + p + ", maka " + q + ". " +
                (tollens ? "Ternyata tidak benar bahwa " + q + "." : "Ternyata " + p + ".") +
                " Kesimpulan yang tepat adalah ...";
      std::string notP = "tidak benar bahwa " + p, notQ = "tidak benar bahwa " + q;
      // The second entry denies the right conclusion, or in the tollens case asserts it; the last
      // is the converse of the rule. With five options a normal question takes the four wrong
      // entries after the first, so the converse appears only when the question is void.
      it.ranked = {tollens ? notP : q,
                   tollens ? p : notQ,
                   tollens ? q : notP,
                   "tidak dapat disimpulkan apa pun",
                   tollens ? "benar bahwa " + q : "belum tentu " + q,
                   "jika " + q + ", maka " + p};
      it.why = tollens
                   ? "Modus tollens: dari \xE2\x80\x9Cjika p maka q\xE2\x80\x9D dan "
                     "\xE2\x80\x9Ctidak q\xE2\x80\x9D disimpulkan \xE2\x80\x9Ctidak p\xE2\x80\x9D."
                   : "Modus ponens: dari \xE2\x80\x9Cjika p maka q\xE2\x80\x9D dan "
                     "\xE2\x80\x9Cp\xE2\x80\x9D disimpulkan \xE2\x80\x9Cq\xE2\x80\x9D.";
      break;
    }
    default: {  // all A are B; x is A
      static const std::vector<std::pair<std::string, std::string>> sets = {
          {"peserta pelatihan", "mendapat sertifikat"},
          {"siswa kelas XII", "mengikuti ujian praktik"},
          {"pegawai bagian keuangan", "memahami akuntansi"},
          {"anggota koperasi", "memiliki simpanan wajib"},
          {"atlet nasional", "menjalani tes kesehatan"}};
      auto [a, b] = r.pick(sets);
      std::string x = r.pick(names);
      it.stem =
          "Semua " + a + " " + b + ". " + x + " adalah " + a + ". Kesimpulan yang tepat adalah ...";
      // Order matters here too: the weaker and the negated conclusion come first, and the last
      // entry is left out of a normal five-option question.
      it.ranked = {x + " " + b,
                   x + " belum tentu " + b,
                   x + " tidak " + b,
                   "semua yang " + b + " adalah " + x,
                   "tidak dapat disimpulkan",
                   "sebagian " + a + " tidak " + b};
      it.why = "Karena semua " + a + " " + b + " dan " + x + " termasuk " + a + ", maka " + x +
               " pasti " + b + ".";
      break;
    }
  }
  return it;
}

Item math(Rng& r) {
  Item it;
  switch (r.in(0, 4)) {
    case 0: {
      // x is drawn first and c computed from it, so the equation has a whole solution.
      int a = r.in(2, 9), x = r.in(2, 12), b = r.in(1, 30), c = a * x + b;
      it.stem = "Jika " + std::to_string(a) + "x + " + std::to_string(b) + " = " +
                std::to_string(c) + ", maka nilai x adalah ...";
      it.why = std::to_string(a) + "x = " + std::to_string(c) + " \xE2\x88\x92 " +
               std::to_string(b) + " = " + std::to_string(c - b) +
               ", sehingga x = " + std::to_string(x) + ".";
      // The third and fourth candidates add b instead of subtracting it, and ignore b. For 3x + 5
      // = 17 the answer is 4; 5, 3 and 22 / 3 = 7 are kept, 17 / 3 = 5 and x + 3 = 7 are repeats,
      // and the fill adds 6 and 2.
      distinctNumbers(it, x, {x + 1, x - 1, (c + b) / a, c / a, x + 3}, num);
      break;
    }
    case 1: {
      // The roots are chosen first and are different, since q starts at p + 1; the equation shows
      // only their sum and product. Roots 2 and 3 give 5 and 6, so the answer is 25 - 12 = 13.
      int p = r.in(1, 7), q = r.in(p + 1, 9);
      it.stem = "Akar-akar persamaan x\xC2\xB2 \xE2\x88\x92 " + std::to_string(p + q) + "x + " +
                std::to_string(p * q) +
                " = 0 adalah p dan q. Nilai p\xC2\xB2 + q\xC2\xB2 adalah ...";
      long long v = p * p + q * q;
      it.why = "p + q = " + std::to_string(p + q) + " dan pq = " + std::to_string(p * q) +
               ", sehingga p\xC2\xB2 + q\xC2\xB2 = (p + q)\xC2\xB2 \xE2\x88\x92 2pq = " +
               std::to_string((p + q) * (p + q)) + " \xE2\x88\x92 " + std::to_string(2 * p * q) +
               " = " + std::to_string(v) + ".";
      // The first two candidates forget the term 2pq or add it instead of taking it away: 25 and
      // 37 for roots 2 and 3.
      distinctNumbers(it, v,
                      {(p + q) * (p + q), (p + q) * (p + q) + 2 * p * q, v + 2, 1LL * p * q, v - 4},
                      num);
      break;
    }
    case 2: {
      int a = r.in(2, 5), b = r.in(1, 9), c = r.in(2, 4), x = r.in(1, 6);
      long long fx = a * x + b, v = c * fx - 1;
      it.stem = "Diketahui f(x) = " + std::to_string(a) + "x + " + std::to_string(b) +
                " dan g(x) = " + std::to_string(c) + "x \xE2\x88\x92 1. Nilai (g o f)(" +
                std::to_string(x) + ") adalah ...";
      it.why = "f(" + std::to_string(x) + ") = " + std::to_string(fx) + ", lalu g(" +
               std::to_string(fx) + ") = " + std::to_string(c) + " \xC3\x97 " + std::to_string(fx) +
               " \xE2\x88\x92 1 = " + std::to_string(v) + ".";
      // Used for f(g(x)), the composition in the wrong order. With f = 2x + 3, g = 2x - 1 and x =
      // 4 the answer is g(11) = 21, while f(7) gives 17.
      long long gx = c * x - 1;
      distinctNumbers(it, v, {a * gx + b, v + 2, fx, v - c, c * fx}, num);
      break;
    }
    case 3: {
      int target = r.in(5, 9);
      // Counts the ordered pairs of two dice: six for a sum of 7 and one fewer for each step away
      // from it, so a sum of 5 or 9 has four. This holds for sums from 2 to 12.
      int ways = 6 - std::abs(7 - target);
      it.stem = "Dua dadu dilempar bersamaan satu kali. Peluang muncul jumlah mata dadu " +
                std::to_string(target) + " adalah ...";
      it.why = "Ada " + std::to_string(ways) + " pasangan yang berjumlah " +
               std::to_string(target) + " dari 36 kemungkinan, jadi peluangnya " +
               std::to_string(ways) + "/36.";
      // Fractions stay over 36 and are not reduced, which keeps options with different counts
      // different as text and matches the explanation.
      auto frac = [](long long k) { return std::to_string(k) + "/36"; };
      distinctNumbers(it, ways, {ways + 1, ways - 1, 6, ways + 2, 3}, frac);
      break;
    }
    default: {
      int a = r.in(2, 15), d = r.in(2, 9), n = r.in(10, 30);
      long long v = a + (n - 1) * d;
      it.stem = "Suku pertama barisan aritmetika adalah " + std::to_string(a) + " dan bedanya " +
                std::to_string(d) + ". Suku ke-" + std::to_string(n) + " barisan itu adalah ...";
      it.why = "Un = a + (n \xE2\x88\x92 1)b = " + std::to_string(a) + " + " +
               std::to_string(n - 1) + " \xC3\x97 " + std::to_string(d) + " = " +
               std::to_string(v) + ".";
      // The first candidate uses n steps in place of n - 1, the fourth leaves out the first term.
      // With a = 3, d = 4, n = 10 the answer is 39 and these are 43 and 40.
      distinctNumbers(it, v, {a + 1LL * n * d, v - d, v + 1, 1LL * n * d, v + a}, num);
      break;
    }
  }
  return it;
}

Item physics(Rng& r) {
  Item it;
  auto unit = [](const std::string& u) {
    // The unit is captured by value because the returned formatter outlives the parameter u, which
    // may refer to a temporary made from a literal.
    return [u](long long v) { return thousands(v) + " " + u; };
  };
  switch (r.in(0, 5)) {
    case 0: {
      int m = r.in(2, 20), a = r.in(2, 6);
      it.stem = "Sebuah benda bermassa " + std::to_string(m) + " kg dipercepat " +
                std::to_string(a) + " m/s\xC2\xB2. Besar gaya yang bekerja pada benda adalah ...";
      it.why = "Hukum II Newton: F = m \xC3\x97 a = " + std::to_string(m) + " \xC3\x97 " +
               std::to_string(a) + " = " + std::to_string(m * a) + " N.";
      // Adding in place of multiplying gives the first candidate. For m = 2 and a = 2 it equals
      // the right answer, 4, and is dropped.
      distinctNumbers(it, m * a, {m + a, m * a * 2, m * 10, m * a + a, m * a - m}, unit("N"));
      break;
    }
    case 1: {
      int m = r.in(1, 8), h = 5 * r.in(1, 8);
      long long v = m * 10 * h;
      it.stem = "Sebuah batu bermassa " + std::to_string(m) + " kg berada pada ketinggian " +
                std::to_string(h) +
                " m dari tanah (g = 10 m/s\xC2\xB2). Energi potensialnya adalah ...";
      it.why = "Ep = m \xC3\x97 g \xC3\x97 h = " + std::to_string(m) + " \xC3\x97 10 \xC3\x97 " +
               std::to_string(h) + " = " + thousands(v) + " J.";
      distinctNumbers(it, v, {m * h, v / 2, v + 100, 1LL * m * 9 * h, v * 2}, unit("J"));
      break;
    }
    case 2: {
      int i = r.in(2, 6), R = 5 * r.in(2, 10);
      it.stem = "Arus " + std::to_string(i) + " A mengalir melalui hambatan " + std::to_string(R) +
                " ohm. Beda potensial di ujung-ujung hambatan adalah ...";
      it.why = "Hukum Ohm: V = I \xC3\x97 R = " + std::to_string(i) + " \xC3\x97 " +
               std::to_string(R) + " = " + std::to_string(i * R) + " volt.";
      distinctNumbers(it, i * R, {R / i + 1, i + R, i * R / 2, i * R + R, R}, unit("volt"));
      break;
    }
    case 3: {
      // The mass is even, so halving m * v * v is exact: 4 kg at 6 m/s gives 144 / 2 = 72 J. The
      // first candidate below is the same product without the half.
      int m = 2 * r.in(1, 5), v = 2 * r.in(2, 10);
      long long e = m * v * v / 2;
      it.stem = "Sebuah sepeda bermassa total " + std::to_string(m) +
                " kg bergerak dengan kecepatan " + std::to_string(v) +
                " m/s. Energi kinetiknya adalah ...";
      it.why = "Ek = \xC2\xBD m v\xC2\xB2 = \xC2\xBD \xC3\x97 " + std::to_string(m) + " \xC3\x97 " +
               std::to_string(v * v) + " = " + thousands(e) + " J.";
      distinctNumbers(it, e, {1LL * m * v * v, 1LL * m * v, e / 2, e + v, 1LL * m * v / 2},
                      unit("J"));
      break;
    }
    case 4: {
      int f = 10 * r.in(2, 50), lam = r.in(2, 8);
      it.stem = "Gelombang dengan frekuensi " + std::to_string(f) +
                " Hz memiliki panjang gelombang " + std::to_string(lam) +
                " m. Cepat rambat gelombang itu adalah ...";
      it.why = "v = \xCE\xBB \xC3\x97 f = " + std::to_string(lam) + " \xC3\x97 " +
               std::to_string(f) + " = " + thousands(1LL * lam * f) + " m/s.";
      distinctNumbers(it, 1LL * lam * f,
                      {f / lam, f + lam, 1LL * lam * f / 2, 1LL * lam * f + f, f}, unit("m/s"));
      break;
    }
    default: {
      // The work is then raised to the next multiple of t so that the power is whole: 300 J in 7 s
      // becomes 301 J and 43 watt.
      int w = 100 * r.in(3, 30), t = r.in(2, 10);
      while (w % t) ++w;
      it.stem = "Sebuah mesin melakukan usaha " + thousands(w) + " J dalam waktu " +
                std::to_string(t) + " s. Daya mesin itu adalah ...";
      it.why = "P = W / t = " + thousands(w) + " / " + std::to_string(t) + " = " +
               thousands(w / t) + " watt.";
      distinctNumbers(it, w / t, {1LL * w * t, w / t + t, w / (t + 1), w / t * 2, w / t - t},
                      unit("watt"));
      break;
    }
  }
  return it;
}

Item chemistry(Rng& r) {
  Item it;
  struct C {
    const char* name;
    // Whole numbers, so that a whole number of moles gives a whole mass in grams and the division
    // in the explanation is exact.
    int mr;
  };
  static const std::vector<C> cs = {{"NaOH", 40},   {"H2O", 18},   {"CO2", 44}, {"NaCl", 58},
                                    {"CaCO3", 100}, {"H2SO4", 98}, {"NH3", 17}};
  switch (r.in(0, 3)) {
    case 0: {
      const C& c = r.pick(cs);
      int n = r.in(2, 6);
      long long m = 1LL * n * c.mr;
      it.stem = "Sebanyak " + thousands(m) + " gram " + c.name + " (Mr = " + std::to_string(c.mr) +
                ") mengandung ...";
      it.why = "n = massa / Mr = " + thousands(m) + " / " + std::to_string(c.mr) + " = " +
               std::to_string(n) + " mol.";
      distinctNumbers(it, n, {n + 1, n * 2, n - 1, n + 3, n * 3},
                      [](long long v) { return std::to_string(v) + " mol"; });
      break;
    }
    case 1: {
      int n10 = r.in(1, 9), v = 100 * r.in(1, 5);  // n10 tenths of a mole in v mL
      double M = n10 / 10.0 / (v / 1000.0);
      // The options are handled as whole hundredths. Rounding, not truncation, keeps a product
      // that lands just below a whole number from losing one, and makes the right option agree
      // with the two places in the explanation: 0.1 mol in 300 mL gives 33 and "0,33 M".
      int M100 = int(std::lround(M * 100));
      it.stem = "Sebanyak " + decimal(n10 / 10.0, 1) +
                " mol zat dilarutkan hingga volume larutan " + std::to_string(v) +
                " mL. Kemolaran larutan itu adalah ...";
      it.why = "M = n / V = " + decimal(n10 / 10.0, 1) + " mol / " + decimal(v / 1000.0, 1) +
               " L = " + decimal(M, 2) + " M.";
      auto mol = [](long long x) { return decimal(x / 100.0, 2) + " M"; };
      // The fourth candidate is the amount of substance itself, with the volume ignored. For 0.2
      // mol in 500 mL the answer is 40, shown as "0,4 M", and this one is 20, the same as M100 /
      // 2, so it counts once.
      distinctNumbers(it, M100, {M100 * 10, M100 / 2, M100 + 10, n10 * 10, M100 + 25}, mol);
      break;
    }
    case 2: {
      int k = r.in(1, 4);
      // k - 1 zeros follow the comma, so k = 3 gives "0,001" and pH 3. k must be at least 1, or
      // the unsigned count would wrap.
      std::string conc = "0," + std::string(size_t(k - 1), '0') + "1";
      it.stem = "Larutan HCl " + conc + " M adalah asam kuat. pH larutan tersebut adalah ...";
      it.why = "Asam kuat terion sempurna, sehingga [H+] = " + conc +
               " M = 10 pangkat \xE2\x88\x92" + std::to_string(k) +
               ". Jadi pH = \xE2\x88\x92log[H+] = " + std::to_string(k) + ".";
      distinctNumbers(it, k, {14 - k, k + 1, k + 2, 7, k + 5}, num);
      break;
    }
    default: {
      int n = r.in(1, 5);
      // Tenths keep 22.4 litres an integer, as distinctNumbers compares whole numbers: 2 mol is
      // 448, shown as "44,8 L", and 5 mol is 1120, shown as "112 L".
      long long v10 = n * 224;  // tenths of a litre
      it.stem =
          "Volume " + std::to_string(n) + " mol gas oksigen pada keadaan standar (STP) adalah ...";
      it.why = "Pada STP satu mol gas bervolume 22,4 L, jadi " + std::to_string(n) +
               " mol \xC3\x97 22,4 L = " + decimal(v10 / 10.0, 1) + " L.";
      auto litre = [](long long x) { return decimal(x / 10.0, 1) + " L"; };
      distinctNumbers(it, v10, {v10 / 2, v10 + 224, 1LL * n * 240, v10 * 2, 224}, litre);
      break;
    }
  }
  return it;
}

// A data table sized to the space the question has: count the rows over a threshold.
Item data(Rng& r, int rows) {
  Item it;
  // The first title is split after \xB0 because a hex escape takes in all hex digits that follow,
  // and the C of the unit is one.
  static const std::vector<std::pair<std::string, std::string>> topics = {
      {"Suhu harian (\xC2\xB0"
       "C) di sebuah kota",
       "Hari ke-"},
      {"Curah hujan (mm) di stasiun cuaca", "Hari ke-"},
      {"Nilai praktikum fisika", "Siswa "},
      {"Kadar oksigen terlarut (mg/L) di titik sampel", "Titik "},
      {"Pertumbuhan tinggi kecambah (mm)", "Tanaman "}};
  auto [title, label] = r.pick(topics);
  // Applied before any row is drawn, so a caller asking for more than 60 rows gets 60.
  rows = std::clamp(rows, 6, 60);
  std::vector<int> values;
  for (int i = 0; i < rows; ++i) values.push_back(r.in(20, 95));
  // Drawn after the rows. The same seed with another row count keeps the topic and the rows in
  // common but gives a different threshold, so the count has to be taken afresh from the finished
  // table.
  int threshold = 5 * r.in(9, 15);
  int count =
      int(std::count_if(values.begin(), values.end(), [&](int v) { return v > threshold; }));
  it.passage = "Perhatikan tabel berikut. " + title + ":";
  it.table.push_back("No|Data|Nilai");
  for (int i = 0; i < rows; ++i)
    it.table.push_back(std::to_string(i + 1) + "|" + label + std::to_string(i + 1) + "|" +
                       std::to_string(values[i]));
  it.stem = "Berapa banyak data yang nilainya lebih dari " + std::to_string(threshold) + "?";
  it.why = "Ada " + std::to_string(count) + " data dengan nilai lebih dari " +
           std::to_string(threshold) + ".";
  // rows - count is the number of rows not above the threshold. The count itself can be 0, in
  // which case the candidate below it is dropped.
  distinctNumbers(it, count, {count + 1, count - 1, count + 2, rows - count, count + 3}, num);
  return it;
}

// ---- the test plan

struct Range {
  std::set<int> numbers;
  // kind is one name or several joined by "+", each a generated kind or the name of a bank file.
  // section is the line shown under the title and may be empty.
  std::string kind, section;
};
struct TestPlan {
  // question and explanation are path patterns holding {n}. An empty explanation means the test
  // gets no explanation images.
  std::string name, title, key, question, explanation;
  int options = 5, width = 340, height = 0;  // height 0: as tall as the content
  // Question number to height; an entry here takes the place of height for that question alone.
  std::map<int, int> tall;
  std::vector<Range> ranges;
};

std::set<int> parseNumbers(const std::string& s, const std::string& where) {
  std::set<int> out;
  std::istringstream parts(s);
  for (std::string p; std::getline(parts, p, ',');) {
    p = trim(p);
    auto dash = p.find('-');
    // atoi stops at the dash, so "3-7" gives a = 3 and b = 7, while a lone "8" gives 8 for both.
    // Text that isn't a number gives 0 and is refused below, as is a reversed range such as "7-3".
    // Overlapping parts merge in the set.
    int a = std::atoi(p.c_str()),
        b = dash == std::string::npos ? a : std::atoi(p.c_str() + dash + 1);
    if (a <= 0 || b < a) die(where + ": bad numbers \"" + p + "\"");
    for (int i = a; i <= b; ++i) out.insert(i);
  }
  return out;
}

std::vector<TestPlan> readPlan(const std::string& path) {
  std::ifstream in(path);
  if (!in) die("cannot read " + path);
  std::vector<TestPlan> plans;
  std::string line;
  int ln = 0;
  while (std::getline(in, line)) {
    ++ln;
    std::string t = trim(line), where = path + ":" + std::to_string(ln);
    if (t.empty() || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      plans.emplace_back();
      plans.back().name = t.substr(1, t.size() - 2);
      continue;
    }
    if (plans.empty()) die(where + ": a line before the first [test]");
    // The first equals sign splits the line, so a value may contain others.
    auto eq = t.find('=');
    if (eq == std::string::npos) die(where + ": expected NAME = VALUE");
    std::string k = trim(t.substr(0, eq)), v = trim(t.substr(eq + 1));
    // Valid for this line only: a later [test] header can make the vector grow and move its
    // elements.
    TestPlan& p = plans.back();
    if (k == "title")
      p.title = v;
    else if (k == "key")
      p.key = v;
    else if (k == "question")
      p.question = v;
    else if (k == "explanation")
      p.explanation = v;
    else if (k == "options")
      p.options = std::atoi(v.c_str());
    else if (k == "size") {
      // Both numbers are required; a height of 0 has to be written out, as in 340x0, to let the
      // image follow its content.
      if (std::sscanf(v.c_str(), "%dx%d", &p.width, &p.height) != 2) die(where + ": size is WxH");
    } else if (k == "tall") {
      std::istringstream parts(v);
      for (std::string e; std::getline(parts, e, ',');) {
        int n = 0, h = 0;
        if (std::sscanf(e.c_str(), " %d:%d", &n, &h) != 2) die(where + ": tall is N:HEIGHT, ...");
        p.tall[n] = h;
      }
    } else if (!k.empty() && std::isdigit(static_cast<unsigned char>(k[0]))) {
      // A setting that starts with a digit names questions, as in "1-5, 8 = numeric | Section".
      // The bar and what follows it are optional.
      Range r;
      r.numbers = parseNumbers(k, where);
      auto bar = v.find('|');
      r.kind = trim(v.substr(0, bar));
      r.section = bar == std::string::npos ? "" : trim(v.substr(bar + 1));
      p.ranges.push_back(r);
    } else {
      die(where + ": unknown setting \"" + k + "\"");
    }
  }
  return plans;
}

// ---- layout

struct Look {
  int width, height;  // height 0: as tall as needed
  int options;
  // The starting size. The drawing job lowers it, down to 12, until a question fits a fixed frame.
  int body;  // body font size
};

// Draws (or measures, when `c` is null) a question; returns the height used.
float layoutQuestion(Canvas* c, const Look& L, const TestPlan& t, int n, const std::string& section,
                     const Item& it, const std::vector<std::string>& shown,
                     const std::string& note) {
  // Measuring and drawing share this code so that they can't drift apart: whatever moves y stays
  // outside the if (c) blocks. A new element must advance y in both passes, or the height found in
  // advance no longer matches the drawing.
  const float W = float(L.width), pad = L.width >= 340 ? 22.f : 17.f, inner = W - 2 * pad;
  float y = 0;
  const bool compact = L.height > 0;  // a fixed frame: tighter spacing
  const float gap = compact ? 8 : 12, head = compact ? 50 : 56;
  if (c) {
    c->rect(0, 0, W, head, Paint::vertical(blue, rgb(0x1a95d8), 0, head));
    c->rect(0, head, W, 4, goldPale);
    std::string title = t.title;
    // toupper is undefined for negative values, hence the cast.
    for (auto& ch : title) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    c->text(font("segoe", 14), title, pad, compact ? 6 : 9, white);
    c->text(font("body", 12), section, pad, compact ? 27 : 31, withAlpha(white, 0.9f));
    float r = compact ? 17 : 19, cx = W - pad - r, cy = head / 2 + 2;
    c->circle(cx, cy, r, Paint::vertical(goldPale, orange, cy - r, cy + r));
    Font fn = font("nexa", n >= 100 ? 15 : 18);
    c->text(fn, std::to_string(n), cx, cy - lineHeight(fn) / 2.f + 2, white, Align::Center);
  }
  y = head + (compact ? 12 : 14);
  // All three sizes follow L.body, so shrinking it scales passage, table, stem and options
  // together.
  Font body = font("body", L.body), small = font("body", L.body - 1),
       bold = font("bodysemi", L.body);
  if (!it.passage.empty()) {
    // The box is painted beneath its text, so the text height is needed first. The width inner -
    // 20 has to be the same here and in the drawing call below.
    Canvas dummy(1, 1);
    float boxH = dummy.paragraph(small, it.passage, 0, 0, inner - 20, ink, 3, Align::Left, true) +
                 (compact ? 12 : 18);
    if (c) {
      c->roundRect(pad, y, inner, boxH, 8, sky);
      c->roundRect(pad, y, 4, boxH, 2, blueLight);
      c->paragraph(small, it.passage, pad + 12, y + (compact ? 6 : 9), inner - 20, rgb(0x2b3a4a),
                   3);
    }
    y += boxH + gap;
  }
  if (!it.table.empty()) {
    float rowH = lineHeight(small) + 6;
    // Left edges of the three columns: number, label and value. Cells are drawn as single lines
    // that do not wrap, which is why one rowH serves the whole table; a fourth cell would be
    // ignored.
    float cols[] = {pad, pad + 44, pad + inner - 70};
    for (size_t i = 0; i < it.table.size(); ++i) {
      if (c) {
        Color bg = i == 0 ? blue : (i % 2 ? white : rgb(0xf1f6fb));
        c->rect(pad, y, inner, rowH, bg);
        std::istringstream cells(it.table[i]);
        int col = 0;
        for (std::string cell; std::getline(cells, cell, '|') && col < 3; ++col)
          c->text(i == 0 ? font("bodysemi", L.body - 1) : small, cell, cols[col] + 8, y + 3,
                  i == 0 ? white : ink);
      }
      y += rowH;
    }
    // The outline is drawn last, over the row backgrounds. By now y is below the table, so the top
    // edge is found by going back by the height of all rows.
    if (c)
      c->fill(sdf::stroke(
                  sdf::roundRect(pad, y - rowH * it.table.size(), inner, rowH * it.table.size(), 0),
                  0.6f),
              {pad - 2, 0, pad + inner + 2, y + 2}, rgb(0xc5d3e0));
    y += gap;
  }
  {
    // A single call both measures and draws the stem: with no canvas it runs on the dummy, and the
    // last argument tells it to measure only.
    Canvas dummy(1, 1);
    Canvas& dc = c ? *c : dummy;
    y += dc.paragraph(bold, it.stem, pad, y, inner, ink, 3, Align::Left, c == nullptr) + gap;
  }
  const float disc = 13, textX = pad + 2 * disc + 10;
  for (size_t i = 0; i < shown.size(); ++i) {
    Canvas dummy(1, 1);
    float h = dummy.paragraph(body, shown[i], 0, 0, W - pad - textX, ink, 2, Align::Left, true);
    // A short option still gets the full height of its letter disc, 26, so that neighbouring discs
    // don't touch.
    float rowH = std::max(h, 2 * disc) + (L.height ? 6 : 10);
    if (c) {
      // The disc is centred on the first line of the option, not on the whole text, so the letter
      // stays beside the start of a long option.
      float cy = y + std::max(lineHeight(body) / 2.f, disc) + 1;
      c->circle(pad + disc, cy, disc, white);
      c->ring(pad + disc, cy, disc - 1, 2, blue);
      Font fl = font("nexa", 15);
      c->text(fl, std::string(1, char('A' + i)), pad + disc, cy - lineHeight(fl) / 2.f + 1.5f, blue,
              Align::Center);
      c->paragraph(body, shown[i], textX, y + std::max(0.f, disc - lineHeight(body) / 2.f) + 1,
                   W - pad - textX, ink, 2);
    }
    y += rowH;
  }
  if (!note.empty()) {
    Canvas dummy(1, 1);
    float h = dummy.paragraph(small, note, 0, 0, inner - 16, ink, 2, Align::Left, true) + 14;
    if (c) {
      c->roundRect(pad, y + 4, inner, h, 8, rgb(0xfdecea));
      c->paragraph(small, note, pad + 8, y + 11, inner - 16, red, 2);
    }
    y += h + 8;
  }
  y += 8;
  float footer = 26;
  if (c) {
    // With a height set, the footer sits on the lower edge of the frame; otherwise it follows the
    // content directly at y.
    float fy = (L.height ? L.height : y + footer) - footer;
    c->line(pad, fy, W - pad, fy, 1, rgb(0xdbe4ec));
    c->text(font("bodyitalic", 11), "Contoh soal latihan Kelvora", W / 2, fy + 5, grey,
            Align::Center);
  }
  // The height needed, not the height of the frame, even when L.height is set. The job compares
  // the two to decide whether to shrink the text or give up.
  return y + footer;
}

// Draws the explanation card: the letter and text of the right option above the item's why. The
// texts are measured on a dummy first, because the canvas needs its size when it is made.
Canvas drawExplanation(const TestPlan& t, int n, const Item& it, char letter,
                       const std::string& right) {
  const int W = 340;
  const float pad = 22, inner = W - 2 * pad;
  Font body = font("body", 15), bold = font("bodysemi", 15);
  Canvas dummy(1, 1);
  float h = 74 + 56 + dummy.paragraph(bold, right, 0, 0, inner - 50, ink, 2, Align::Left, true) +
            30 + dummy.paragraph(body, it.why, 0, 0, inner, ink, 3, Align::Left, true) + 60;
  // the viewer's close button stands on the lower edge: keep that strip blank
  const int closeRoom = 40;
  // At least 300 units for the content, with the blank strip added after that minimum so that
  // short cards have it too.
  int H = std::max(300, int(std::ceil(h))) + closeRoom;
  Canvas c(W, H, white);
  c.rect(0, 0, W, 56, Paint::vertical(rgb(0x6b43c9), rgb(0x8a66e0), 0, 56));
  c.rect(0, 56, W, 4, goldPale);
  c.text(font("segoe", 14), "PEMBAHASAN", pad, 9, white);
  c.text(font("body", 12), t.title + " \xC2\xB7 Soal " + std::to_string(n), pad, 31,
         withAlpha(white, 0.9f));
  float y = 76;
  c.text(font("segoe", 16), std::string("Jawaban benar: ") + letter, pad, y, grey);
  y += 28;
  c.circle(pad + 20, y + 20, 20, Paint::vertical(rgb(0x5fd08a), green, y, y + 40));
  Font fl = font("nexa", 22);
  c.text(fl, std::string(1, letter), pad + 20, y + 20 - lineHeight(fl) / 2.f + 2, white,
         Align::Center);
  float rh = c.paragraph(bold, right, pad + 52, y + 8, inner - 52, ink, 2);
  // The row is at least 44 high to clear the disc of 40 when the right option fits on one line.
  y += std::max(44.f, rh + 16) + 10;
  c.line(pad, y, W - pad, y, 1, rgb(0xdbe4ec));
  y += 12;
  y += c.paragraph(body, it.why, pad, y, inner, rgb(0x2b3a4a), 3);
  float fy = float(H - closeRoom) - 26;
  c.line(pad, fy, W - pad, fy, 1, rgb(0xdbe4ec));
  c.text(font("bodyitalic", 11), "Contoh pembahasan latihan Kelvora", W / 2.f, fy + 5, grey,
         Align::Center);
  return c;
}

// ---- putting it together

struct Source {
  std::vector<Item> bank;  // empty for a generated kind
  std::string generated;
};

// Replaces the first {n} only: "q{n}.png" with 7 becomes "q7.png". A pattern without it is refused
// because all questions would get the same path.
std::string pathFor(const std::string& pattern, int n) {
  std::string p = pattern;
  auto at = p.find("{n}");
  if (at == std::string::npos) die("the path " + pattern + " needs {n}");
  return p.replace(at, 3, std::to_string(n));
}

// Keep this list in step with generate. A name found here is never looked up as a bank file.
bool isGenerated(const std::string& k) {
  static const std::set<std::string> g = {"numeric", "series",    "logic", "math",
                                          "physics", "chemistry", "data"};
  return g.count(k) > 0;
}

Item generate(const std::string& kind, Rng& r, int dataRows) {
  if (kind == "numeric") return numeric(r);
  if (kind == "series") return series(r);
  if (kind == "logic") return logic(r);
  if (kind == "math") return math(r);
  if (kind == "physics") return physics(r);
  if (kind == "chemistry") return chemistry(r);
  // Any name not matched above ends here, not just "data", so a kind added to isGenerated alone
  // would quietly produce tables.
  return data(r, dataRows);
}

}  // namespace

// Settles every choice now, in one pass over the tests: item, order of options, note and paths.
// The jobs it appends only lay out and draw, and they hold copies of what they need, so their
// order of running doesn't affect the images.
void addQuestionJobs(std::vector<Job>& jobs, const std::string& contentDir) {
  kvdata::Errors errors;
  auto keys = kvdata::readKeys(contentDir + "/keys", errors);
  if (!errors.empty()) die(errors.front());
  // Shared because the jobs run after this function may have returned and hold pointers into this
  // vector. It must not grow or change once the first job is made.
  auto plans = std::make_shared<std::vector<TestPlan>>(readPlan(contentDir + "/tests.txt"));
  std::map<std::string, std::vector<Item>> banks;
  // Reads each bank file once. The returned reference, and pointers to the items in it, stay valid
  // while other banks are loaded, since inserting into a std::map doesn't move existing elements.
  auto bank = [&](const std::string& name) -> const std::vector<Item>& {
    auto it = banks.find(name);
    if (it == banks.end())
      it = banks.emplace(name, readBank(contentDir + "/questions/" + name + ".txt")).first;
    return it->second;
  };

  for (const TestPlan& t : *plans) {
    auto kit = keys.find(t.key);
    if (kit == keys.end())
      die("tests.txt: [" + t.name + "] names the key " + t.key + ", which is missing");
    const auto& key = kit->second.entries;
    // which kind and section each question has
    std::vector<const Range*> of(key.size() + 1, nullptr);
    // Ranges are applied in file order, so a later one wins where two name the same question.
    // Numbers count from 1, which leaves slot 0 unused.
    for (const Range& r : t.ranges)
      for (int n : r.numbers) {
        if (n > int(key.size()))
          die("tests.txt: [" + t.name + "] names question " + std::to_string(n) +
              " beyond its key");
        of[n] = &r;
      }
    // a cursor per kind keeps the written questions from repeating within a test
    std::map<std::string, size_t> cursor;
    for (size_t n = 1; n <= key.size(); ++n) {
      const Range* r = of[n];
      if (!r) die("tests.txt: [" + t.name + "] gives no kind for question " + std::to_string(n));
      // the kinds of a range take turns ("series+numeric")
      std::vector<std::string> kinds;
      std::istringstream ks(r->kind);
      for (std::string k; std::getline(ks, k, '+');) kinds.push_back(trim(k));
      // One letter for the right option, "-" for a void question, or five letters that list the
      // options from most to fewest points.
      std::string entry = key[n - 1];
      // Seeded by test name and number, so a question doesn't depend on its neighbours: adding or
      // changing one leaves the others as they were. Renaming a test redraws it.
      Rng rng(hashOf(t.name + "#" + std::to_string(n)));
      Item item;
      if (kinds.size() == 1 && isGenerated(kinds[0])) {
        item = generate(kinds[0], rng, 12);
        int height = t.tall.count(int(n)) ? t.tall.at(int(n)) : t.height;
        if (kinds[0] == "data" && height) {
          // as many rows as fill the question's height
          std::vector<std::string> probe(t.options, "00");
          // Tries the largest table first and stops at the first that fits. A height of 650 starts
          // at 400 / 20 = 20 rows. Below 370 the loop doesn't run and the table of 12 rows stays;
          // if nothing fits, the one with 6 rows stays.
          for (int rows = (height - 250) / 20; rows >= 6; --rows) {
            // A fresh generator with the same seed for each try, so the result depends on the row
            // count alone and not on how many tries came before.
            Rng again(hashOf(t.name + "#" + std::to_string(n)));
            item = data(again, rows);
            Look L{t.width, height, t.options, 14};
            if (layoutQuestion(nullptr, L, t, int(n), r->section, item, probe, "") <= height) break;
          }
        }
      } else if (isGenerated(kinds[0])) {
        // The number picks the kind: with "series+numeric" odd questions are numeric and even ones
        // series. Only the first kind was tested, so a mix must be made up of generated kinds or
        // of banks, not both.
        item = generate(kinds[n % kinds.size()], rng, 12);
      } else {
        std::vector<const Item*> pool;
        for (const auto& k : kinds)
          for (const auto& i : bank(k)) pool.push_back(&i);
        // Keyed by the kind text as written, so two ranges of a test with the same kind share a
        // cursor and continue through the pool.
        size_t& cur = cursor[r->kind];
        // 0 means not started, so the stored position is one too high. In a pool of 10 with hash
        // remainder 7, cur becomes 8 and the questions take items 7, 8, 9, 0 and so on; an item
        // comes back only after the whole pool is used.
        if (cur == 0) cur = hashOf(t.name + r->kind) % pool.size() + 1;
        item = *pool[(cur++ - 1) % pool.size()];
      }
      // A void question shows wrong options alone and still skips ranked[0], so it needs one entry
      // more: six for five options. The slices taken below rely on this test.
      if (int(item.ranked.size()) < t.options + (entry == "-" ? 1 : 0))
        die("[" + t.name + "] question " + std::to_string(n) + ": its kind " + r->kind +
            " gives too few options");
      // arrange the options: the right one at the key's letter, or by the weights
      std::vector<std::string> shown(t.options);
      std::string note, right;
      // For a weighted entry the first letter is the option worth most, which the explanation
      // names as the right one.
      char letter = entry[0];
      if (entry.size() == 5) {
        if (!item.weighted)
          die("[" + t.name + "] question " + std::to_string(n) +
              " has weights but its kind has none");
        // entry[p] is the letter for rank p. "CADBE" puts the best option at C, the second at A,
        // the third at D, the fourth at B and the last at E. The letters must be A to E, without
        // repeats, in a test with five options.
        for (int p = 0; p < 5; ++p) shown[entry[p] - 'A'] = item.ranked[p];
        right = item.ranked[0];
      } else {
        // the first wrong options are the telling ones; they take random places
        size_t want = size_t(t.options) - (entry == "-" ? 0 : 1);
        std::vector<std::string> wrong(item.ranked.begin() + 1, item.ranked.begin() + 1 + want);
        // A stream of its own, marked "@" where the item used "#", so the order of options doesn't
        // shift when a generator changes its number of draws.
        Rng order(hashOf(t.name + "@" + std::to_string(n)));
        order.shuffle(wrong);
        if (entry == "-") {
          for (int i = 0; i < t.options; ++i) shown[i] = wrong[i % wrong.size()];
          note =
              "Catatan: soal ini dianulir. Tidak ada pilihan yang benar, sehingga setiap jawaban "
              "dinilai salah.";
        } else {
          int at = letter - 'A';
          if (at < 0 || at >= t.options)
            die("[" + t.name + "] key letter " + entry + " beyond the options");
          size_t w = 0;
          // The wrong options fill the places around the key's letter in shuffled order: for C the
          // row is wrong 0, wrong 1, right, wrong 2, wrong 3.
          for (int i = 0; i < t.options; ++i) shown[i] = i == at ? item.ranked[0] : wrong[w++];
          right = item.ranked[0];
        }
      }
      int height = t.tall.count(int(n)) ? t.tall.at(int(n)) : t.height;
      Look look{t.width, height, t.options, 15};
      std::string section = r->section;
      // The copy exists to be captured. The otherwise idle (void)plan in each job names it, which
      // makes [=] take it along and keeps the plans alive for the raw pointer tp.
      auto plan = plans;
      const TestPlan* tp = &t;
      jobs.push_back({pathFor(t.question, int(n)), [=] {
                        // Captures are const in this lambda, so the size and height are changed on
                        // a local copy.
                        Look L = look;
                        if (L.height) {
                          // a fixed size: shrink the text until the question fits
                          while (L.body > 12 && layoutQuestion(nullptr, L, *tp, int(n), section,
                                                               item, shown, note) > L.height)
                            --L.body;
                        }
                        // Measured again at the final size, since the loop may have ended at 12
                        // with the text still too tall. That stops the run with the path of the
                        // image, so nothing is cut off unnoticed.
                        float h =
                            layoutQuestion(nullptr, L, *tp, int(n), section, item, shown, note);
                        if (L.height && h > L.height)
                          die(pathFor(tp->question, int(n)) + ": the question needs " +
                              std::to_string(int(h)) + " pixels, has " + std::to_string(L.height));
                        // An image without a fixed height follows its content but is at least 420
                        // high.
                        int H = L.height ? L.height : std::max(420, int(std::ceil(h)));
                        Canvas c(L.width, H, white);
                        L.height = H;  // the footer goes to the bottom edge
                        layoutQuestion(&c, L, *tp, int(n), section, item, shown, note);
                        (void)plan;
                        // Tests look, not L, whose height was overwritten just above and is no
                        // longer 0 here. Images of fixed size must keep the exact height given in
                        // the plan, so only the others get the strip.
                        if (look.height) return c;
                        // on the shortest screens the top 14 units lie above the view: blank
                        Canvas framed(L.width, H + 14, white);
                        framed.draw(c, 0, 14);
                        return framed;
                      }});
      // A void question has no right option to explain, and right is left empty for it.
      if (!t.explanation.empty() && entry != "-") {
        jobs.push_back({pathFor(t.explanation, int(n)), [=] {
                          (void)plan;
                          return drawExplanation(*tp, int(n), item, letter, right);
                        }});
      }
    }
  }
}

}  // namespace kvgen
