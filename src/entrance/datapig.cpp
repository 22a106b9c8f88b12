/*
 * Copies the built-in university table into app-wide lists that share one index: entry i of univ,
 * jur and pig is the same university.
 */
#include "entrance/datapig.h"

#include "app/content.h"
#include "app/values.h"

namespace kelvora::datapig {

void datauniv() {
  auto& v = app();
  v.univ.clear();
  for (const auto& u : content::universities()) v.univ.push_back(u.name);
}

void datajur() {
  auto& v = app();
  const auto& table = content::universities();
  v.jur.assign(v.univ.size(), {});
  v.pig.assign(v.univ.size(), {});
  // Bounded by both sizes: entries of univ beyond the table keep their empty lists.
  for (size_t i = 0; i < v.univ.size() && i < table.size(); ++i)
    for (const auto& major : table[i].majors) {
      v.jur[i].push_back(major.name);
      v.pig[i].push_back(major.grade);
    }
}

}  // namespace kelvora::datapig
