/*
 * Judges one finished run against its input's header, returning a reason when the outcome is not
 * allowed. The kind of solution picks the rules: a checked one answers within the limits or aborts
 * with the expected assertion report, and the others must exit with 0, except that an unchecked
 * one must refuse an N above nmax. Every accepted answer passes the same tests of standard error
 * and of the count in dak.out.
 */
#include "allowed_outcomes.h"

#include <csignal>
#include <cstdlib>

#include "problem.h"

namespace dak::fuzz {
namespace {

// Compared as text with the assertion report, so both strings must match the solutions' assert
// expressions character for character.
const char* const headerCheck = "N >= 1 && N <= nmax && C >= 1 && C <= inf && K >= 1 && K <= inf";
const char* const itemCheck = "a >= 0 && a <= inf && b >= 0 && b <= inf";

// The exit status, or -1 when the process ended by a signal.
int exitStatus(const jury::SolutionRun& run) { return run.result.exited ? run.result.exitCode : -1; }

// dak.out, empty when it was not written.
std::string answerOf(const jury::SolutionRun& run) { return run.output.value_or(""); }

bool withinLimits(const Header& header) {
  return header.n >= 1 && header.n <= nmax && header.c >= 1 && header.c <= inf &&
         header.k >= 1 && header.k <= inf;
}

// The count in dak.out: decimal digits, then a newline when `newline`, and at most N.
std::optional<std::string> badAnswer(const jury::SolutionRun& outcome, const Header& header,
                                     bool newline) {
  std::string text = answerOf(outcome);
  if (newline) {
    if (text.empty() || text.back() != '\n') {
      return "dak.out does not end with a newline";
    }
    // Only one newline is taken off: "12\n" leaves "12", while "12\n\n" still fails the digit test
    // below.
    text.pop_back();
  }
  // At most seven digits keeps the value, up to 9999999, within what atoi can convert.
  if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != text.npos) {
    return "dak.out does not hold a count";
  }
  // A negative N counts as 0, so with N = -3 the only count allowed is 0.
  if (std::atoi(text.c_str()) > (header.n > 0 ? header.n : 0)) {
    return "the count is more than N";
  }
  return std::nullopt;
}

std::optional<std::string> answered(const jury::SolutionRun& outcome, const Header& header,
                                    bool newline) {
  if (!outcome.errorOutput.empty()) {
    return "standard error is not empty";
  }
  return badAnswer(outcome, header, newline);
}

std::optional<std::string> checkedOutcome(const std::string& name, const Header& header,
                                          const jury::SolutionRun& outcome) {
  if (exitStatus(outcome) == 0) {
    if (!withinLimits(header)) {
      return "answered a header outside the limits";
    }
    return answered(outcome, header, true);
  }
  if (outcome.result.signal != SIGABRT) {
    return "ended neither with an answer nor at a check";
  }
  if (!answerOf(outcome).empty()) {
    return "stopped at a check after writing dak.out";
  }
  const bool headerFails = !withinLimits(header);
  const std::string where = name + ".cpp:" + (headerFails ? "27" : "31") + ": ";
  const std::string what =
      std::string("Assertion `") + (headerFails ? headerCheck : itemCheck) + "' failed.";
  if (outcome.errorOutput.find(where) == std::string::npos ||
      outcome.errorOutput.find(what) == std::string::npos) {
    return "the assertion report is not that of the expected check";
  }
  return std::nullopt;
}

}  // namespace

int stoppedAtLine(const jury::SolutionRun& outcome) {
  if (outcome.result.signal != SIGABRT) {
    return 0;
  }
  // An abort whose report names neither line also gives 0.
  return outcome.errorOutput.find(".cpp:27: ") != std::string::npos   ? 27
         : outcome.errorOutput.find(".cpp:31: ") != std::string::npos ? 31
                                                              : 0;
}

std::optional<std::string> disallowed(const std::string& name, SolutionKind kind,
                                      const Header& header, const jury::SolutionRun& outcome) {
  switch (kind) {
    case SolutionKind::Checked:
      return checkedOutcome(name, header, outcome);
    case SolutionKind::Unchecked:
      if (header.n > nmax) {
        // rfind from position 0 matches only at the start, so the message must begin with the
        // program's name.
        const bool refused = exitStatus(outcome) == 1 && answerOf(outcome).empty() &&
                             outcome.errorOutput.rfind(name + ": ", 0) == 0;
        return refused ? std::nullopt
                       : std::optional<std::string>("did not refuse an N beyond its table");
      }
      if (exitStatus(outcome) != 0) {
        return "did not answer";
      }
      return answered(outcome, header, true);
    case SolutionKind::Growable:
      if (exitStatus(outcome) != 0) {
        return "did not answer";
      }
      return answered(outcome, header, false);
  }
  return "unknown kind of solution";
}

}  // namespace dak::fuzz
