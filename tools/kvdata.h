// Reading and checking the app's data sources (answer keys, university table) at build time.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kvdata {

// One answer key: its entries in question order ("A", "-", or "CAEBD" for a weighted question).
struct Key {
  std::string test;  // file name without ".key"
  std::string path;
  std::vector<std::string> entries;
};

struct Major {
  std::string name;
  std::string grade;  // as written, e.g. "0.3007"
  double value = 0;
};
struct University {
  std::string name;  // bytes: the curly quotes already turned into 0x93 / 0x94
  std::vector<Major> majors;
};

// Every error is one line "path: what is wrong". The readers append to it and return what
// they could read.
using Errors = std::vector<std::string>;

Key readKey(const std::string& path, Errors& errors);
// All "*.key" files of a folder, by test name.
std::map<std::string, Key> readKeys(const std::string& dir, Errors& errors);
std::vector<University> readUniversities(const std::string& path, Errors& errors);

// The rules each key and the university table must meet.
void checkKeys(const std::map<std::string, Key>& keys, Errors& errors);
void checkUniversities(const std::vector<University>& table, const std::string& path,
                       Errors& errors);

// The tests whose keys the app needs.
const std::vector<std::string>& requiredTests();

}  // namespace kvdata
