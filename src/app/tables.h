// The raw data tables that the build generates from content/ (keys, university table).
#pragma once

#include <cstddef>

namespace kelvora::content::raw {

struct Key {
  const char* test;
  const char* const* entries;
  std::size_t count;
};
struct Major {
  const char* name;
  double grade;
};
struct University {
  const char* name;
  const Major* majors;
  std::size_t count;
};

extern const Key kKeys[];
extern const std::size_t kKeyCount;
extern const University kUniversities[];
extern const std::size_t kUniversityCount;

}  // namespace kelvora::content::raw
