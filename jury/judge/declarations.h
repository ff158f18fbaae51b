// Each solution's expected outcome, as the jury declares it in one small file: per line a
// solution's name, the valuer's total, and one word per group (OK, a verdict such as WA or
// TL, or * for a group not compared). '#' starts a comment.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dak::jury {

struct Declaration {
  std::string name;
  int total = 0;
  std::vector<std::string> groups;
};

// Throws std::runtime_error naming the file and line of a malformed entry.
std::vector<Declaration> readDeclarations(const std::filesystem::path& file, std::size_t groupCount);

const Declaration* findDeclaration(const std::vector<Declaration>& declarations,
                                   const std::string& name);

}  // namespace dak::jury
