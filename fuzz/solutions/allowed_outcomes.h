// What a solution may do with a dak.in that no one vetted: the outcomes that each kind of
// solution allows, and nothing else.
#pragma once

#include <optional>
#include <string>

#include "solution_run.h"

namespace dak::fuzz {

enum class SolutionKind {
  Checked,     // dak_kq, dak_kq_bug2, dak_kq_slow: answer, or stop at a check
  Unchecked,   // dak_unchecked: answer, or refuse an N beyond its table
  Growable,    // dak_vector, dak_vector_unsorted: answer without a newline
};

// The header as the solutions read it; a value the input does not supply stays 0.
struct Header {
  int n = 0;
  int c = 0;
  int k = 0;
};

// Why the outcome is not one that the solution `name` of `kind` allows for an input with
// this header; nothing when it is allowed. A checked solution's stop must name its own
// source and the check that the header calls for.
std::optional<std::string> disallowed(const std::string& name, SolutionKind kind,
                                      const Header& header, const jury::SolutionRun& outcome);

// The check line at which a checked solution stopped, or 0 when it did not.
int stoppedAtLine(const jury::SolutionRun& outcome);

}  // namespace dak::fuzz
