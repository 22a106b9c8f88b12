/*
 * Reads a package's small text files, weighs its two test results into one percentage and compares
 * that with the target's grade. Everything is computed on each call, and nothing is cached or
 * written.
 */
#include "entrance/estimate.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/files.h"
#include "app/form.h"

namespace kelvora {

namespace {

std::string twoDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%0.2f", v);
  return buf;
}

std::string named(const char* stem, int n) { return stem + std::to_string(n) + ".data"; }

// A target university that a package can use: a file that holds a name, not "0" or nothing.
std::optional<std::string> targetUniv(int n) {
  auto text = readText(named("univ", n));
  if (!text || text->empty() || *text == "0") return std::nullopt;
  return text;
}

}  // namespace

PackageEstimate packageEstimate(int n) {
  PackageEstimate e;
  int t = n;
  auto univ = targetUniv(n);
  // From here t selects the target's files (major and grade), while the result files below stay
  // those of package n.
  if (!univ && n != 1) {
    t = 1;
    univ = targetUniv(1);
  }
  if (univ) {
    e.univ = *univ;
    e.major = readText(named("jur", t)).value_or("");
  }
  // The file holds a fraction: 0.45 becomes 45 percent.
  e.grade = readNumber(named("pig", t)) * 100;

  const double tkdBenar = readNumber(named("tkdbenar", n));
  const double tkdSalah = readNumber(named("tkdsalah", n));
  const double a = readNumber(named("tkpabenar", n));
  const double b = readNumber(named("tkpasalah", n));
  const double c = tkdBenar + readNumber(named("tkpa46benar", n));
  const double d = tkdSalah + readNumber(named("tkpa46salah", n));

  // With a = 45 and b = 18 this is 162 / 180, so "90.00"; a wrong answer costs a quarter of a
  // right one.
  e.pg = twoDecimals((4 * a - b) / jsoal * 100);
  e.pg2 = (4 * c - d) / jsoal2 * 100;
  // Uses pg as rounded but pg2 in full: 90.00 and 50 give 27 + 35, so "62.00". The comparison
  // below also uses the rounded text, and an equal grade is not green.
  e.skor = twoDecimals(std::strtod(e.pg.c_str(), nullptr) * 0.3 + e.pg2 * 0.7);
  e.green = e.grade < std::strtod(e.skor.c_str(), nullptr);
  e.shown = e.skor + "%";
  // A missing test is named instead; the colour stays that of the estimate.
  const bool noTkd = tkdBenar == 0 && tkdSalah == 0, noTkpa = a == 0 && b == 0;
  // The case of both missing comes first, since either single check would match it too. The tkpa46
  // counts play no part in these checks.
  if (noTkd && noTkpa)
    e.shown = "Kerjakan soal TKPA & TKD";
  else if (noTkd)
    e.shown = "Kerjakan TKD";
  else if (noTkpa)
    e.shown = "Kerjakan TKPA";
  return e;
}

}  // namespace kelvora
