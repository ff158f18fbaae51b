// One-change mutants of a source in the classic operator families. An operator counts as
// binary only when written with white space on both sides, as the package's format writes
// binary operators (a declarator's '*', a template's '<' and a unary '-' have none on one
// side). The input checks, the calls of assert, are never changed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dak::jury {

enum class Family { Relational, Arithmetic, Constant, RemovedStatement, NegatedCondition, SortOrder };

// "relational", "arithmetic", "constant", "removed statement", "negated condition",
// "sort order".
const char* familyName(Family family);

struct Edit {
  std::size_t offset = 0;
  std::size_t length = 0;  // replaced characters from offset
  std::string text;
};

struct SourceFile {
  std::string name;  // as the including source names it
  std::string text;
};

struct Mutant {
  std::size_t file = 0;  // which file of the sources
  int line = 0;          // of its first edit
  Family family = Family::Relational;
  std::vector<Edit> edits;  // by offset, not overlapping; the number of lines is kept
  std::string before;       // the code of the changed lines, comments left out
  std::string after;        // and as the change leaves it
};

// Every mutant of `source`, the file numbered `file` of its sources, in source order.
std::vector<Mutant> mutantsOf(const SourceFile& source, std::size_t file);

std::string applyEdits(const std::string& text, const std::vector<Edit>& edits);

}  // namespace dak::jury
