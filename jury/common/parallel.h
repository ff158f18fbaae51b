// Work spread over threads for the jury's tools: every index of a range, or the first
// index of a range that holds a property, found as if the indices were tried in order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace dak::jury {

// Calls task(i) for every i below count on `jobs` threads. The first exception a task
// throws stops the handing out of further indices and is rethrown once all threads end.
void forEachInParallel(std::size_t count, unsigned jobs,
                       const std::function<void(std::size_t)>& task);

// The lowest i below count for which holds(i) is true, or nothing. Indices are handed
// out in order and none beyond a found one is started, so the answer and every call made
// below it are those of a loop in order. An exception at an index below the answer is
// rethrown, as the loop in order would have met it first.
std::optional<std::size_t> firstInParallel(std::size_t count, unsigned jobs,
                                           const std::function<bool(std::size_t)>& holds);

}  // namespace dak::jury
