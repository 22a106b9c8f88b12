// Accessors over the tables generated from content/ at build time.
#include "app/content.h"

#include <map>

#include "app/tables.h"

namespace kelvora::content {

const std::vector<std::string>& answerKey(std::string_view test) {
  // Built on the first call and kept for the whole run, so returned references stay valid;
  // std::less<> lets find take the string_view without making a string.
  static const std::map<std::string, std::vector<std::string>, std::less<>> keys = [] {
    std::map<std::string, std::vector<std::string>, std::less<>> m;
    for (std::size_t i = 0; i < raw::kKeyCount; ++i) {
      const raw::Key& k = raw::kKeys[i];
      // Assignment, not insert: if two rows name the same test, the later one wins.
      m[k.test] = std::vector<std::string>(k.entries, k.entries + k.count);
    }
    return m;
  }();
  // An unknown name still needs an object that outlives the call, as the result is a reference.
  static const std::vector<std::string> none;
  auto it = keys.find(test);
  return it == keys.end() ? none : it->second;
}

const std::vector<University>& universities() {
  static const std::vector<University> table = [] {
    std::vector<University> t;
    for (std::size_t i = 0; i < raw::kUniversityCount; ++i) {
      const raw::University& r = raw::kUniversities[i];
      University u{r.name, {}};
      for (std::size_t j = 0; j < r.count; ++j)
        u.majors.push_back({r.majors[j].name, r.majors[j].grade});
      t.push_back(std::move(u));
    }
    return t;
  }();
  return table;
}

}  // namespace kelvora::content
