// The benchmark's table of measures: each figure with its limit and whether it was met,
// or shown for information only.
#pragma once

#include <string>

namespace dak::bench {

// A figure such as "1.125" or "6.672 MiB".
std::string figure(double value, const char* unit);

class Verdicts {
 public:
  void atMost(const std::string& what, double measured, double limit, const char* unit);
  void atLeast(const std::string& what, double measured, double limit, const char* unit);
  void agree(const std::string& what, bool agreed);
  void info(const std::string& what, double measured, const char* unit);
  bool allMet() const { return allMet_; }

  // One row of the table; the heading is a row too.
  static void print(const std::string& what, const std::string& measured,
                    const std::string& limit, const char* verdict);

 private:
  void report(const std::string& what, const std::string& measured, const std::string& limit,
              bool met);
  bool allMet_ = true;
};

}  // namespace dak::bench
