/*
 * Turns a set of checked tests into a report of which limits they reach, and that report into
 * text. checkTestSet reads and checks the plan's files; boundsReport folds the results into one
 * row for all tests and one per group; formatBounds and boundsSummary then only read the report.
 * Tests are numbered from 1 and stored at index test - 1, so the groups must list the tests from 1
 * in order, without gaps. A test with a problem adds nothing to the rows and is listed apart.
 */
#include "bounds.h"

#include <algorithm>

#include "files.h"
#include "problem_limits.h"

namespace dak::jury {
namespace {

// Indexed by Number, so the order must stay N, C, K, a, b.
constexpr std::array<Range, numberCount> problemRanges{itemsRange, budgetRange, targetRange,
                                                       startRange, gainRange};

// Checked values lie within their limits, so a test that takes a limit makes it the span's
// smallest or largest value, and comparing that one end is enough. The seen test matters because
// an empty span holds zeros, which would otherwise count as reaching a limit of 0.
BoundLimit limitOf(std::int64_t value, bool high, bool groupsOwn, const Span& span) {
  BoundLimit limit{value, high, groupsOwn, LimitState::NotReached};
  if (span.seen && (high ? span.largest : span.smallest) == value) limit.state = LimitState::Reached;
  return limit;
}

// The limits of one number in a row: the problem's, with the group's own constraint in
// place of the problem's limit it tightens (which stays in the list, ruled out).
std::vector<BoundLimit> limitsOf(Number number, const Span& span, const Group* group) {
  const Range range = problemRanges[static_cast<std::size_t>(number)];
  std::vector<BoundLimit> limits{limitOf(range.low, false, false, span),
                                 limitOf(range.high, true, false, span)};
  // A group whose maximum equals the problem's adds no entry: the problem's own limit already
  // stands for it.
  if (group != nullptr && number == Number::N && group->maxItems < range.high) {
    // Index 1 is still the high limit here, and index 0 below the low one, because sorting comes
    // last.
    limits[1].state = LimitState::RuledOut;
    limits.push_back(limitOf(group->maxItems, true, true, span));
  }
  if (group != nullptr && number == Number::b && group->minGain > range.low) {
    limits[0].state = LimitState::RuledOut;
    limits.push_back(limitOf(group->minGain, false, true, span));
  }
  // Puts the group's limit in its place: with a range of 1 to 1000 and a group maximum of 100, the
  // list 1, 1000, 100 becomes 1, 100, 1000.
  std::sort(limits.begin(), limits.end(),
            [](const BoundLimit& x, const BoundLimit& y) { return x.value < y.value; });
  return limits;
}

// Builds the row of tests first to last; a null group means all tests and is stored as group 0.
GroupBounds rowOf(const std::vector<CheckedTest>& tests, int first, int last, const Group* group) {
  GroupBounds row;
  row.group = group != nullptr ? group->number : 0;
  row.first = first;
  row.last = last;
  for (int test = first; test <= last; ++test) {
    const auto index = static_cast<std::size_t>(test - 1);
    // A test that has no entry or has a problem is skipped, so validTests can be smaller than the
    // row's test count.
    if (index >= tests.size() || !tests[index].problem.empty()) continue;
    const CheckedTest& checked = tests[index];
    ++row.validTests;
    for (std::size_t n = 0; n < numberCount; ++n) row.numbers[n].span.add(checked.spans[n]);
  }
  // The limits come after the loop over the tests because their state is read from the finished
  // spans.
  for (std::size_t n = 0; n < numberCount; ++n) {
    row.numbers[n].limits = limitsOf(static_cast<Number>(n), row.numbers[n].span, group);
  }
  return row;
}

// A dash stands for a number no valid test supplied, since the span's 0 would look like a real
// value.
std::string spanText(const Span& span, bool smallest) {
  if (!span.seen) return "-";
  return std::to_string(smallest ? span.smallest : span.largest);
}

std::string limitText(const BoundLimit& limit) {
  std::string text = std::to_string(limit.value) + (limit.groupsOwn ? " (the group's)" : "");
  switch (limit.state) {
    case LimitState::Reached: return text + " reached";
    case LimitState::NotReached: return text + " NOT reached";
    case LimitState::RuledOut: return text + " ruled out by the group's";
  }
  return text;
}

// Gives "all tests, 1-40" or "group 3, tests 5-9".
std::string testsText(const GroupBounds& row) {
  return rowName(row) + (row.group == 0 ? ", " : ", tests ") + std::to_string(row.first) + "-" +
         std::to_string(row.last);
}

// Both callers ask for this only when at least one test is invalid.
std::string leftOut(const BoundsReport& report) {
  const std::size_t count = report.invalidTests.size();
  return std::to_string(count) + (count == 1 ? " test that is not valid is" : " tests that are not valid are") +
         " left out";
}

}  // namespace

std::string rowName(const GroupBounds& row) {
  return row.group == 0 ? std::string("all tests") : "group " + std::to_string(row.group);
}

BoundsReport boundsReport(const std::vector<CheckedTest>& tests, const TestPlan& plan) {
  BoundsReport report;
  report.rows.push_back(rowOf(tests, 1, plan.testCount, nullptr));
  for (const Group& group : plan.groups) report.rows.push_back(rowOf(tests, group.first, group.last, &group));
  // Uses the same condition as rowOf, and the two must stay alike, or the list would not match
  // what the rows left out. Running over the plan once names a test a single time, though it
  // belongs to two rows.
  for (int test = 1; test <= plan.testCount; ++test) {
    const auto index = static_cast<std::size_t>(test - 1);
    if (index >= tests.size() || !tests[index].problem.empty()) report.invalidTests.push_back(test);
  }
  return report;
}

// Collects all cells first, because a column's width is known only after its longest cell.
std::string formatBounds(const BoundsReport& report) {
  std::vector<std::array<std::string, 5>> lines{{"tests", "number", "smallest", "largest", "limits"}};
  for (const GroupBounds& row : report.rows) {
    for (std::size_t n = 0; n < numberCount; ++n) {
      const NumberBounds& number = row.numbers[n];
      std::string limits;
      for (const BoundLimit& limit : number.limits) {
        limits += (limits.empty() ? "" : ", ") + limitText(limit);
      }
      // The tests are named on the first of a row's five lines; the others leave that cell empty.
      lines.push_back({n == 0 ? testsText(row) : "", numberNames[n], spanText(number.span, true),
                       spanText(number.span, false), limits});
    }
  }
  std::array<std::size_t, 5> widths{};
  for (const auto& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
  }
  std::string text =
      "bounds the tests reach: the smallest and largest value of each number, and each limit "
      "reached by a test or NOT\n";
  for (const auto& line : lines) {
    std::string shown;
    for (std::size_t i = 0; i < line.size(); ++i) {
      shown += line[i];
      // Pads to the column's width plus two spaces: "N" under the heading "number" gets 6 - 1 + 2
      // = 7. The last column gets no padding, so lines don't end in filler.
      if (i + 1 < line.size()) shown += std::string(widths[i] - line[i].size() + 2, ' ');
    }
    text += shown + "\n";
  }
  if (!report.invalidTests.empty()) text += leftOut(report) + "\n";
  return text;
}

std::string boundsSummary(const BoundsReport& report) {
  int problemReached = 0;
  int problemLimits = 0;
  int groupReached = 0;
  int groupLimits = 0;
  std::string missed;  // "group 3 (N = 1, 1000; K = 1), ..."
  for (const GroupBounds& row : report.rows) {
    std::string rowMissed;
    for (std::size_t n = 0; n < numberCount; ++n) {
      std::string values;
      for (const BoundLimit& limit : row.numbers[n].limits) {
        // A ruled-out limit counts neither as reached nor as missed, so a group can reach all its
        // limits without it.
        if (limit.state == LimitState::RuledOut) continue;
        // The row decides which pair of counters grows: group 0 feeds the problem's, any other row
        // the groups'.
        const bool reached = limit.state == LimitState::Reached;
        (row.group == 0 ? problemLimits : groupLimits) += 1;
        (row.group == 0 ? problemReached : groupReached) += reached ? 1 : 0;
        if (!reached) values += (values.empty() ? "" : ", ") + std::to_string(limit.value);
      }
      if (!values.empty()) {
        rowMissed += (rowMissed.empty() ? "" : "; ") + std::string(numberNames[n]) + " = " + values;
      }
    }
    if (!rowMissed.empty()) missed += (missed.empty() ? "" : ", ") + rowName(row) + " (" + rowMissed + ")";
  }
  std::string line = "bounds: the tests reach " + std::to_string(problemReached) + " of the " +
                     std::to_string(problemLimits) + " limits of the problem, the groups " +
                     std::to_string(groupReached) + " of their " + std::to_string(groupLimits) +
                     (missed.empty() ? "; every limit reached" : "; NOT reached: " + missed);
  if (!report.invalidTests.empty()) line += "; " + leftOut(report);
  return line + "\n";
}

TestSetCheck checkTestSet(const std::filesystem::path& dir, const TestPlan& plan) {
  TestSetCheck result;
  for (const Group& group : plan.groups) {
    for (int test = group.first; test <= group.last; ++test) {
      const std::filesystem::path file = dir / inputName(test);
      const std::optional<std::string> text = readWholeFile(file);
      CheckedTest checked;
      if (!text) {
        // An unreadable file still gets an entry below, which keeps the later tests at index test
        // - 1.
        checked.problem = "cannot read the file";
        result.problems.push_back(file.string() + ": " + checked.problem);
      } else {
        checked = checkTest(*text, {group.maxItems, group.minGain});
        // The problem already begins with its line number, so a bare colon completes "FILE:LINE:
        // what".
        if (!checked.problem.empty()) result.problems.push_back(file.string() + ":" + checked.problem);
      }
      result.tests.push_back(checked);
    }
  }
  return result;
}

}  // namespace dak::jury
