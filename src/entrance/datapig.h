// The university table, filled into the app-wide `univ`, `jur` and the passing-grade table
// `pig` from the table built into the app.
#pragma once

namespace kelvora::datapig {

// Makes `univ` anew with the names of every university, in table order.
void datauniv();
// Makes `jur` and `pig` anew: an empty list in each for every entry of `univ` (so `univ` is
// filled first), then each university's majors and their grades.
void datajur();

}  // namespace kelvora::datapig
