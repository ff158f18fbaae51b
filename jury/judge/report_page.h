// The judge's report as one web page that needs nothing but itself: every solution's run
// on every test with the points beside it, the time chart, the tests and the bounds they
// reach, and the judge's limits and margins as it printed them. It opens from a file and prints on paper.
#pragma once

#include <string>
#include <vector>

#include "bounds.h"
#include "report.h"
#include "test_facts.h"
#include "test_plan.h"

namespace dak::jury {

struct ReportData {
  std::string heading;           // the judge's first line: its limits
  std::vector<Row> rows;
  std::vector<TestFacts> tests;  // index test - 1
  double timeLimit = 0;
  double acceptedShare = 0;      // an accepted run must stay below this share of the limit
  std::string closing;           // what the judge printed after the table: the margins, the
                                 // differences and its conclusion
  BoundsReport bounds;           // which bounds the tests reach; no rows: not shown
};

std::string reportPage(const ReportData& data, const TestPlan& plan);

}  // namespace dak::jury
