/*
 * Hands the indices of a range to worker threads through one shared counter and keeps the lowest
 * index at which something happened. Both public functions wrap the caller's function in a step
 * that catches its exceptions, because one escaping a std::thread would end the process. The
 * outcome is read, and an exception rethrown, on the calling thread after the workers are joined.
 */
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace dak::jury {
namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The lowest index at which something ended the search: a found index or an exception.
class FirstEvent {
 public:
  std::size_t index() const { return index_.load(); }

  void found(std::size_t at) { record(at, nullptr); }
  void failed(std::size_t at, std::exception_ptr error) { record(at, std::move(error)); }

  // Takes no lock, so it is for use after the workers have been joined.
  std::exception_ptr error() const { return error_; }

 private:
  void record(std::size_t at, std::exception_ptr error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A lower index replaces both fields, so a find at 3 clears an exception kept from 5.
    if (at < index_.load()) {
      index_ = at;
      error_ = std::move(error);
    }
  }

  std::atomic<std::size_t> index_{none};
  std::mutex mutex_;
  std::exception_ptr error_;
};

// Runs `step` on up to `jobs` threads, each taking the next index until `step` says stop.
void runWorkers(std::size_t count, unsigned jobs, const std::function<bool(std::size_t)>& step) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count && step(i); i = next++) {
    }
  };
  // Jobs 8 and count 3 give 3 threads; a count of 0 runs the loop on the caller, where it ends at
  // once.
  const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1U), count);
  if (threads <= 1) {
    work();
    return;
  }
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

void forEachInParallel(std::size_t count, unsigned jobs,
                       const std::function<void(std::size_t)>& task) {
  FirstEvent failure;
  runWorkers(count, jobs, [&](std::size_t i) {
    if (failure.index() != none) return false;
    try {
      task(i);
    } catch (...) {
      failure.failed(i, std::current_exception());
      return false;
    }
    return true;
  });
  if (failure.error()) std::rethrow_exception(failure.error());
}

std::optional<std::size_t> firstInParallel(std::size_t count, unsigned jobs,
                                           const std::function<bool(std::size_t)>& holds) {
  FirstEvent first;
  runWorkers(count, jobs, [&](std::size_t i) {
    // Indices below the recorded one still run, since one of them may yet lower the answer.
    if (i > first.index()) return false;
    try {
      if (holds(i)) first.found(i);
    } catch (...) {
      first.failed(i, std::current_exception());
    }
    return true;
  });
  if (first.error()) std::rethrow_exception(first.error());
  if (first.index() == none) return std::nullopt;
  return first.index();
}

}  // namespace dak::jury
