/*
 * Parses the declarations line by line, keeping file order, and looks names up by linear search.
 * The parser uses that same search to refuse a repeated name, and the first malformed line ends
 * the reading with an exception.
 */
#include "declarations.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "verdict.h"

namespace dak::jury {

std::vector<Declaration> readDeclarations(const std::filesystem::path& file, std::size_t groupCount) {
  std::ifstream in(file);
  if (!in) {
    throw std::runtime_error("cannot read " + file.string());
  }
  std::vector<Declaration> declarations;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto fail = [&](const std::string& what) {
      throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + what);
    };
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream words(line.substr(0, line.find('#')));
    Declaration declaration;
    // A blank or comment-only line is skipped but still counted, so errors name the true line.
    if (!(words >> declaration.name)) continue;
    if (!(words >> declaration.total)) fail("expected the total after the name");
    for (std::string word; words >> word;) {
      if (word != "*" && !verdictFromName(word)) fail("not OK, a verdict or *: " + word);
      declaration.groups.push_back(word);
    }
    if (declaration.groups.size() != groupCount) {
      fail("expected " + std::to_string(groupCount) + " group outcomes");
    }
    if (findDeclaration(declarations, declaration.name) != nullptr) {
      fail("a second line for " + declaration.name);
    }
    declarations.push_back(declaration);
  }
  return declarations;
}

// The result points into the vector passed in and must not outlive it or a change to it; null when
// no name matches.
const Declaration* findDeclaration(const std::vector<Declaration>& declarations,
                                   const std::string& name) {
  for (const Declaration& declaration : declarations) {
    if (declaration.name == name) return &declaration;
  }
  return nullptr;
}

}  // namespace dak::jury
