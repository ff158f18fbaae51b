/*
 * Turns measured margins into a range of time limits, places given limits in it and picks a round
 * one to suggest. insideRange is the one membership test that place and suggestedMillis share, so
 * a suggested limit is also placed as inside. formatTimeLimits runs the steps in order and writes
 * them as text. Limits are in seconds; only the suggestion is in milliseconds.
 */
#include "time_limits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "judging.h"

namespace dak::jury {
namespace {

// The steps a stated limit is rounded to, roundest first, in milliseconds.
constexpr std::array<long long, 7> roundings{1000, 500, 100, 50, 10, 5, 1};

// The lower end is exclusive and the upper inclusive: for 1.2 to 3.4, a limit of 1.2 is out and
// 3.4 is in.
bool insideRange(const TimeLimitRange& range, double limit) {
  return (!range.hasAbove || limit > range.above) && (!range.hasUpTo || limit <= range.upTo);
}

std::string seconds(double value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.3f s", value);
  return text.data();
}

std::string placement(const TimeLimitRange& range, double limit) {
  switch (place(range, limit)) {
    case Placement::Inside: return "inside";
    case Placement::Outside: return "OUTSIDE";
    case Placement::BeyondMeasured: return "above what the runs measured";
  }
  return "";
}

}  // namespace

TimeLimitRange timeLimitRange(const Margins& margins) {
  TimeLimitRange range;
  // A test number of 0 means that there is no such run; the end computed from it must then be
  // ignored.
  range.hasAbove = margins.slowestOkTest != 0;
  range.above = margins.slowestOk / acceptedShare;
  range.hasUpTo = margins.quickestTimeLimitTest != 0;
  range.upTo = margins.quickestTimeLimit / hardLimitFactor;
  range.upToAtLeast = range.hasUpTo && margins.quickestTimeLimitStopped;
  return range;
}

Placement place(const TimeLimitRange& range, double limit) {
  if (insideRange(range, limit)) return Placement::Inside;
  const bool aboveUpper = range.hasUpTo && limit > range.upTo;
  // The lower end must still hold here. With a lower end of 1.0 and a floor of 3.0, a limit of 4.0
  // is beyond the measured, while 0.5 is outside.
  if (aboveUpper && range.upToAtLeast && (!range.hasAbove || limit > range.above)) {
    return Placement::BeyondMeasured;
  }
  return Placement::Outside;
}

std::optional<long long> suggestedMillis(const TimeLimitRange& range) {
  // exists() is also true for a range without ends, which has no middle to aim for.
  if (!range.exists() || (!range.hasAbove && !range.hasUpTo)) return std::nullopt;
  // The middle the suggestion keeps near: between the two ends on a logarithmic scale, or
  // as far below the upper end as an accepted run may come, or just above the lower end.
  // A millisecond at least, so that a run that took no time leaves a middle to measure from.
  const double middle = std::max(0.001, !range.hasUpTo   ? range.above
                                        : !range.hasAbove ? range.upTo * acceptedShare
                                                          : std::sqrt(range.above * range.upTo));
  // The first step with a multiple in the range wins. For 1.2 to 1.9 no whole second fits (first
  // 2, last 1); at step 500 first and last are both 3, which gives 1500.
  for (const long long step : roundings) {
    const double low = range.hasAbove ? range.above * 1000 / static_cast<double>(step) : 0;
    // Floor plus one keeps the lower end exclusive even when it is a multiple itself: 2 s at step
    // 1000 starts at k = 3.
    const auto first = static_cast<long long>(std::floor(low)) + 1;
    const auto last = range.hasUpTo
                          ? static_cast<long long>(std::floor(range.upTo * 1000 / static_cast<double>(step)))
                          : first;
    std::optional<long long> best;
    double bestDistance = 0;
    // Only the multiples next to the middle, and the ends, can be nearest to it.
    const auto near = static_cast<long long>(std::floor(middle * 1000 / static_cast<double>(step)));
    for (const long long k : {first, near, near + 1, last}) {
      if (k < first || k > last || k < 1) continue;
      const long long millis = k * step;
      // Floating-point rounding in the divisions above can let in a multiple just past an end, so
      // it is tested again in seconds.
      if (!insideRange(range, static_cast<double>(millis) / 1000)) continue;
      // Distance goes by ratio: 1 s and 4 s are equally far from a middle of 2 s. On a tie the
      // earlier candidate stays.
      const double distance = std::fabs(std::log(static_cast<double>(millis) / 1000 / middle));
      if (!best || distance < bestDistance) {
        best = millis;
        bestDistance = distance;
      }
    }
    if (best) return best;
  }
  // Reached when no whole millisecond fits, as between 1.0002 and 1.0008 s.
  return std::nullopt;
}

std::string formatTimeLimits(const Margins& margins, double stopFactor, double configured,
                             double judged) {
  const TimeLimitRange range = timeLimitRange(margins);
  std::array<char, 512> line{};
  std::snprintf(line.data(), line.size(),
                "time limits that keep every margin (time-limit runs measured up to %.2fx the "
                "time limit):\n",
                stopFactor);
  std::string text = line.data();
  if (range.hasAbove) {
    // "Twice" is fixed text: it matches the division by acceptedShare only while that share is one
    // half.
    text += "  above " + seconds(range.above) + ": twice the slowest accepted run (" +
            margins.slowestOkAt + ")\n";
  } else {
    text += "  no accepted run bounds them from below\n";
  }
  if (range.hasUpTo) {
    std::snprintf(line.data(), line.size(), "  up to %s%s: the quickest time-limit run (%s%s) / %.2f\n",
                  range.upToAtLeast ? "at least " : "", seconds(range.upTo).c_str(),
                  margins.quickestTimeLimitAt.c_str(),
                  range.upToAtLeast ? ", stopped at its CPU limit" : "", hardLimitFactor);
    text += line.data();
  } else {
    text += "  no time-limit run bounds them from above\n";
  }
  if (!range.exists()) text += "  no time limit keeps every margin\n";
  text += "  serve.cfg's time limit " + seconds(configured) + ": " + placement(range, configured) + "\n";
  if (judged != configured) {
    text += "  the time limit judged by " + seconds(judged) + ": " + placement(range, judged) + "\n";
  }
  if (const auto millis = suggestedMillis(range)) {
    text += "  suggested: time_limit_millis = " + std::to_string(*millis) + "\n";
  } else {
    text += "  suggested: none\n";
  }
  return text;
}

}  // namespace dak::jury
