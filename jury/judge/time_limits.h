// The time limits under which every margin holds, from the runs of the declared solutions:
// above twice the slowest accepted run, and up to the quickest time-limit run divided by
// the factor it must reach. With the time-limit runs measured to their end (judge
// --time-limits) the upper end is the real one; a run stopped at its CPU limit gives only
// a floor for it.
#pragma once

#include <optional>
#include <string>

#include "margins.h"

namespace dak::jury {

struct TimeLimitRange {
  // A limit must lie above `above` (twice the slowest accepted run) when `hasAbove`,
  bool hasAbove = false;
  double above = 0;
  // and at most `upTo` (the quickest time-limit run / hardLimitFactor) when `hasUpTo`.
  bool hasUpTo = false;
  double upTo = 0;
  bool upToAtLeast = false;  // that run was stopped at its CPU limit: the end lies higher

  bool exists() const { return !hasAbove || !hasUpTo || above < upTo; }
};

enum class Placement { Inside, Outside, BeyondMeasured };

TimeLimitRange timeLimitRange(const Margins& margins);

// Where `limit` lies: inside, outside, or above an upper end that is only a floor.
Placement place(const TimeLimitRange& range, double limit);

// One limit inside the range in whole milliseconds, as time_limit_millis states it: the
// roundest value there (whole seconds, then half seconds, tenths, ...), the one nearest the
// range's geometric middle among those; nothing when no limit keeps every margin or no run
// bounds the range at all.
std::optional<long long> suggestedMillis(const TimeLimitRange& range);

// The block the judge prints under the margins. `configured` is serve.cfg's time limit,
// `judged` the one the runs were judged by; `stopFactor` how far the runs were let go.
std::string formatTimeLimits(const Margins& margins, double stopFactor, double configured,
                             double judged);

}  // namespace dak::jury
