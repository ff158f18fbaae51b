// Reading the judge's table in tests: its columns are padded to line up, so a row is
// compared with its spaces folded to one.
#pragma once

#include <sstream>
#include <string>

namespace dak::testing {

// The row of `solution` with each run of spaces folded to one space; empty when missing.
inline std::string tableRow(const std::string& table, const std::string& solution) {
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string folded;
    for (std::string word; words >> word;) folded += (folded.empty() ? "" : " ") + word;
    if (folded.compare(0, solution.size() + 1, solution + " ") == 0) return folded;
  }
  return {};
}

inline bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

inline bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace dak::testing
