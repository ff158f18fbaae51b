/*
 * Turns each measure into one printed table row and folds its outcome into a single overall
 * result. Measures with a limit go through report, which updates that result, while info prints
 * directly and can't change it.
 */
#include "verdicts.h"

#include <cstdio>

namespace dak::bench {

std::string figure(double value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f%s", value, unit);
  return text;
}

// The comparison uses the unrounded values: 1.0304 against 1.03 prints as 1.030 and <= 1.030, yet
// is missed.
void Verdicts::atMost(const std::string& what, double measured, double limit, const char* unit) {
  report(what, figure(measured, unit), "<= " + figure(limit, unit), measured <= limit);
}

void Verdicts::atLeast(const std::string& what, double measured, double limit, const char* unit) {
  report(what, figure(measured, unit), ">= " + figure(limit, unit), measured >= limit);
}

void Verdicts::agree(const std::string& what, bool agreed) {
  report(what, agreed ? "yes" : "no", "yes", agreed);
}

void Verdicts::info(const std::string& what, double measured, const char* unit) {
  print(what, figure(measured, unit), "none", "reported");
}

void Verdicts::print(const std::string& what, const std::string& measured,
                     const std::string& limit, const char* verdict) {
  std::printf("%-42s %12s   %-14s %s\n", what.c_str(), measured.c_str(), limit.c_str(), verdict);
}

void Verdicts::report(const std::string& what, const std::string& measured,
                      const std::string& limit, bool met) {
  print(what, measured, limit, met ? "met" : "MISSED");
  // One miss keeps this false, whatever later rows bring.
  allMet_ = allMet_ && met;
}

}  // namespace dak::bench
