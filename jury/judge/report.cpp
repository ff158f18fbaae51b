/*
 * Lays out the judge's results as a plain-text table. formatTable first collects all cells as
 * strings, then measures the columns, and only then joins the lines, because a column's width
 * depends on its longest cell. groupCell is also used outside this table, by the report page for
 * its tooltips.
 */
#include "report.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace dak::jury {
namespace {

// Gives the time and its share of the limit: 1.5 s under a limit of 2 s becomes "1.500 s 0.75x".
// Test 0 means there was no such run.
std::string timeCell(double seconds, int test, double timeLimit) {
  if (test == 0) return "-";
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.3f s %.2fx", seconds, seconds / timeLimit);
  return text.data();
}

}  // namespace

std::string groupCell(const GroupOutcome& group) {
  // The worst verdict stays Ok when nothing failed, so a passed group starts with the name of Ok
  // and needs no count.
  std::string cell = verdictName(group.worst);
  if (group.failed > 0) {
    cell.append(" ").append(std::to_string(group.failed)).append("/").append(std::to_string(group.tests));
  }
  // A group that was not scored gets a dash, to tell it from one that was scored and earned 0.
  cell.append(" ").append(group.scored ? std::to_string(group.points) : "-");
  return cell;
}

std::string formatTable(const std::vector<Row>& rows, const TestPlan& plan, double timeLimit) {
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> header{"solution"};
  for (const Group& group : plan.groups) header.push_back("group " + std::to_string(group.number));
  for (const char* title : {"total", "slowest OK", "quickest TL", "declaration"}) {
    header.emplace_back(title);
  }
  cells.push_back(header);
  for (const Row& row : rows) {
    const SolutionOutcome& o = row.outcome;
    std::vector<std::string> line{o.name};
    for (const GroupOutcome& group : o.groups) line.push_back(groupCell(group));
    line.push_back(std::to_string(o.valuerTotal));
    line.push_back(timeCell(o.slowestOk, o.slowestOkTest, timeLimit));
    // "wall clock" appears only when no run was over the limit by CPU time; otherwise the quickest
    // of those is shown and the wall-clock stops are not mentioned.
    line.push_back(o.quickestTimeLimitTest == 0 && o.wallStopped > 0
                       ? "wall clock"
                       : timeCell(o.quickestTimeLimit, o.quickestTimeLimitTest, timeLimit));
    line.push_back(row.comparison);
    cells.push_back(line);
  }
  // The header fixes the number of columns, so an outcome must not have more groups than the plan,
  // or its line would run past the widths.
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& line : cells) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
  }
  std::string table;
  for (const auto& line : cells) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
      text += line[i];
      // Pads to the column's width plus two: a 5-character cell in a column of 8 gets 5 spaces.
      // The last cell gets none, so lines have no trailing padding.
      if (i + 1 < line.size()) text += std::string(widths[i] - line[i].size() + 2, ' ');
    }
    table += text + "\n";
  }
  return table;
}

}  // namespace dak::jury
