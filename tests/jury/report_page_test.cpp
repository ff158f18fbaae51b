// The report page built from runs made up here, rendered in headless Chromium: what a
// run's cell tells on hover, where the chart puts each run against the limit lines, the
// groups that were not scored, text from a run that must stay text, and the browser
// probe that proves no request leaves the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "outcome.h"
#include "program_run.h"
#include "report_dom.h"
#include "report_page.h"
#include "test_plan.h"

namespace {

using dak::jury::ReportData;
using dak::jury::Row;
using dak::jury::TestRun;
using dak::jury::Verdict;
using dak::testing::Element;
using dak::testing::ReportView;
using dak::testing::ScratchDir;

// What a contestant's output may put into a checker's reason, and a file name may hold.
const std::string hostileOutput = "<img src=\"http://output.invalid/a.png\">&amp;";
// The double quote would end an attribute value early, the script tag would become an element, and
// the ampersand would start a character reference if the page wrote the name unescaped.
const std::string hostileName = "a<script>document.title='x'</script>&b\"c";

// The fields not set here keep TestRun's defaults, which describe a run that exited with status 0,
// as the expected hover text of test 1 shows.
TestRun ran(Verdict verdict, double seconds, const std::string& reason) {
  TestRun run;
  run.verdict = verdict;
  run.cpuSeconds = seconds;
  run.reason = reason;
  return run;
}

// Starts from ran() and turns a normal exit into death by a signal. Both fields have to change
// together, since the default run counts as exited.
TestRun ended(Verdict verdict, double seconds, int signal, const std::string& reason) {
  TestRun run = ran(verdict, seconds, reason);
  run.exited = false;
  run.signal = signal;
  return run;
}

// Every verdict once in groups 2 and 3; everything else accepted in a tenth of a second.
std::vector<TestRun> madeUpRuns() {
  std::vector<TestRun> runs(static_cast<std::size_t>(dak::jury::testPlan().testCount),
                            ran(Verdict::Ok, 0.1, "ok: 2"));
  // Test numbers start at 1 and the vector at 0, so at(3) changes runs[2]. It returns a reference,
  // so that assignments and single fields set through it land in the vector.
  auto at = [&](int test) -> TestRun& { return runs[static_cast<std::size_t>(test - 1)]; };
  at(3) = ran(Verdict::WrongAnswer, 0.02, "wrong answer: expected 2, found 3");
  // The hostile text travels in the reason, which the page puts into the cell's title attribute,
  // so this run tests escaping inside an attribute.
  at(4) = ran(Verdict::PresentationError, 0.03,
              "presentation error: the output holds not an integer: " + hostileOutput);
  at(5) = ended(Verdict::TimeLimit, 2.0, SIGXCPU, "the run was ended by signal 24 (SIGXCPU)");
  // This is the one run above the 1.0 s limit, so it alone exercises the check that a long run is
  // drawn above the limit line.
  at(6) = ran(Verdict::TimeLimit, 0.01, "the run was stopped at the wall-clock limit");
  // A time-limit verdict with hardly any CPU time: the mark must look stopped and yet be drawn low
  // in the chart, which shows that the style follows the verdict and not the seconds.
  at(6).wallKilled = true;
  at(7) = ended(Verdict::SecurityViolation, 0.0, SIGKILL, "the run was ended at a forbidden system call (fork)");
  at(7).forbiddenCall = "fork";
  at(8) = ended(Verdict::MemoryLimit, 0.2, SIGSEGV, "the run was ended by signal 11 (SIGSEGV)");
  at(9) = ran(Verdict::RuntimeError, 0.04, "the run exited with status 3");
  at(9).exitCode = 3;
  at(11) = ran(Verdict::CheckFailed, 0.05, "the checker exited with status 6: check failed");
  return runs;
}

// N grows with the test number from 1 to a million; the sizes are made up too.
std::vector<dak::jury::TestFacts> madeUpTests() {
  std::vector<dak::jury::TestFacts> tests;
  for (int test = 1; test <= dak::jury::testPlan().testCount; ++test) {
    // The shift uses integer division: test 5 gives 100 / 54 = 1 and so N = 2, test 6 gives 120 /
    // 54 = 2 and so N = 4, and test 54 gives 2^20 = 1048576, cut to 1000000. Neighbouring tests
    // often share an N, which the chart test has to allow for.
    const long long items = test == 1 ? 1 : std::min(1000000LL, 1LL << (test * 20 / 54));
    // Test 2 carries the hostile text as its answer, which the page repeats in the data-answer
    // attribute of that test's row.
    tests.push_back({items, test == 2 ? hostileOutput : std::to_string(test), static_cast<std::uintmax_t>(test) * 100});
  }
  return tests;
}

// Every test holds N = 3, C = K = 10 and items from a = 0 to 9 with b from 1 to 5, but
// test 40, which is left out as not valid.
dak::jury::BoundsReport madeUpBounds() {
  std::vector<dak::jury::CheckedTest> tests(static_cast<std::size_t>(dak::jury::testPlan().testCount));
  for (auto& test : tests) {
    for (const auto& [number, low, high] :
         {std::tuple{dak::jury::Number::N, 3, 3}, {dak::jury::Number::C, 10, 10},
          {dak::jury::Number::K, 10, 10}, {dak::jury::Number::a, 0, 9}, {dak::jury::Number::b, 1, 5}}) {
      // Adding both ends is enough to make the span low to high. The enumerator's value is the
      // index into spans, so the order of the numbers in the list above does not matter.
      test.spans[static_cast<std::size_t>(number)].add(low);
      test.spans[static_cast<std::size_t>(number)].add(high);
    }
  }
  tests[39].problem = "2: b = 0 is outside 1..1000000000";
  return dak::jury::boundsReport(tests, dak::jury::testPlan());
}

ReportData madeUpReport() {
  const auto& plan = dak::jury::testPlan();
  // The difference is given with the solution's name in front, while the page is expected to show
  // it without that prefix in the solution's own cell.
  Row row{dak::jury::summarise(hostileName, madeUpRuns(), plan), "DIFFERS",
          {hostileName + ": total: declared 100, the valuer gave 0"}};
  row.outcome.valuerTotal = row.outcome.groupTotal;
  // The two numbers are the time limit and the half-limit in seconds, drawn as the chart's two
  // limit lines. The heading and closing texts hold markup characters so that their escaping is
  // exercised too.
  return {"the heading <line>\n", {row}, madeUpTests(), 1.0, 0.5, "the closing & lines\n",
          madeUpBounds()};
}

// One rendering for all the tests of the suite.
class ReportPageTest : public testing::Test {
 protected:
  // Without Chromium both pointers stay null. That is sound only because SetUp() then skips each
  // test before its body can dereference them.
  static void SetUpTestSuite() {
    if (dak::testing::chromium().empty()) return;
    dir_ = std::make_unique<ScratchDir>();
    dir_->write("report.html", dak::jury::reportPage(madeUpReport(), dak::jury::testPlan()));
    view_ = std::make_unique<ReportView>(dir_->path() / "report.html");
  }

  // Releases the shared objects when the suite ends instead of leaving them to static destruction
  // at program exit, the view before the directory its page was read from.
  static void TearDownTestSuite() {
    view_.reset();
    dir_.reset();
  }

  void SetUp() override { DAK_REQUIRE_CHROMIUM(); }

  // Indexing by test number works because the report has a single solution, so the run cells in
  // document order are tests 1, 2, 3 and so on. The reference stays valid after the temporary
  // vector is gone, as it points into the elements held by view_; at() throws if the page has too
  // few cells.
  const Element& cell(int test) const {
    return *view_->runCells().at(static_cast<std::size_t>(test - 1));
  }

  static std::unique_ptr<ScratchDir> dir_;
  static std::unique_ptr<ReportView> view_;
};

std::unique_ptr<ScratchDir> ReportPageTest::dir_;
std::unique_ptr<ReportView> ReportPageTest::view_;

TEST_F(ReportPageTest, TellsHowEachRunEndedAndWhyOnHover) {
  const std::string name = hostileName;
  // A title holds the place, the verdict with its CPU time, how the run ended, and the checker's
  // reason. Where the reason itself says how the run ended, as for tests 5, 6, 7 and 9, that line
  // is expected once and not twice.
  const std::vector<std::pair<int, std::string>> titles{
      {1, name + " on test 1 (group 1, N = 1)\nOK, 0.100 s of CPU\nthe run exited with status 0\nok: 2"},
      {4, name + " on test 4 (group 2, N = 2)\nPE, 0.030 s of CPU\nthe run exited with status 0\n"
                 "presentation error: the output holds not an integer: " + hostileOutput},
      {5, name + " on test 5 (group 2, N = 2)\nTL, 2.000 s of CPU\n"
                 "the run was ended by signal 24 (SIGXCPU)"},
      {6, name + " on test 6 (group 2, N = 4)\nTL, 0.010 s of CPU\n"
                 "the run was stopped at the wall-clock limit"},
      {7, name + " on test 7 (group 2, N = 4)\nSE, 0.000 s of CPU\n"
                 "the run was ended at a forbidden system call (fork)"},
      {9, name + " on test 9 (group 2, N = 8)\nRT, 0.040 s of CPU\nthe run exited with status 3"},
  };
  for (const auto& [test, title] : titles) {
    EXPECT_EQ(cell(test).attribute("title"), title) << "test " << test;
  }
  // The verdict and the seconds, here with two decimals, run together because an element's text is
  // joined without separators.
  const std::vector<std::pair<int, std::string>> shown{
      {1, "OK0.10"}, {3, "WA0.02"}, {5, "TL2.00"}, {7, "SE0.00"}, {8, "ML0.20"}, {11, "CF0.05"}};
  for (const auto& [test, text] : shown) EXPECT_EQ(cell(test).text, text) << "test " << test;
}

TEST_F(ReportPageTest, KeepsEveryTextFromARunAsText) {
  // Hostile text that was parsed as markup would show up as img or script elements, so their
  // absence is checked first; the comparisons further down check that the same text arrived
  // unchanged.
  EXPECT_EQ(view_->all("img", "").size(), 0U);
  EXPECT_EQ(view_->all("script", "").size(), 0U);
  EXPECT_EQ(view_->externalReferences(), std::vector<std::string>{});
  EXPECT_EQ(view_->rendered.requests, std::vector<std::string>{});
  EXPECT_EQ(view_->all("th", "name").at(1)->text, hostileName);
  EXPECT_EQ(view_->all("tr", "test").at(1)->attribute("data-answer"), hostileOutput);
  EXPECT_EQ(view_->all("pre", "limits").at(0)->text, "the heading <line>\n");
  EXPECT_EQ(view_->all("td", "differs").at(0)->text, "total: declared 100, the valuer gave 0");
}

// The y coordinate of a run's mark: a dot's centre, or where a cross's first stroke starts
// plus its half-height.
double markY(const Element& mark) {
  if (mark.tag == "circle") return std::stod(mark.attribute("cy"));
  const std::string d = mark.attribute("d");
  // A cross's path starts with a letter, x, a space and y, and std::stod stops at the first
  // character that is no part of the number. For a path starting "M10 20" this gives 20 + 4 = 24,
  // and markX() gives 10 + 4 = 14. The 4 must match the half-size of the crosses the page draws.
  return std::stod(d.substr(d.find(' ') + 1)) + 4;
}

double markX(const Element& mark) {
  if (mark.tag == "circle") return std::stod(mark.attribute("cx"));
  return std::stod(mark.attribute("d").substr(1)) + 4;
}

TEST_F(ReportPageTest, DrawsEachRunAgainstTheLimitLines) {
  const auto lines = view_->all("line", "limit-line");
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0]->attribute("data-seconds"), "1.000");
  EXPECT_EQ(lines[1]->attribute("data-seconds"), "0.500");
  const double limitY = std::stod(lines[0]->attribute("y1"));
  const double halfY = std::stod(lines[1]->attribute("y1"));
  EXPECT_LT(limitY, halfY);  // higher up: longer

  const auto marks = view_->seriesPoints(hostileName);
  // Has to be fatal: the loop uses a mark's index to look up the made-up run and test.
  ASSERT_EQ(marks.size(), 54U);
  const auto runs = madeUpRuns();
  const auto tests = madeUpTests();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Element& mark = *marks[i];
    EXPECT_EQ(mark.attribute("data-test"), std::to_string(i + 1));
    EXPECT_EQ(mark.attribute("data-verdict"), dak::jury::verdictName(runs[i].verdict));
    EXPECT_EQ(mark.hasClass("stopped"), runs[i].verdict == Verdict::TimeLimit) << "test " << i + 1;
    // SVG's y grows downwards, so a longer run has the smaller y. Runs between the two lines would
    // be checked by neither condition.
    if (runs[i].cpuSeconds > 1.0) {
      EXPECT_LT(markY(mark), limitY) << "test " << i + 1;
    }
    if (runs[i].cpuSeconds < 0.5) {
      EXPECT_GT(markY(mark), halfY) << "test " << i + 1;
    }
    // Compared only where N grows: tests 1 and 2, for instance, both have N = 1, so nothing is
    // required of their order along the axis.
    if (i > 0 && *tests[i].items > *tests[i - 1].items) {
      EXPECT_GT(markX(mark), markX(*marks[i - 1])) << "test " << i + 1;
    }
  }
}

TEST_F(ReportPageTest, ShowsTheGroupsThatWereNotScored) {
  std::vector<std::string> points;
  for (const Element* cell : view_->all("td", "points")) {
    if (cell->has("data-points")) points.push_back(cell->text);
  }
  // Group 2 failed, so groups 1 to 4 earned 40 and the dependent groups 5 and 6 count not.
  EXPECT_EQ(points, (std::vector<std::string>{"0", "0", "0", "20", "–", "–"}));
  std::vector<const Element*> groups;
  for (const Element* group : view_->all("th", "group")) {
    if (group->has("data-group")) groups.push_back(group);
  }
  ASSERT_EQ(groups.size(), 6U);
  EXPECT_EQ(groups[4]->attribute("data-dependent"), "yes");
  // The text is "group 5" followed directly by "20 points". Groups 1 to 4 must earn 60 before this
  // group counts, and the points expected above for them add up to 20, hence its dash.
  EXPECT_EQ(groups[4]->text, "group 520 points, once groups 1–4 earned 60");
}

// The bounds table: each limit with its state, on rows where it is known which are reached.
TEST_F(ReportPageTest, ShowsTheBoundsTheTestsReach) {
  const auto rows = view_->all("tr", "bounds-row");
  // One row for all tests and then one for each of the six groups, so a group's number is also its
  // index.
  ASSERT_EQ(rows.size(), 7U);
  EXPECT_EQ(rows[0]->attribute("data-row"), "all tests");
  EXPECT_EQ(rows[5]->attribute("data-row"), "group 5");
  // Flattens one cell into a line: the span reached, then each limit with its state, with a star
  // on limits marked as the group's own. It yields an empty string when no cell has that row and
  // number.
  auto limits = [&](const std::string& row, const std::string& number) {
    std::string shown;
    for (const std::size_t cell : select(view_->elements, "td", "bounds")) {
      const Element& element = view_->elements[cell];
      if (element.attribute("data-row") != row || element.attribute("data-number") != number) continue;
      for (const std::size_t span : select(view_->elements, "span", "limit")) {
        // select() searches the whole document, so spans belonging to other cells have to be
        // dropped here.
        if (!dak::testing::inside(view_->elements, span, cell)) continue;
        const Element& limit = view_->elements[span];
        shown += limit.attribute("data-value") + (limit.attribute("data-own") == "yes" ? "*" : "") +
                 " " + limit.attribute("data-state") + "; ";
      }
      // Keeps the cell's text up to the first "≥", which is the span, and puts it before the
      // limits collected above. The search result needs no check, because substr() with npos takes
      // the whole text.
      shown = element.text.substr(0, element.text.find("≥")) + ": " + shown;
    }
    return shown;
  };
  EXPECT_EQ(limits("all tests", "N"), "3 – 3: 1 not reached; 1000000 not reached; ");
  EXPECT_EQ(limits("all tests", "a"), "0 – 9: 0 reached; 1000000000 not reached; ");
  // Group 1's own limit of 3 is reached by the made-up N = 3, and it rules out the general maximum
  // of 1000000. In group 3 the own limit is 1000, which N = 3 does not reach.
  EXPECT_EQ(limits("group 1", "N"), "3 – 3: 1 not reached; 3* reached; 1000000 ruled out; ");
  EXPECT_EQ(limits("group 3", "N"), "3 – 3: 1 not reached; 1000* not reached; 1000000 ruled out; ");
  EXPECT_EQ(limits("group 5", "b"), "1 – 5: 0 ruled out; 1* reached; 1000000000 not reached; ");
  // The expected text comes from the same function the program provides, so this checks that the
  // page carries the summary, not how it is worded.
  EXPECT_EQ(view_->all("p", "bounds-summary").at(0)->text, dak::jury::boundsSummary(madeUpBounds()));
}

// Gives meaning to the empty request list expected of the report page: a probe that recorded
// nothing would pass there but fail here. The .invalid names never resolve, so it is the attempts
// that are recorded.
TEST(BrowserProbeTest, SeesEveryRequestAPageMakes) {
  DAK_REQUIRE_CHROMIUM();
  const ScratchDir dir;
  dir.write("page.html",
            "<!DOCTYPE html><html><head><style>body { background: "
            "url(http://style.invalid/b.png) }</style></head><body>"
            "<img src=\"http://image.invalid/a.png\"></body></html>");
  const ReportView view(dir.path() / "page.html");
  auto requests = view.rendered.requests;
  // The order in which the browser issues requests is not fixed, so they are sorted before
  // comparing.
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"http://image.invalid/a.png",
                                                "http://style.invalid/b.png"}));
  // These come in document order, the style sheet in the head first. The image is listed twice,
  // once for its tag and once for its src attribute.
  EXPECT_EQ(view.externalReferences(),
            (std::vector<std::string>{"a style sheet that loads a resource", "<img>",
                                      "img src=http://image.invalid/a.png"}));
}

}  // namespace
