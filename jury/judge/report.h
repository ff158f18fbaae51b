// The judge's table: one row per solution, for each group its outcome and points, the
// valuer's total, the slowest accepted run and the quickest time-limit run.
#pragma once

#include <string>
#include <vector>

#include "outcome.h"

namespace dak::jury {

struct Row {
  SolutionOutcome outcome;
  std::string comparison;  // "as declared", "DIFFERS" or "not declared"
  std::vector<std::string> differences;  // each difference from the declaration, in words
};

// "OK 20", "WA 3/8 0", or "TL 14/14 -" for a dependent group that was not scored.
std::string groupCell(const GroupOutcome& group);

std::string formatTable(const std::vector<Row>& rows, const TestPlan& plan, double timeLimit);

}  // namespace dak::jury
