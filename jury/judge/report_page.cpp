/*
 * Builds the HTML report page as one string from the judged rows, the facts about the tests and
 * the plan. reportPage joins the sections; the largest is the matrix, which goes from matrix
 * through matrixTable to matrixHead and matrixRow, and from there to a cell for each run and each
 * group's points. The helpers keep no state and return finished markup, so plain text has to be
 * escaped where it is put in, and markup must not be escaped again. Head and rows walk the same
 * groups and tests in the same order, which is what keeps the columns aligned.
 */
#include "report_page.h"

#include <array>
#include <cctype>
#include <utility>

#include "html_text.h"
#include "report_style.h"
#include "sandbox.h"
#include "time_chart.h"

namespace dak::jury {
namespace {

// The verdicts in the order the key shows them, with what each means to the jury.
constexpr std::array<std::pair<Verdict, const char*>, 8> verdictMeanings{{
    {Verdict::Ok, "accepted"},
    {Verdict::WrongAnswer, "wrong answer"},
    {Verdict::TimeLimit, "time limit"},
    {Verdict::MemoryLimit, "memory limit"},
    {Verdict::RuntimeError, "run-time error"},
    {Verdict::PresentationError, "presentation error"},
    {Verdict::CheckFailed, "the checker failed"},
    {Verdict::SecurityViolation, "a forbidden system call"},
}};

// The class that gives a verdict its colour: "v-ok", "v-wa", ...
std::string verdictClass(Verdict verdict) {
  std::string name = "v-" + verdictName(verdict);
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast to unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Starts with a space, so that calls can be chained directly after a tag name or another
// attribute. Only the value is escaped; the name has to be a literal that is valid as it stands.
std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + escapeHtml(value) + "\"";
}

// "groups 1–4" for the groups a dependent group waits for.
std::string independentGroups(const TestPlan& plan) {
  std::vector<int> numbers;
  for (const Group& group : plan.groups) {
    if (!group.dependent) numbers.push_back(group.number);
  }
  if (numbers.empty()) return "no group";
  if (numbers.size() == 1) return "group " + std::to_string(numbers.front());
  // A range is written only when no number is skipped: 1, 2, 3 gives "groups 1–3", but 1, 3 gives
  // "groups 1, 3", since a range would include group 2.
  bool consecutive = true;
  for (std::size_t i = 1; i < numbers.size(); ++i) consecutive = consecutive && numbers[i] == numbers[i - 1] + 1;
  if (consecutive) {
    return "groups " + std::to_string(numbers.front()) + "–" + std::to_string(numbers.back());
  }
  std::string text = "groups";
  for (std::size_t i = 0; i < numbers.size(); ++i) text += (i == 0 ? " " : ", ") + std::to_string(numbers[i]);
  return text;
}

// An unknown item count becomes "?", in the data attribute of the tests table as well as in the
// visible text, so a reader of that attribute must expect more than digits.
std::string itemsText(const TestFacts& facts) {
  return facts.items ? std::to_string(*facts.items) : "?";
}

// Units are decimal: 999 stays "999 B", while 1500 is divided by 1000 and shown in kB with one
// decimal.
std::string sizeText(std::uintmax_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " B";
  const double value = static_cast<double>(bytes);
  return value < 1e6 ? fixed(value / 1e3, 1) + " kB" : fixed(value / 1e6, 1) + " MB";
}

std::string verdictKey() {
  std::string html = "<p class=\"key\">";
  // The key lists what verdictMeanings holds, so a new verdict gets a coloured cell without an
  // explanation here until it is added to that array.
  for (const auto& [verdict, meaning] : verdictMeanings) {
    html += "<span class=\"" + verdictClass(verdict) + "\">" + verdictName(verdict) + "</span>" +
            meaning + " &nbsp; ";
  }
  return html + "· each cell: the verdict and the CPU time in seconds; hover for how the run "
                "ended and the checker's reason</p>";
}

// Which part of the matrix one table shows. On screen one table holds it all; on paper
// it is cut in two between groups, so that each part fits the page's width at a size
// that can be read.
struct MatrixPart {
  std::size_t firstGroup = 0;  // indices into the plan's groups
  std::size_t endGroup = 0;    // one past the last
  bool summary = false;        // the points, the total and the declaration follow the runs
  bool primary = false;        // the whole matrix: its cells carry the run's data
};

// The first group of the second printed part: the first part holds at least half the tests.
std::size_t printSplit(const TestPlan& plan) {
  // Adds whole groups until they hold half of the tests. With groups of 2, 3 and 5 tests the sum
  // is 2, then 5, and 2 * 5 reaches 10, so the result is 2 and the third group starts the second
  // part. If the last group is needed too, the result is the number of groups and there is no
  // second part.
  std::size_t group = 0;
  for (int tests = 0; group < plan.groups.size() && 2 * tests < plan.testCount; ++group) {
    tests += plan.groups[group].last - plan.groups[group].first + 1;
  }
  return group;
}

// The two header rows are built side by side: one cell per group in the first, and below it one
// cell per test. The colspan of a group must equal the number of test cells the inner loop adds
// for it.
std::string matrixHead(const TestPlan& plan, const MatrixPart& part) {
  std::string groups = "<tr><th rowspan=\"2\" class=\"name\">solution</th>";
  std::string tests = "<tr>";
  // Taken from the whole plan, not from the part, as a dependent group may be printed in another
  // table than the groups it waits for.
  const std::string waitsFor = independentGroups(plan);
  for (std::size_t g = part.firstGroup; g < part.endGroup; ++g) {
    const Group& group = plan.groups[g];
    const std::string points = std::to_string(group.points) + " points";
    groups += "<th class=\"group group-start" + std::string(group.dependent ? " dependent" : "") +
              "\" colspan=\"" + std::to_string(group.last - group.first + 1) + "\"" +
              (part.primary ? attribute("data-group", std::to_string(group.number)) +
                                  attribute("data-points", std::to_string(group.points)) +
                                  attribute("data-dependent", group.dependent ? "yes" : "no")
                            : std::string()) +
              attribute("title", std::string("tests ") + std::to_string(group.first) + "–" +
                                     std::to_string(group.last) + ": " + group.about) +
              ">group " + std::to_string(group.number) + "<br>" + points +
              (group.dependent ? ", once " + waitsFor + " earned " + std::to_string(plan.threshold)
                               : std::string()) +
              "</th>";
    for (int test = group.first; test <= group.last; ++test) {
      tests += "<th class=\"test-number" + std::string(test == group.first ? " group-start" : "") +
               "\">" + std::to_string(test) + "</th>";
    }
  }
  if (part.summary) {
    // Total and declaration span both header rows, so only the points need cells in the second
    // one, one for each group of the whole plan.
    groups += "<th colspan=\"" + std::to_string(plan.groups.size()) +
              "\" class=\"group-start\">points by group</th><th rowspan=\"2\">total</th>"
              "<th rowspan=\"2\">declaration</th>";
    for (const Group& group : plan.groups) {
      // The line that sets off the points is put at group number 1, which relies on the plan's
      // first group having that number; pointsCell uses the same test.
      tests += "<th class=\"test-number" + std::string(group.number == 1 ? " group-start" : "") +
               "\">" + std::to_string(group.number) + "</th>";
    }
  }
  return "<thead>" + groups + "</tr>" + tests + "</tr></thead>";
}

// How the run ended, in the words of the runner.
std::string runEnd(const TestRun& run) {
  // describeEnd takes a RunResult, while the outcome keeps a TestRun, so the fields that tell how
  // the process ended are copied back. The CPU time is not among them.
  RunResult result;
  result.exited = run.exited;
  result.exitCode = run.exitCode;
  result.signal = run.signal;
  result.wallKilled = run.wallKilled;
  result.forbiddenCall = run.forbiddenCall;
  return "the run " + describeEnd(result);
}

std::string runCell(const std::string& solution, int test, const Group& group,
                    const TestRun& run, const TestFacts& facts, bool primary) {
  const std::string end = runEnd(run);
  std::string title = solution + " on test " + std::to_string(test) + " (group " +
                      std::to_string(group.number) + ", N = " + itemsText(facts) + ")\n" +
                      verdictName(run.verdict) + ", " + fixed(run.cpuSeconds, 3) +
                      " s of CPU\n" + end;
  // For a run that did not reach the checker, judgeTest stores a sentence of this same form as the
  // reason; comparing the two keeps it from appearing twice in the tooltip.
  if (!run.reason.empty() && run.reason != end) title += "\n" + run.reason;
  // The data attributes and the tooltip give the CPU time with three decimals, the visible cell
  // with two to save width.
  const std::string data =
      primary ? attribute("data-solution", solution) + attribute("data-test", std::to_string(test)) +
                    attribute("data-verdict", verdictName(run.verdict)) +
                    attribute("data-cpu", fixed(run.cpuSeconds, 3))
              : std::string();
  return "<td class=\"run " + verdictClass(run.verdict) +
         (test == group.first ? " group-start" : "") + "\"" + data + attribute("title", title) +
         "><span class=\"verdict\">" + verdictName(run.verdict) + "</span><span class=\"time\">" +
         fixed(run.cpuSeconds, 2) + "</span></td>";
}

std::string pointsCell(const GroupOutcome& outcome, const Group& group, const TestPlan& plan,
                       bool primary) {
  // The dash also goes into data-points, so there a group that was not scored differs from one
  // with 0 points.
  const std::string shown = outcome.scored ? std::to_string(outcome.points) : "–";
  // Begins with the same text as the plain table's cell, for example "TL 14/14 -", and adds the
  // reason when the threshold was missed.
  const std::string title = groupCell(outcome) +
                            (outcome.scored ? "" : ": not scored, " + independentGroups(plan) +
                                                       " earned less than " +
                                                       std::to_string(plan.threshold));
  // The colour of the worst verdict is dropped for an unscored group, which may have passed all
  // its tests and would otherwise look like earned points.
  const std::string colour = outcome.scored ? verdictClass(outcome.worst) : "not-scored";
  const std::string data =
      primary ? attribute("data-group", std::to_string(group.number)) + attribute("data-points", shown)
              : std::string();
  return "<td class=\"points " + colour + (group.number == 1 ? " group-start" : "") + "\"" + data +
         attribute("title", title) + ">" + shown + "</td>";
}

// "as declared", "not declared", or each difference from the declaration in words.
std::string declarationCell(const Row& row) {
  // The comparison is matched by its exact words, so the text set in Row and the text here must
  // stay the same.
  if (row.comparison == "as declared") return "<td class=\"declaration as-declared\">as declared</td>";
  // Without listed differences the comparison itself is shown; this is the case of a solution that
  // was not declared.
  if (row.differences.empty()) {
    return "<td class=\"declaration not-declared\">" + escapeHtml(row.comparison) + "</td>";
  }
  std::string html = "<td class=\"declaration differs\"><ul>";
  const std::string prefix = row.outcome.name + ": ";
  for (const std::string& difference : row.differences) {
    // The function differences starts its lines with the solution's name, which the row already
    // shows. "a.cpp: total: declared 50, ..." in the row of a.cpp becomes "total: declared 50,
    // ...", and a line without that prefix is kept whole.
    const bool named = difference.compare(0, prefix.size(), prefix) == 0;
    html += "<li>" + escapeHtml(named ? difference.substr(prefix.size()) : difference) + "</li>";
  }
  return html + "</ul></td>";
}

std::string matrixRow(const Row& row, std::size_t index, const ReportData& data,
                      const TestPlan& plan, const MatrixPart& part) {
  const SolutionOutcome& o = row.outcome;
  // The swatch takes its colour from the row's position, so all tables must number the rows alike;
  // matrixTable passes the index in data.rows for each part.
  std::string html = "<tr class=\"solution\"" +
                     (part.primary ? attribute("data-solution", o.name) : std::string()) +
                     "><th class=\"name\"><span class=\"swatch\" style=\"background:" +
                     seriesColour(index) + "\"></span>" + escapeHtml(o.name) + "</th>";
  for (std::size_t g = part.firstGroup; g < part.endGroup; ++g) {
    const Group& group = plan.groups[g];
    for (int test = group.first; test <= group.last; ++test) {
      const auto t = static_cast<std::size_t>(test - 1);
      // A test without a run or without facts still gets a cell, as leaving it out would shift the
      // later columns under the wrong headers.
      if (t < o.runs.size() && t < data.tests.size()) {
        html += runCell(o.name, test, group, o.runs[t], data.tests[t], part.primary);
      } else {
        html += "<td class=\"run missing\">–</td>";
      }
    }
  }
  if (!part.summary) return html + "</tr>";
  // Goes over all groups of the plan, not just the part's own, because the summary header has a
  // column for each of them.
  for (std::size_t g = 0; g < plan.groups.size() && g < o.groups.size(); ++g) {
    html += pointsCell(o.groups[g], plan.groups[g], plan, part.primary);
  }
  // The total shown is the valuer's. The sum from the group table is a second calculation of the
  // same score, and a disagreement marks the cell and puts the other figure into its tooltip.
  const bool agree = o.valuerTotal == o.groupTotal;
  html += "<td class=\"total" + std::string(agree ? "" : " mismatch") + "\"" +
          attribute("title", agree ? "the valuer's total"
                                   : "the valuer's total; the group table gives " +
                                         std::to_string(o.groupTotal)) +
          ">" + std::to_string(o.valuerTotal) + "</td>";
  return html + declarationCell(row) + "</tr>";
}

std::string matrixTable(const ReportData& data, const TestPlan& plan, const MatrixPart& part) {
  std::string html = "<table class=\"matrix " + std::string(part.primary ? "whole" : "printed") +
                     "\">" + matrixHead(plan, part) + "<tbody>";
  for (std::size_t i = 0; i < data.rows.size(); ++i) {
    html += matrixRow(data.rows[i], i, data, plan, part);
  }
  return html + "</tbody></table>";
}

std::string matrix(const ReportData& data, const TestPlan& plan) {
  const std::size_t groups = plan.groups.size();
  const std::size_t split = printSplit(plan);
  // The whole matrix comes first and is the only one marked primary, so each run's data attributes
  // occur once on the page although its cell is printed again below.
  std::string html = "<div class=\"scroll\">" + matrixTable(data, plan, {0, groups, true, true}) +
                     "</div>" + matrixTable(data, plan, {0, split, split == groups, false});
  if (split < groups) html += matrixTable(data, plan, {split, groups, true, false});
  return html;
}

std::string testsTable(const ReportData& data, const TestPlan& plan) {
  std::string html =
      "<table class=\"tests-table\"><thead><tr><th>test</th><th>group</th><th>N</th>"
      "<th>answer</th><th>size</th></tr></thead><tbody>";
  for (const Group& group : plan.groups) {
    for (int test = group.first; test <= group.last; ++test) {
      const auto t = static_cast<std::size_t>(test - 1);
      // Ends only the loop over this group's tests; the outer loop goes on, and the check is made
      // again for the next group.
      if (t >= data.tests.size()) break;
      const TestFacts& facts = data.tests[t];
      html += "<tr class=\"test" + std::string(test == group.first ? " group-start" : "") + "\"" +
              attribute("data-test", std::to_string(test)) +
              attribute("data-group", std::to_string(group.number)) +
              attribute("data-items", itemsText(facts)) + attribute("data-answer", facts.answer) +
              attribute("data-bytes", std::to_string(facts.bytes)) + "><td>" +
              escapeHtml(inputName(test)) + "</td><td>" + std::to_string(group.number) +
              "</td><td>" + itemsText(facts) + "</td><td class=\"answer\">" +
              escapeHtml(facts.answer) + "</td><td" +
              attribute("title", std::to_string(facts.bytes) + " bytes") + ">" +
              sizeText(facts.bytes) + "</td></tr>";
    }
  }
  return html + "</tbody></table>";
}

const char* stateWords(LimitState state) {
  // There is no default, so a compiler that warns about unhandled enumerators can point here when
  // a state is added. The return below covers a value outside the enumeration.
  switch (state) {
    case LimitState::Reached: return "reached";
    case LimitState::NotReached: return "not reached";
    case LimitState::RuledOut: return "ruled out";
  }
  return "";
}

// The index n selects both the number's bounds and its name, so numberNames and the row's numbers
// must keep the same order, and n must be below numberCount.
std::string boundsCell(const GroupBounds& row, std::size_t n) {
  const NumberBounds& number = row.numbers[n];
  const std::string name = numberNames[n];
  std::string html = "<td class=\"bounds\"" + attribute("data-row", rowName(row)) +
                     attribute("data-number", name) + "><span class=\"span\">" +
                     (number.span.seen ? std::to_string(number.span.smallest) + " – " +
                                             std::to_string(number.span.largest)
                                       : std::string("no valid test")) +
                     "</span>";
  for (const BoundLimit& limit : number.limits) {
    const std::string state = stateWords(limit.state);
    std::string css = state;
    // The words double as the CSS class, which cannot contain a space: "not reached" becomes
    // "not-reached", the class that the key in boundsTable uses.
    for (char& c : css) c = c == ' ' ? '-' : c;
    const std::string whose = limit.groupsOwn ? "the group's own" : "the problem's";
    html += "<span class=\"limit " + css + "\"" + attribute("data-value", std::to_string(limit.value)) +
            attribute("data-state", state) + attribute("data-own", limit.groupsOwn ? "yes" : "no") +
            attribute("title", name + (limit.high ? " <= " : " >= ") + std::to_string(limit.value) +
                                   ", " + whose + " limit: " + state) +
            ">" + (limit.high ? "≤ " : "≥ ") + std::to_string(limit.value) +
            (limit.groupsOwn ? " (group)" : "") + "</span>";
  }
  return html + "</td>";
}

std::string boundsTable(const BoundsReport& report) {
  std::string html = "<p class=\"bounds-summary\">" + escapeHtml(boundsSummary(report)) +
                     "</p><p class=\"key\"><span class=\"limit reached\">reached</span> by a test "
                     "&nbsp; <span class=\"limit not-reached\">not reached</span> by any &nbsp; "
                     "<span class=\"limit ruled-out\">ruled out</span> by the group's own "
                     "constraint</p><table class=\"bounds-table\"><thead><tr><th>tests</th>";
  for (const char* name : numberNames) html += std::string("<th>") + name + "</th>";
  html += "</tr></thead><tbody>";
  for (const GroupBounds& row : report.rows) {
    html += "<tr class=\"bounds-row\"" + attribute("data-row", rowName(row)) + "><th>" +
            escapeHtml(rowName(row)) + "<br><span class=\"tests-range\">tests " +
            std::to_string(row.first) + "–" + std::to_string(row.last) + "</span></th>";
    // One cell per number, in the order of the header's names, also for a number without a valid
    // test, so that the columns stay in place.
    for (std::size_t n = 0; n < numberCount; ++n) html += boundsCell(row, n);
    html += "</tr>";
  }
  return html + "</tbody></table>";
}

}  // namespace

// The text of the heading and of the closing is escaped and set in pre elements, which keep its
// line breaks and aligned columns. The results of the section helpers are markup and go in as they
// are. The policy in the head has to allow inline styles, because the style sheet and the colours
// of the swatches are written into the page itself.
std::string reportPage(const ReportData& data, const TestPlan& plan) {
  const std::string title = std::string(DAK_PROBLEM_NAME) + ": the judge's report";
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      // Nothing outside the page may load, whatever text a run left in it.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
      escapeHtml(title) + "</title><style>" + reportStyle + "</style></head><body>\n";
  html += "<header><h1>" + escapeHtml(title) + "</h1><pre class=\"limits\">" +
          escapeHtml(data.heading) + "</pre></header>\n";
  html += "<section class=\"matrix-section\"><h2>Every solution on every test</h2>" + verdictKey() +
          matrix(data, plan) + "</section>\n";
  html += "<section class=\"margins\"><h2>Margins</h2><pre>" + escapeHtml(data.closing) +
          "</pre></section>\n";
  // Without rows the whole section is left out, heading included, rather than shown as an empty
  // table.
  if (!data.bounds.rows.empty()) {
    html += "<section class=\"bounds\"><h2>Bounds the tests reach</h2>" + boundsTable(data.bounds) +
            "</section>\n";
  }
  // The chart gets the same rows and tests as the matrix, together with the time limit and the
  // accepted share.
  html += "<div class=\"lower\"><section class=\"timing\"><h2>CPU time against N</h2>" +
          timeChart(data.rows, data.tests, data.timeLimit, data.acceptedShare) +
          "</section>\n<section class=\"tests\"><h2>The tests</h2>" + testsTable(data, plan) +
          "</section></div>\n</body></html>\n";
  return html;
}

}  // namespace dak::jury
