/*
 * Turns mutants and their fates into the text shown to the user. report writes a line per mutant
 * through describeMutant and describeFate while it counts the kinds, then closes with the totals.
 * Mutants and fates are matched by position, and the sources must be those the mutants were made
 * from, since a mutant names its file by index.
 */
#include "mutant_report.h"

#include <array>

#include "test_plan.h"
#include "verdict.h"

namespace dak::jury {
namespace {

constexpr const char* indent = "    ";

// Only for fates that a test decided; otherwise fate.test is still 0, which is no test.
std::string atTest(const Fate& fate) {
  return "group " + std::to_string(groupOf(fate.test).number) + ", test " + inputName(fate.test);
}

std::string items(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " item" : " items");
}

}  // namespace

std::string describeMutant(const Mutant& mutant, const SourceSet& sources) {
  return sources.files[mutant.file].name + ":" + std::to_string(mutant.line) + " " +
         familyName(mutant.family) + ": " + mutant.before + " \u2192 " + mutant.after;
}

std::string describeFate(const Fate& fate, unsigned long long inputs) {
  switch (fate.kind) {
    case FateKind::Killed: return "killed by " + atTest(fate) + " (" + verdictName(fate.verdict) + ")";
    // No verdict is shown, as TimeLimit is the only one that leads to this kind.
    case FateKind::TimedOut: return "timed out in " + atTest(fate);
    case FateKind::Crashed: return "crashed in " + atTest(fate) + " (" + verdictName(fate.verdict) + ")";
    case FateKind::NotCompiled: return "not compiled";
    case FateKind::SameProgram: return "same program as the original";
    case FateKind::NoDifference:
      return "survived: no difference found in " + std::to_string(inputs) + " inputs (likely equivalent)";
    case FateKind::TestGap: return "survived: a test gap";
  }
  return "?";
}

std::string report(const std::vector<Mutant>& mutants, const std::vector<Fate>& fates,
                   const SourceSet& sources, unsigned long long inputs) {
  std::string text;
  // One counter per kind, sized by the last enumerator. A kind added after TestGap would index
  // past the end unless the size is changed too.
  std::array<int, static_cast<std::size_t>(FateKind::TestGap) + 1> counts{};
  for (std::size_t i = 0; i < mutants.size(); ++i) {
    const Fate& fate = fates[i];
    ++counts[static_cast<std::size_t>(fate.kind)];
    text += describeMutant(mutants[i], sources) + "  [" + describeFate(fate, inputs) + "]\n";
    // Set only together with TestGap. Mutants that are the same program carry copies of one gap,
    // so it is printed and counted for each of them.
    if (fate.gap) {
      text += std::string(indent) + "the smallest differing input found, " +
              items(fate.gap->input.items.size()) + ":\n" +
              describeShrunk(*fate.gap, "mutant", "original", indent);
    }
  }
  const auto count = [&](FateKind kind) { return std::to_string(counts[static_cast<std::size_t>(kind)]); };
  // Added from the integers, since count returns text. The first five kinds and this sum add up to
  // the number of mutants.
  const int survived = counts[static_cast<std::size_t>(FateKind::NoDifference)] +
                       counts[static_cast<std::size_t>(FateKind::TestGap)];
  text += std::to_string(mutants.size()) + " mutants: " + count(FateKind::Killed) + " killed, " +
          count(FateKind::TimedOut) + " timed out, " + count(FateKind::Crashed) + " crashed, " +
          count(FateKind::NotCompiled) + " not compiled, " + count(FateKind::SameProgram) +
          " the same program as the original, " + std::to_string(survived) + " survived (" +
          count(FateKind::NoDifference) + " with no difference found, " +
          count(FateKind::TestGap) + " test gaps)\n";
  return text;
}

}  // namespace dak::jury
