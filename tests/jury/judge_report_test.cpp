// The judge's report page as the browser builds it, on a small test set of this test's
// own whose every verdict is known: each cell against the verdict its run must get, the
// points, totals, declarations, limits and margins against what the judge printed, the
// chart's series and lines, the tests, and no request leaving the page.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "report_dom.h"
#include "table_rows.h"

namespace {

using dak::testing::Element;
using dak::testing::ReportView;
using dak::testing::runProgram;
using dak::testing::ScratchDir;

constexpr int testCount = 54;
// The last test of each group, as the valuer groups them.
constexpr std::array<int, 6> groupEnds{2, 10, 24, 30, 44, 54};

int groupOf(int test) {
  int group = 1;
  while (test > groupEnds[static_cast<std::size_t>(group - 1)]) ++group;
  return group;
}

std::string numbered(int test) {
  std::array<char, 8> name{};
  std::snprintf(name.data(), name.size(), "%03d", test);
  return name.data();
}

// Odd tests are the first worked example (N = 3, answer 2), even ones a single item
// (N = 1, answer 1). Every fifth answer file holds 999 instead, the stand-in's answer, and
// every eleventh is no number at all, which the checker refuses.
bool oddTest(int test) { return test % 2 == 1; }
std::string input(int test) { return oddTest(test) ? "3 10 10\n4 3\n0 3\n9 0\n" : "1 5 5\n0 1\n"; }
std::string answer(int test) {
  if (test % 11 == 0) return "x";
  if (test % 5 == 0) return "999";
  return oddTest(test) ? "2" : "1";
}

// What the judge must find: the reference answers right, the stand-in always 999, one
// crashes before anything is checked, one writes nothing.
std::string expectedVerdict(const std::string& solution, int test) {
  if (solution == "jury_fixture_crash") return "RT";
  if (answer(test) == "x") return "CF";
  if (solution == "jury_fixture_silent") return "PE";
  const bool says999 = solution == "jury_fixture_wrong";
  return says999 == (answer(test) == "999") ? "OK" : "WA";
}

const std::vector<std::string> solutions{"dak_kq", "jury_fixture_wrong", "jury_fixture_crash",
                                         "jury_fixture_silent"};

// The lines of `text` from the one that starts with `first` up to the one that starts
// with `end`, not including it.
std::string linesBetween(const std::string& text, const std::string& first, const std::string& end) {
  const std::size_t from = text.find("\n" + first);
  const std::size_t to = text.find("\n" + end, from + 1);
  if (from == std::string::npos || to == std::string::npos) return {};
  return text.substr(from + 1, to - from);
}

// The points of each group and the total in a row of the judge's table.
std::vector<std::string> tablePoints(const std::string& row) {
  std::istringstream words(row);
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  std::vector<std::string> points;
  std::size_t at = 1;
  for (std::size_t group = 0; group < groupEnds.size() && at + 1 < tokens.size(); ++group) {
    ++at;  // past the verdict
    if (tokens[at].find('/') != std::string::npos) ++at;
    // The page shows a group that was not scored with a dash of its own.
    points.push_back(tokens[at] == "-" ? "–" : tokens[at]);
    ++at;
  }
  if (at < tokens.size()) points.push_back(tokens[at]);
  return points;
}

// One judging and one rendering for all the tests of the suite.
class JudgeReportTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (dak::testing::chromium().empty()) return;
    dir_ = std::make_unique<ScratchDir>();
    std::filesystem::create_directory(dir_->path() / "tests");
    for (int test = 1; test <= testCount; ++test) {
      dir_->write("tests/" + numbered(test) + ".dat", input(test));
      dir_->write("tests/" + numbered(test) + ".ans", answer(test) + "\n");
    }
    dir_->write("expected.txt",
                "dak_kq 100 OK OK OK OK OK OK\njury_fixture_crash 0 RT RT RT RT RT RT\n");
    // Without a memory limit: a sanitized build's own programs cannot start under one.
    judged_ = runProgram(JUDGE_PATH,
                         {"--tests", "tests", "--expected", "expected.txt", "--memory-limit", "0",
                          "--jobs", "2", "--report", "report.html", DAK_KQ_PATH,
                          JURY_FIXTURE_WRONG_PATH, JURY_FIXTURE_CRASH_PATH,
                          JURY_FIXTURE_SILENT_PATH},
                         dir_->path());
    view_ = std::make_unique<ReportView>(dir_->path() / "report.html");
  }

  static void TearDownTestSuite() {
    view_.reset();
    dir_.reset();
  }

  void SetUp() override { DAK_REQUIRE_CHROMIUM(); }

  static std::unique_ptr<ScratchDir> dir_;
  static dak::testing::Outcome judged_;
  static std::unique_ptr<ReportView> view_;
};

std::unique_ptr<ScratchDir> JudgeReportTest::dir_;
dak::testing::Outcome JudgeReportTest::judged_;
std::unique_ptr<ReportView> JudgeReportTest::view_;

TEST_F(JudgeReportTest, ShowsEveryRunWithTheVerdictTheJudgeGaveIt) {
  EXPECT_EQ(judged_.exitStatus, 1) << judged_.out << judged_.err;  // dak_kq differs
  EXPECT_TRUE(dak::testing::endsWith(judged_.out, "\nreport: report.html\n")) << judged_.out;
  const auto cells = view_->runCells();
  ASSERT_EQ(cells.size(), solutions.size() * testCount);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Element& cell = *cells[i];
    const std::string& solution = solutions[i / testCount];
    const int test = static_cast<int>(i % testCount) + 1;
    const std::string verdict = expectedVerdict(solution, test);
    EXPECT_EQ(cell.attribute("data-solution"), solution);
    EXPECT_EQ(cell.attribute("data-test"), std::to_string(test));
    EXPECT_EQ(cell.attribute("data-verdict"), verdict) << solution << " on test " << test;
    EXPECT_EQ(cell.text.substr(0, 2), verdict) << solution << " on test " << test;
    EXPECT_TRUE(cell.hasClass("v-" + std::string{static_cast<char>(std::tolower(verdict[0])),
                                                 static_cast<char>(std::tolower(verdict[1]))}));
  }
}

TEST_F(JudgeReportTest, ShowsThePointsTotalsAndDeclarationsTheJudgePrinted) {
  const auto rows = view_->all("tr", "solution");
  ASSERT_EQ(rows.size(), 3 * solutions.size());  // the whole matrix, then its two printed parts
  for (std::size_t r = 0; r < solutions.size(); ++r) {
    const std::size_t row = select(view_->elements, "tr", "solution").at(r);
    std::vector<std::string> points;
    for (const std::size_t cell : select(view_->elements, "td", "")) {
      const Element& element = view_->elements[cell];
      if (!dak::testing::inside(view_->elements, cell, row)) continue;
      if (element.hasClass("points") || element.hasClass("total")) points.push_back(element.text);
    }
    EXPECT_EQ(points, tablePoints(dak::testing::tableRow(judged_.out, solutions[r])))
        << solutions[r];
  }
  const auto declarations = view_->all("td", "declaration");
  ASSERT_GE(declarations.size(), solutions.size());
  std::string listed;
  const std::string prefix = "DIFFERS: dak_kq: ";
  std::istringstream lines(judged_.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0) listed += line.substr(prefix.size());
  }
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(declarations[0]->text, listed);
  EXPECT_EQ(declarations[1]->text, "not declared");
  EXPECT_EQ(declarations[2]->text, "as declared");
  EXPECT_EQ(view_->all("pre", "limits").at(0)->text, judged_.out.substr(0, judged_.out.find('\n') + 1));
  EXPECT_EQ(view_->all("section", "margins").at(0)->text,
            "Margins" + linesBetween(judged_.out, "margins over", "report: "));
}

TEST_F(JudgeReportTest, ChartsEverySolutionAgainstTheLimits) {
  const auto series = view_->all("g", "series");
  ASSERT_EQ(series.size(), solutions.size());
  for (std::size_t s = 0; s < solutions.size(); ++s) {
    EXPECT_EQ(series[s]->attribute("data-solution"), solutions[s]);
    const auto marks = view_->seriesPoints(solutions[s]);
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(testCount));
    for (int test = 1; test <= testCount; ++test) {
      EXPECT_EQ(marks[static_cast<std::size_t>(test - 1)]->attribute("data-verdict"),
                expectedVerdict(solutions[s], test));
    }
  }
  const auto lines = view_->all("line", "limit-line");
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0]->attribute("data-share"), "1");
  EXPECT_EQ(lines[1]->attribute("data-share"), "0.5");
  EXPECT_EQ(view_->all("li", "legend-entry").size(), solutions.size());
}

TEST_F(JudgeReportTest, ListsEveryTestWithItsGroupNAnswerAndSize) {
  const auto tests = view_->all("tr", "test");
  ASSERT_EQ(tests.size(), static_cast<std::size_t>(testCount));
  for (int test = 1; test <= testCount; ++test) {
    const Element& row = *tests[static_cast<std::size_t>(test - 1)];
    EXPECT_EQ(row.attribute("data-test"), std::to_string(test));
    EXPECT_EQ(row.attribute("data-group"), std::to_string(groupOf(test)));
    EXPECT_EQ(row.attribute("data-items"), oddTest(test) ? "3" : "1");
    EXPECT_EQ(row.attribute("data-answer"), answer(test));
    EXPECT_EQ(row.attribute("data-bytes"), std::to_string(input(test).size()));
  }
}

TEST_F(JudgeReportTest, LoadsNothingFromOutsideThePage) {
  EXPECT_EQ(view_->externalReferences(), std::vector<std::string>{});
  EXPECT_EQ(view_->rendered.requests, std::vector<std::string>{});
}

}  // namespace
