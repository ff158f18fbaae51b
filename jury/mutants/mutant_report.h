// How the mutants are shown: one line each with the changed line before and after and
// its fate, the smallest differing input under a test gap, then a summary line.
#pragma once

#include <string>
#include <vector>

#include "mutant_analysis.h"
#include "mutant_build.h"
#include "mutation.h"

namespace dak::jury {

// "dak_kq.cpp:32 relational: a >= K ... → a > K ..."
std::string describeMutant(const Mutant& mutant, const SourceSet& sources);

// "killed by group 2, test 003.dat (WA)", "survived: a test gap", ...; `inputs` is the
// number of inputs a survivor was compared on.
std::string describeFate(const Fate& fate, unsigned long long inputs);

// The line of every mutant, under a test gap its input and answers, and the summary.
std::string report(const std::vector<Mutant>& mutants, const std::vector<Fate>& fates,
                   const SourceSet& sources, unsigned long long inputs);

}  // namespace dak::jury
