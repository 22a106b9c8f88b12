// The content tools' readers and rules: the input as an answer key and as the university
// table.
#include <unistd.h>

#include <cstdio>
#include <map>

#include "fuzz/fuzz.h"
#include "kvdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/kv-fuzz-content-XXXXXX";
    return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
  }();
  const std::string key = dir + "/teknis.key", table = dir + "/universities.txt";
  for (const std::string& path : {key, table}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  kvdata::Errors errors;
  std::map<std::string, kvdata::Key> keys;
  keys["teknis"] = kvdata::readKey(key, errors);
  kvdata::checkKeys(keys, errors);
  auto unis = kvdata::readUniversities(table, errors);
  kvdata::checkUniversities(unis, table, errors);
  return 0;
}
