/*
 * Ranks the verdicts and converts them to and from their short names, all from one table. The
 * order of its rows is the order of severity, so moving a row changes what worse answers.
 */
#include "verdict.h"

#include <array>
#include <utility>

namespace dak::jury {
namespace {

// From the worst to the mildest.
constexpr std::array<std::pair<Verdict, const char*>, 8> verdicts{{
    {Verdict::CheckFailed, "CF"},
    {Verdict::SecurityViolation, "SE"},
    {Verdict::RuntimeError, "RT"},
    {Verdict::MemoryLimit, "ML"},
    {Verdict::TimeLimit, "TL"},
    {Verdict::WrongAnswer, "WA"},
    {Verdict::PresentationError, "PE"},
    {Verdict::Ok, "OK"},
}};

std::size_t rank(Verdict verdict) {
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    if (verdicts[i].first == verdict) return i;
  }
  return verdicts.size();
}

}  // namespace

std::string verdictName(Verdict verdict) {
  const std::size_t i = rank(verdict);
  return i < verdicts.size() ? verdicts[i].second : "??";
}

std::optional<Verdict> verdictFromName(const std::string& name) {
  for (const auto& [verdict, text] : verdicts) {
    if (name == text) return verdict;
  }
  return std::nullopt;
}

// Strict, so equal verdicts give false. RuntimeError (row 2) is worse than WrongAnswer (row 5).
bool worse(Verdict left, Verdict right) { return rank(left) < rank(right); }

}  // namespace dak::jury
