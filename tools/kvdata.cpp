/*
 * Reads answer keys and a table of universities from text files and checks them against fixed
 * rules. A key file is split into lines, then into entries, and each key is held against the rule
 * of the same name before certain pairs of keys are compared. The table goes the same way, from
 * lines to universities with their majors and then to its own checks. Problems are appended to one
 * shared error list rather than ending the work, so a run can report many at once. Readers return
 * what they could parse even after an error, so callers must look at the list before using the
 * data.
 */
#include "kvdata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

namespace kvdata {
namespace {

// Carriage returns count as blanks, so files with CRLF line ends read the same. A line of blanks
// alone gives an empty string.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Appends the file's lines only once the whole file has been read; on failure it adds one error
// and leaves the lines as they were.
bool readLines(const std::string& path, std::vector<std::string>& lines, Errors& errors) {
  // Non-blocking, so that a FIFO in the file's place cannot hold the build; only regular files
  // are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    errors.push_back(path + ": cannot be read (" + std::strerror(errno) + ")");
    return false;
  }
  // The open descriptor is examined, not the path, so the check holds for the very file that is
  // read below.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errors.push_back(path + ": cannot be read (not a regular file)");
    return false;
  }
  // The keys and the table are a few kilobytes.
  constexpr off_t kMaxBytes = 16 << 20;
  // 16 << 20 is 16 MiB. Testing the size first avoids pulling a huge file into memory.
  if (st.st_size > kMaxBytes) {
    ::close(fd);
    errors.push_back(path + ": cannot be read (far too large)");
    return false;
  }
  std::string text;
  char buf[65536];
  ssize_t n;
  // A read may return less than asked, so it repeats until 0 marks the end. EINTR is no failure,
  // only a signal in between.
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      errors.push_back(path + ": cannot be read (" + std::strerror(errno) + ")");
      return false;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // A last line without a newline still counts. Any carriage return stays on the line and is
  // dropped later as white space.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return true;
}

// A rule set per test. Question numbers are 1-based and inclusive.
struct Rule {
  const char* test;
  int count;
  const char* letters;       // letters a single-letter entry may be
  int singleTo;              // entries 1..singleTo are single letters (or "-" where allowed)
  bool allLettersInSingles;  // every letter of `letters` occurs among them
  int weightedFrom;          // entries weightedFrom..count are orderings of A-E (0: none)
  // Orderings and "-" entries are not counted, so the five numbers must add up to the entries that
  // are single letters.
  std::vector<int> counts;   // exact count of each of A..E among all entries (empty: any)
  std::vector<int> dashes;   // the only entries that are "-"
  std::vector<std::pair<int, int>> sectionsWithAllLetters;
};

// Rows follow the field order of Rule. Where counts are given they must sum to the entry count
// less the dashes, or no key could pass: saintek4 has 10 + 13 + 14 + 13 + 8 = 58, which is 60 less
// entries 46 and 60.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> r = {
      {"teknis", 100, "ABCDE", 100, true, 0, {}, {}, {}},
      {"manajerial", 25, "ABCDE", 25, true, 0, {}, {}, {}},
      {"sosio", 20, "ABCDE", 20, true, 0, {}, {}, {}},
      {"skd1", 110, "ABCDE", 65, true, 66, {}, {}, {}},
      {"skd2", 110, "ABCDE", 65, true, 66, {}, {}, {}},
      {"tpa1", 45, "ABCD", 45, false, 0, {}, {}, {}},
      {"tpa2", 45, "ABCD", 45, false, 0, {}, {}, {}},
      {"tbi1", 20, "ABCD", 20, false, 0, {}, {}, {}},
      {"tbi2", 20, "ABCD", 20, false, 0, {}, {}, {}},
      {"saintek1", 60, "ABCDE", 60, false, 0, {14, 12, 10, 9, 15}, {}, {}},
      {"saintek2", 60, "ABCDE", 60, false, 0, {10, 21, 12, 11, 6}, {}, {}},
      {"saintek3", 60, "ABCDE", 60, false, 0, {10, 4, 13, 19, 14}, {}, {}},
      {"saintek4", 60, "ABCDE", 60, false, 0, {10, 13, 14, 13, 8}, {46, 60}, {}},
      {"tkpa1", 90, "ABCDE", 90, false, 0, {18, 16, 23, 19, 14}, {}, {{1, 45}, {46, 90}}},
      {"tkpa2", 90, "ABCDE", 90, false, 0, {17, 19, 18, 22, 14}, {}, {{1, 45}, {46, 90}}},
      {"tkpa3", 90, "ABCDE", 90, false, 0, {20, 22, 15, 18, 15}, {}, {{1, 45}, {46, 90}}},
      {"tkpa4", 90, "ABCDE", 90, false, 0, {15, 21, 24, 14, 16}, {}, {{1, 45}, {46, 90}}},
  };
  return r;
}

std::string joinInts(const std::vector<int>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
  return s;
}

// Needs five numbers, one for each of A to E; the text starts like "14 A, 12 B".
std::string countsText(const std::vector<int>& c) {
  std::string s;
  for (int i = 0; i < 5; ++i) s += (i ? ", " : "") + std::to_string(c[i]) + " " + char('A' + i);
  return s;
}

// Sorting a copy makes every valid ordering equal to "ABCDE": "BADCE" passes, while "AABCD" has a
// repeat and fails.
bool isOrdering(const std::string& e) {
  if (e.size() != 5) return false;
  std::string s = e;
  std::sort(s.begin(), s.end());
  return s == "ABCDE";
}

// Goes through the entries by question number, then checks what concerns the key as a whole. Apart
// from a wrong length, each fault is noted and checking goes on.
void checkKey(const Rule& r, const Key& k, Errors& errors) {
  auto fail = [&](const std::string& what) { errors.push_back(k.path + ": " + what); };
  const auto& e = k.entries;
  if (static_cast<int>(e.size()) != r.count) {
    fail("must hold " + std::to_string(r.count) + " entries, holds " + std::to_string(e.size()));
    // The loops below index entries up to r.count, so a shorter key must stop here; in one of the
    // wrong length the positions would mean little anyway.
    return;
  }
  std::string letters = r.letters;
  std::set<char> seen;
  for (int q = 1; q <= r.count; ++q) {
    const std::string& x = e[q - 1];
    std::string at = "entry " + std::to_string(q) + " (\"" + x + "\")";
    // Dash positions are settled first, as "-" would fail the letter test further down.
    bool dash = std::find(r.dashes.begin(), r.dashes.end(), q) != r.dashes.end();
    if (dash) {
      if (x != "-") fail(at + " must be \"-\" (no answer can match)");
      continue;
    }
    if (r.weightedFrom && q >= r.weightedFrom) {
      if (!isOrdering(x))
        fail(at + " must list the five letters A-E once each, 5 points down to 1 point");
      continue;
    }
    // Caught ahead of the letter test so that the message can name the places where a dash may
    // stand.
    if (x == "-") {
      fail(at + ": \"-\" is allowed only at entries " +
           (r.dashes.empty() ? std::string("none") : joinInts(r.dashes)));
      continue;
    }
    if (x.size() != 1 || letters.find(x[0]) == std::string::npos) {
      fail(at + " must be one letter of " + letters);
      continue;
    }
    // Only letters that passed the test above get in, so the size of the set can be compared with
    // the number of letters.
    if (q <= r.singleTo) seen.insert(x[0]);
  }
  if (r.allLettersInSingles && static_cast<int>(seen.size()) != static_cast<int>(letters.size()))
    fail("every letter " + letters + " must occur among entries 1-" + std::to_string(r.singleTo));
  if (!r.counts.empty()) {
    std::vector<int> c(5, 0);
    // An ordering is five characters long and "-" lies outside A to E, so neither adds to the
    // counts.
    for (const auto& x : e)
      if (x.size() == 1 && x[0] >= 'A' && x[0] <= 'E') ++c[x[0] - 'A'];
    if (c != r.counts)
      fail("letter counts must be " + countsText(r.counts) + ", are " + countsText(c));
  }
  for (auto [from, to] : r.sectionsWithAllLetters) {
    std::set<char> s;
    for (int q = from; q <= to; ++q)
      if (e[q - 1].size() == 1) s.insert(e[q - 1][0]);
    if (s.size() != 5)
      fail("every letter A-E must occur in entries " + std::to_string(from) + "-" +
           std::to_string(to));
  }
}

// Positions that only one key has count as different: 110 entries against 108, the first 108
// alike, gives 2.
int differing(const Key& a, const Key& b) {
  int n = 0;
  size_t m = std::max(a.entries.size(), b.entries.size());
  for (size_t i = 0; i < m; ++i)
    if (i >= a.entries.size() || i >= b.entries.size() || a.entries[i] != b.entries[i]) ++n;
  return n;
}

// "UPN “VETERAN”" in the source becomes the Windows-1252 bytes in the app.
std::string toWindows1252Quotes(const std::string& s, bool& otherNonAscii) {
  std::string out;
  // Each curly quote takes three bytes in UTF-8 and becomes one byte here. Other bytes are copied
  // unchanged; one at 0x80 or above sets the flag, which is never cleared here, so the caller must
  // start it at false.
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 3, "\xE2\x80\x9C") == 0) {
      out += '\x93';
      i += 3;
    } else if (s.compare(i, 3, "\xE2\x80\x9D") == 0) {
      out += '\x94';
      i += 3;
    } else {
      if (static_cast<unsigned char>(s[i]) >= 0x80) otherNonAscii = true;
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

// Taken from the rules, so a new rule row makes its key file required too. The list is built on
// first use and keeps the rules' order.
const std::vector<std::string>& requiredTests() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> v;
    for (const auto& r : rules()) v.push_back(r.test);
    return v;
  }();
  return t;
}

// The file's stem names the test, so "skd1.key" is matched with the rule "skd1". An unreadable
// file gives a key with path and test but no entries.
Key readKey(const std::string& path, Errors& errors) {
  Key k;
  k.path = path;
  k.test = std::filesystem::path(path).stem().string();
  std::vector<std::string> lines;
  if (!readLines(path, lines, errors)) return k;
  for (size_t ln = 0; ln < lines.size(); ++ln) {
    std::string line = lines[ln];
    // A "#" starts a comment anywhere in the line, even in the middle of a word.
    if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream words(line);
    std::string w;
    while (words >> w) {
      if (w.back() == ':') {  // "11:" labels the entry that follows
        std::string num = w.substr(0, w.size() - 1);
        char* end = nullptr;
        long n = std::strtol(num.c_str(), &end, 10);
        // A label adds no entry; it only confirms the count so far. After ten entries "11:" fits,
        // while "12:" shows that one was lost. "1x:" and a bare ":" are refused as well.
        if (num.empty() || *end || n != static_cast<long>(k.entries.size()) + 1)
          errors.push_back(path + ":" + std::to_string(ln + 1) + ": label \"" + w +
                           "\" but the next entry is number " +
                           std::to_string(k.entries.size() + 1));
        continue;
      }
      k.entries.push_back(w);
    }
  }
  return k;
}

// An unreadable key file is still stored, without entries, so checkKeys reports its length rather
// than calling it missing.
std::map<std::string, Key> readKeys(const std::string& dir, Errors& errors) {
  std::map<std::string, Key> keys;
  std::error_code ec;
  // If the directory cannot be opened, ec is set and the loop has nothing to visit; the error
  // follows after it.
  for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
    if (f.path().extension() != ".key") continue;
    Key k = readKey(f.path().string(), errors);
    keys[k.test] = k;
  }
  if (ec) errors.push_back(dir + ": cannot be read");
  return keys;
}

void checkKeys(const std::map<std::string, Key>& keys, Errors& errors) {
  for (const auto& r : rules()) {
    auto it = keys.find(r.test);
    if (it == keys.end()) {
      errors.push_back(std::string(r.test) + ".key: missing (every test needs its key)");
      continue;
    }
    checkKey(r, it->second, errors);
  }
  // Compares two keys position by position. A negative number asks only that they are not
  // identical. A missing key was already reported above, so its pairs are passed over.
  auto pair = [&](const char* a, const char* b, int exactly) {
    auto ia = keys.find(a), ib = keys.find(b);
    if (ia == keys.end() || ib == keys.end()) return;
    int d = differing(ia->second, ib->second);
    if (exactly >= 0 && d != exactly)
      errors.push_back(ib->second.path + ": must differ from " + a + ".key in exactly " +
                       std::to_string(exactly) + " entries, differs in " + std::to_string(d));
    if (exactly < 0 && d == 0)
      errors.push_back(ib->second.path + ": must differ from " + a + ".key");
  };
  // Of 110 entries 95 must differ, so exactly 15 are the same in both.
  pair("skd1", "skd2", 95);
  pair("tpa1", "tpa2", -1);
  pair("tbi1", "tbi2", -1);
  const char* tkpa[] = {"tkpa1", "tkpa2", "tkpa3", "tkpa4"};
  // Starting j after i takes each pair once and never a key with itself, six pairs in all.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) pair(tkpa[i], tkpa[j], -1);
}

// A line at the left margin opens a university, and indented lines below it are its majors,
// written as name | grade. Faulty lines are reported by number and reading goes on.
std::vector<University> readUniversities(const std::string& path, Errors& errors) {
  std::vector<University> table;
  std::vector<std::string> lines;
  if (!readLines(path, lines, errors)) return table;
  for (size_t ln = 0; ln < lines.size(); ++ln) {
    const std::string& raw = lines[ln];
    std::string at = path + ":" + std::to_string(ln + 1) + ": ";
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // Indentation is read from the raw line, since trimming has removed it from the other one.
    bool indented = raw[0] == ' ' || raw[0] == '\t';
    bool nonAscii = false;
    if (!indented) {
      University u;
      u.name = toWindows1252Quotes(line, nonAscii);
      if (nonAscii) errors.push_back(at + "only ASCII and the curly quotes may stand in a name");
      table.push_back(u);
      continue;
    }
    if (table.empty()) {
      errors.push_back(at + "a major before the first university");
      continue;
    }
    // The last bar separates the grade, so a name may hold bars itself: "A | B | 0.35" gives the
    // name "A | B" and the grade "0.35".
    auto bar = line.rfind('|');
    if (bar == std::string::npos) {
      errors.push_back(at + "a major needs \"| grade\"");
      continue;
    }
    Major m;
    m.name = toWindows1252Quotes(trim(line.substr(0, bar)), nonAscii);
    m.grade = trim(line.substr(bar + 1));
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older value would be taken
    // for a failure here.
    errno = 0;
    m.value = std::strtod(m.grade.c_str(), &end);
    // *end catches text left after the number, as in "0.3x". The major is added to the table even
    // so, which keeps the later count of majors right.
    if (m.grade.empty() || *end || errno)
      errors.push_back(at + "grade \"" + m.grade + "\" is not a number");
    if (nonAscii) errors.push_back(at + "only ASCII and the curly quotes may stand in a name");
    table.back().majors.push_back(m);
  }
  return table;
}

void checkUniversities(const std::vector<University>& t, const std::string& path, Errors& errors) {
  auto fail = [&](const std::string& what) { errors.push_back(path + ": " + what); };
  if (t.size() != 67) fail("must list 67 universities, lists " + std::to_string(t.size()));
  if (!t.empty() && t[0].majors.size() != 31)
    fail("university 1 must have 31 majors, has " + std::to_string(t[0].majors.size()));
  for (size_t i = 0; i < t.size(); ++i) {
    const auto& u = t[i];
    std::string who = "university " + std::to_string(i + 1) + " \"" + u.name + "\"";
    if (std::any_of(u.name.begin(), u.name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      fail(who + " must be written in capitals");
    // The comparison must be strictly less, so a repeated name is reported as well. It goes by
    // byte value, which puts the quote bytes after the ASCII letters.
    if (i > 0 && !(t[i - 1].name < u.name))
      fail(who + " is out of alphabetical order (after \"" + t[i - 1].name + "\")");
    if (u.majors.empty()) fail(who + " has no majors");
    // Both ends are excluded. Written as a negated test, it also refuses a grade that parsed as
    // NaN.
    for (const auto& m : u.majors)
      if (!(m.value > 0 && m.value < 1))
        fail(who + ": grade " + m.grade + " of " + m.name + " must be a fraction between 0 and 1");
    bool quoted = false;
    auto open = u.name.find('\x93');
    if (open != std::string::npos) {
      auto close = u.name.find('\x94', open);
      // The closing quote must come after the opening one with at least one byte between, so an
      // empty pair does not count.
      quoted = close != std::string::npos && close > open + 1;
    }
    // True for the last two rows, 65 and 66 of 67 counted from zero. Adding to i instead of taking
    // 2 from the unsigned size avoids a wrap-around in a table of one row.
    bool mustQuote = i + 2 >= t.size();
    if (mustQuote && !quoted)
      fail(who + " must hold a word between the curly quotes (bytes 0x93 and 0x94)");
  }
}

}  // namespace kvdata
