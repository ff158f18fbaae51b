// The package end to end, as the README's main command runs it: generate and validate the
// tests, answer them with the reference, judge the six solutions, and find every one as
// its declaration says, with the time limit's margins kept; then the report page as the
// browser builds it, every cell agreeing with the judge's table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "report_dom.h"
#include "table_rows.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

// The last test of each group, as the valuer groups them.
const std::vector<int> groupEnds{2, 10, 24, 30, 44, 54};

// Every cell of the page against the table: in a group the table shows as "OK 20" every
// run passed; in one shown as "WA 6/8 0" exactly 6 runs failed, each with WA (every
// solution of the package fails a group in one way only, as its declaration says).
void expectPageAgreesWithTable(const std::filesystem::path& page, const std::string& table) {
  const dak::testing::ReportView view(page);
  const auto cells = view.runCells();
  ASSERT_EQ(cells.size(), 6U * 54U);
  EXPECT_EQ(view.all("g", "series").size(), 6U);
  EXPECT_EQ(view.all("line", "limit-line").size(), 2U);
  EXPECT_EQ(view.externalReferences(), std::vector<std::string>{});
  EXPECT_EQ(view.rendered.requests, std::vector<std::string>{});
  for (std::size_t row = 0; row < 6; ++row) {
    const std::string solution = cells[row * 54]->attribute("data-solution");
    std::istringstream words(dak::testing::tableRow(table, solution));
    std::string word;
    words >> word;  // the name
    std::size_t stopped = 0;
    for (std::size_t group = 0; group < groupEnds.size(); ++group) {
      std::string verdict;
      std::string failed = "0/0";
      std::string points;
      words >> verdict;
      if (verdict != "OK") words >> failed;
      words >> points;
      int failing = 0;
      const int first = group == 0 ? 1 : groupEnds[group - 1] + 1;
      for (int test = first; test <= groupEnds[group]; ++test) {
        const auto& cell = *cells[row * 54 + static_cast<std::size_t>(test - 1)];
        EXPECT_EQ(cell.attribute("data-solution"), solution);
        const std::string shown = cell.attribute("data-verdict");
        if (shown == "OK") continue;
        ++failing;
        EXPECT_EQ(shown, verdict) << solution << " on test " << test;
      }
      EXPECT_EQ(std::to_string(failing), failed.substr(0, failed.find('/')))
          << solution << ", group " << group + 1;
    }
    for (const auto* mark : view.seriesPoints(solution)) stopped += mark->hasClass("stopped") ? 1U : 0U;
    std::size_t timeLimits = 0;
    for (std::size_t test = 0; test < 54; ++test) {
      timeLimits += cells[row * 54 + test]->attribute("data-verdict") == "TL" ? 1U : 0U;
    }
    EXPECT_EQ(view.seriesPoints(solution).size(), 54U) << solution;
    EXPECT_EQ(stopped, timeLimits) << solution;
  }
}

TEST(JudgeEndToEndTest, EverySolutionScoresAsDeclared) {
  const ScratchDir dir;
  ASSERT_EQ(runProgram(GENERATOR_PATH, {"tests"}, dir.path()).exitStatus, 0);
  ASSERT_EQ(runProgram(VALIDATOR_PATH, {"--tests", "tests"}, dir.path()).exitStatus, 0);
  ASSERT_EQ(runProgram(ANSWERS_PATH, {DAK_KQ_PATH, "tests"}, dir.path()).exitStatus, 0);
  // Two jobs, as on the smallest machine the package is judged on.
  const auto outcome = runProgram(
      JUDGE_PATH, {"--tests", "tests", "--jobs", "2", "--report", "report.html"}, dir.path());
  std::cout << outcome.out;
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
  // Each row up to the total; the times that follow vary from run to run.
  const char* rows[][2] = {
      {"dak_kq", "OK 0 OK 20 OK 20 OK 20 OK 20 OK 20 100 "},
      {"dak_kq_bug2", "OK 0 OK 20 OK 20 OK 20 OK 20 OK 20 100 "},
      {"dak_kq_slow", "OK 0 OK 20 OK 20 OK 20 TL 14/14 0 TL 10/10 0 60 "},
      {"dak_unchecked", "OK 0 WA 6/8 0 WA 11/14 0 WA 5/6 0 WA 11/14 - WA 9/10 - 0 "},
      {"dak_vector", "OK 0 OK 20 OK 20 OK 20 OK 20 OK 20 100 "},
      {"dak_vector_unsorted", "OK 0 WA 2/8 0 WA 6/14 0 WA 3/6 0 WA 8/14 - WA 5/10 - 0 "},
  };
  for (const auto& [name, groups] : rows) {
    const std::string row = dak::testing::tableRow(outcome.out, name);
    EXPECT_TRUE(dak::testing::startsWith(row, std::string(name) + " " + groups)) << row;
    EXPECT_TRUE(dak::testing::endsWith(row, " as declared")) << row;
  }
  EXPECT_NE(outcome.out.find("must stay below 0.50x: held\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("must reach 1.50x: held\n"), std::string::npos);
  // The bounds the package's tests reach, as the README shows them.
  EXPECT_NE(outcome.out.find(
                "\nbounds: the tests reach 10 of the 10 limits of the problem, the groups 48 of "
                "their 60; NOT reached: group 1 (N = 1; C = 1, 1000000000; K = 1, 1000000000; a = "
                "1000000000; b = 1000000000), group 3 (N = 1), group 4 (N = 1; K = 1), group 5 (N = "
                "1), group 6 (N = 1)\nevery declared solution scored as declared\n"),
            std::string::npos);
  EXPECT_TRUE(dak::testing::endsWith(outcome.out, "\nreport: report.html\n"));

  if (dak::testing::chromium().empty()) {
    GTEST_SKIP() << "the judging is as declared; Chromium is not installed (apt-get install "
                    "chromium), so the report page is not checked";
  }
  expectPageAgreesWithTable(dir.path() / "report.html", outcome.out);
}

}  // namespace
