// The report's time chart: every run's CPU time against its test's N, one series per
// solution, with the time limit and the share of it an accepted run must stay below drawn
// across, as inline SVG with its legend.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report.h"
#include "test_facts.h"

namespace dak::jury {

// The colour of the index-th solution's series, also shown beside its row of the matrix.
const char* seriesColour(std::size_t index);

// `tests` holds the facts of every test, index test - 1; `acceptedShare` is the share of
// the time limit that an accepted run must stay below.
std::string timeChart(const std::vector<Row>& rows, const std::vector<TestFacts>& tests,
                      double timeLimit, double acceptedShare);

}  // namespace dak::jury
