/*
 * Draws CPU time against N as an SVG figure with logarithmic axes and an HTML legend. The largest
 * N and the slowest run set the axis ranges first, and the same two axes then place the grid, the
 * limit lines and the runs, so that they all agree. The pieces are strings joined in painting
 * order: the grid lies underneath, the limit lines above it and the runs on top. A solution's
 * index in the rows decides both its colour and its small sideways shift, so the chart and the
 * legend must go through the rows in the same order.
 */
#include "time_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "html_text.h"

namespace dak::jury {
namespace {

// Solutions take these in row order, and seriesColour starts again from the first after the
// eighth.
constexpr std::array<const char*, 8> palette{"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                             "#9467bd", "#8c564b", "#e377c2", "#17becf"};

// The plot area in the SVG's own coordinates.
constexpr double chartWidth = 900;
constexpr double chartHeight = 450;
constexpr double plotLeft = 70;
constexpr double plotRight = 885;
constexpr double plotTop = 15;
// SVG's y grows downwards, so the bottom edge has the larger coordinate. The 50 units left below
// it hold the tick labels, at 416, and the axis title, at 438.
constexpr double plotBottom = 400;
// Runs quicker than this are drawn at it: below it a time tells nothing about the limit.
constexpr double fastestShown = 0.001;
// How far apart the series are drawn sideways, so that equal times stay visible.
constexpr double seriesSpread = 2.5;

// A logarithmic axis from `low` at coordinate `from` to `high` at `to`.
struct LogAxis {
  // Must be above zero and below high, or the logarithms in at() have no usable value.
  double low;
  double high;
  // May be larger than to: the time axis runs from plotBottom up to plotTop.
  double from;
  double to;

  // Takes the value's share of the range in decades and applies it between the two coordinates.
  // With low 1, high 1000, from 80 and to 875, the value 10 is a third of the way, at 345. Values
  // outside the range land on the nearer end instead of leaving the plot.
  double at(double value) const {
    const double clamped = std::clamp(value, low, high);
    return from + (to - from) * std::log10(clamped / low) / std::log10(high / low);
  }
};

std::string number(double value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%g", value);
  return text.data();
}

std::string coordinate(double value) { return fixed(value, 1); }

std::string seconds(double value) {
  return value < 0.1 ? number(value * 1000) + " ms" : number(value) + " s";
}

// Gives plain numbers up to 1000 and superscripts beyond: 5 gives "10⁵" and 12 gives "10¹²".
// Negative exponents leave at the first return, so the loop meets digits only and the table index
// stays within 0 to 9.
std::string powerOfTen(int exponent) {
  if (exponent <= 3) return number(std::pow(10.0, exponent));
  static constexpr std::array<const char*, 10> superscripts{"⁰", "¹", "²", "³", "⁴",
                                                            "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = "10";
  for (const char digit : std::to_string(exponent)) {
    text += superscripts[static_cast<std::size_t>(digit - '0')];
  }
  return text;
}

std::string line(double x1, double y1, double x2, double y2, const std::string& attributes) {
  return "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
         coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\" " + attributes + "></line>";
}

// The content is escaped here, but the attributes are inserted unchanged, so callers must pass
// finished markup for them.
std::string text(double x, double y, const std::string& content, const std::string& attributes) {
  return "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" " + attributes + ">" +
         escapeHtml(content) + "</text>";
}

std::string axes(const LogAxis& xAxis, const LogAxis& yAxis) {
  std::string svg = "<g class=\"axes\">";
  // The axis ends at a power of ten, but its logarithm may come out a hair below the whole number;
  // rounding keeps a plain cast from losing the last grid line.
  const int lastExponent = static_cast<int>(std::lround(std::log10(xAxis.high)));
  for (int exponent = 0; exponent <= lastExponent; ++exponent) {
    const double x = xAxis.at(std::pow(10.0, exponent));
    svg += line(x, plotTop, x, plotBottom, "class=\"grid\"");
    svg += text(x, plotBottom + 16, powerOfTen(exponent), "class=\"tick\" text-anchor=\"middle\"");
  }
  // Every power of ten, and 2 and 5 times the last one where they fit.
  std::vector<double> ticks;
  double decade = yAxis.low;
  // The small tolerance keeps a last tick that repeated multiplication has pushed just past the
  // top. For an axis from 0.001 to 4.6 the loop gives 0.001, 0.01, 0.1 and 1; the next loop then
  // adds 2, while 5 does not fit.
  for (double tick = yAxis.low; tick <= yAxis.high * (1 + 1e-9); tick *= 10) {
    ticks.push_back(tick);
    decade = tick;
  }
  for (const double step : {2.0, 5.0}) {
    if (step * decade <= yAxis.high) ticks.push_back(step * decade);
  }
  for (const double tick : ticks) {
    const double y = yAxis.at(tick);
    svg += line(plotLeft, y, plotRight, y, "class=\"grid\"");
    svg += text(plotLeft - 6, y + 4, seconds(tick), "class=\"tick\" text-anchor=\"end\"");
  }
  svg += line(plotLeft, plotBottom, plotRight, plotBottom, "class=\"axis\"");
  svg += line(plotLeft, plotTop, plotLeft, plotBottom, "class=\"axis\"");
  svg += text((plotLeft + plotRight) / 2, plotBottom + 38, "N, the number of items in the test",
              "class=\"axis-title\" text-anchor=\"middle\"");
  svg += text(16, (plotTop + plotBottom) / 2, "CPU time",
              "class=\"axis-title\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
                  coordinate((plotTop + plotBottom) / 2) + ")\"");
  return svg + "</g>";
}

// The parameter named seconds hides the function of that name in here, so the caller formats the
// label. The style sheet picks the solid or dashed stroke by the data-share text, and number()
// writes a share of one as exactly "1".
std::string limitLine(const LogAxis& yAxis, double seconds, double share, const std::string& label) {
  const double y = yAxis.at(seconds);
  return "<g class=\"limit\">" +
         line(plotLeft, y, plotRight, y,
              "class=\"limit-line\" data-seconds=\"" + fixed(seconds, 3) + "\" data-share=\"" +
                  number(share) + "\"") +
         text(plotRight - 4, y - 5, label, "class=\"limit-label\" text-anchor=\"end\"") + "</g>";
}

// One run's mark: a dot when accepted, a ring when it failed otherwise, a cross at the CPU
// time a run was stopped at for the time limit.
std::string marker(const TestRun& run, double x, double y, const std::string& attributes,
                   const std::string& title) {
  // Ends the opening tag and adds the title, which browsers show as a tooltip; both shapes below
  // append it after their own attributes and then close their element.
  const std::string rest = " " + attributes + "><title>" + escapeHtml(title) + "</title>";
  if (run.verdict == Verdict::TimeLimit) {
    struct Step {
      char command;
      double dx;
      double dy;
    };
    std::string d;
    // Two strokes, each a move and a line. Around x 100 and y 50 the path is "M96.0 46.0L104.0
    // 54.0M96.0 54.0L104.0 46.0".
    for (const Step& step : {Step{'M', -4, -4}, Step{'L', 4, 4}, Step{'M', -4, 4}, Step{'L', 4, -4}}) {
      d += step.command;
      d += coordinate(x + step.dx);
      d += ' ';
      d += coordinate(y + step.dy);
    }
    return "<path class=\"run-point stopped\" d=\"" + d + "\"" + rest + "</path>";
  }
  const char* kind = run.verdict == Verdict::Ok ? "accepted" : "failed";
  return "<circle class=\"run-point " + std::string(kind) + "\" cx=\"" + coordinate(x) +
         "\" cy=\"" + coordinate(y) + "\" r=\"3\"" + rest + "</circle>";
}

std::string series(const Row& row, std::size_t index, double dx,
                   const std::vector<TestFacts>& tests, const LogAxis& xAxis,
                   const LogAxis& yAxis) {
  const SolutionOutcome& o = row.outcome;
  std::string points;
  // Ordered by N, so the trend line runs from left to right whatever the order of the tests.
  std::map<long long, double> slowestAtN;
  for (std::size_t t = 0; t < o.runs.size() && t < tests.size(); ++t) {
    const std::optional<long long> items = tests[t].items;
    // A logarithmic axis has no place for an N below 1, so such a test, like one whose N could not
    // be read, gets neither a mark nor a share in the trend.
    if (!items || *items < 1) continue;
    const TestRun& run = o.runs[t];
    // A new N starts at 0. Tests sharing an N leave one trend point: runs of 0.2 s and 0.5 s at
    // the same N give 0.5 s, whatever their verdicts.
    double& slowest = slowestAtN[*items];
    slowest = std::max(slowest, run.cpuSeconds);
    const double x = xAxis.at(static_cast<double>(*items)) + dx;
    // Only the drawn position is raised to fastestShown; the tooltip and data-cpu keep the
    // measured time.
    const double y = yAxis.at(std::max(run.cpuSeconds, fastestShown));
    const std::string test = std::to_string(t + 1);
    points += marker(run, x, y,
                     "data-test=\"" + test + "\" data-verdict=\"" + verdictName(run.verdict) +
                         "\" data-cpu=\"" + fixed(run.cpuSeconds, 3) + "\"",
                     o.name + ", test " + test + " (N = " + std::to_string(*items) + "): " +
                         verdictName(run.verdict) + ", " + fixed(run.cpuSeconds, 3) +
                         " s of CPU");
  }
  std::string trend;
  for (const auto& [items, slowest] : slowestAtN) {
    if (!trend.empty()) trend += ' ';
    // The same shift as for the marks, so the line passes through the slowest one at each N.
    trend += coordinate(xAxis.at(static_cast<double>(items)) + dx);
    trend += ',';
    trend += coordinate(yAxis.at(std::max(slowest, fastestShown)));
  }
  return "<g class=\"series\" data-solution=\"" + escapeHtml(o.name) + "\" style=\"color:" +
         seriesColour(index) + "\"><polyline class=\"trend\" points=\"" + trend +
         "\"></polyline>" + points + "</g>";
}

// Colours come from the row's position, as in series(), and the note takes its threshold from
// fastestShown, so it follows a change of that constant.
std::string legend(const std::vector<Row>& rows) {
  std::string html = "<ul class=\"legend\">";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    html += "<li class=\"legend-entry\" data-solution=\"" + escapeHtml(rows[i].outcome.name) +
            "\"><span class=\"swatch\" style=\"background:" + seriesColour(i) + "\"></span>" +
            escapeHtml(rows[i].outcome.name) + "</li>";
  }
  return html +
         "</ul><p class=\"marker-key\">● accepted · ○ failed otherwise · × stopped for the time "
         "limit, at the CPU time it had used · the line joins the slowest run at each N · "
         "runs under " + seconds(fastestShown) + " are drawn at " + seconds(fastestShown) +
         "</p>";
}

}  // namespace

// The index wraps around, so the ninth solution shares the first one's colour. The result points
// to a string literal, which callers must not free.
const char* seriesColour(std::size_t index) { return palette[index % palette.size()]; }

std::string timeChart(const std::vector<Row>& rows, const std::vector<TestFacts>& tests,
                      double timeLimit, double acceptedShare) {
  long long largestN = 1;
  for (const TestFacts& test : tests) largestN = std::max(largestN, test.items.value_or(1));
  // Starting from the hard limit keeps both limit lines and the stopped runs in range even when
  // every run was quick.
  double slowest = hardLimitFactor * timeLimit;
  for (const Row& row : rows) {
    for (const TestRun& run : row.outcome.runs) slowest = std::max(slowest, run.cpuSeconds);
  }
  // The top is the next power of ten: a largest N of 2500 gives 10000, and 1000 stays 1000. With a
  // largest N of 1 the power would be 1, the same as low, and at() would divide by zero, hence the
  // minimum of 10. The inset of 10 at both ends keeps shifted marks off the frame.
  const LogAxis xAxis{1, std::max(10.0, std::pow(10.0, std::ceil(std::log10(static_cast<double>(largestN))))),
                      plotLeft + 10, plotRight - 10};
  // Some room above the slowest run, so that the crosses at the hard limit stay in sight.
  const LogAxis yAxis{fastestShown, std::max(10 * fastestShown, 1.15 * slowest), plotBottom,
                      plotTop};

  std::string svg = "<svg class=\"time-chart\" viewBox=\"0 0 " + number(chartWidth) + " " +
                    number(chartHeight) +
                    "\" role=\"img\" aria-label=\"CPU time of every run against the test's N\">" +
                    axes(xAxis, yAxis);
  svg += limitLine(yAxis, timeLimit, 1, "time limit " + seconds(timeLimit));
  svg += limitLine(yAxis, acceptedShare * timeLimit, acceptedShare,
                   number(acceptedShare) + "× the time limit: every accepted run stays below");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Centres the shifts on the true position: three rows get -2.5, 0 and 2.5, two rows get -1.25
    // and 1.25. The subtraction of 1 is unsigned, but with no rows the loop body never runs.
    const double dx = (static_cast<double>(i) - static_cast<double>(rows.size() - 1) / 2) * seriesSpread;
    svg += series(rows[i], i, dx, tests, xAxis, yAxis);
  }
  return "<figure class=\"chart\">" + svg + "</svg>" + legend(rows) + "</figure>";
}

}  // namespace dak::jury
