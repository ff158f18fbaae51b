/*
 * Loads the case directories of the two tools and refuses any that is inconsistent. readList
 * splits cases.txt into names and expectations; each public reader interprets the expectation in
 * its own way and fetches the case's files through caseFile, which also records their names.
 * requireEveryFileNamed compares the directory with those names, so it must run after the last
 * case. A fault throws, and no partial list is returned.
 */
#include "tool_cases.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include "files.h"

namespace dak::jury {
namespace {

constexpr char listName[] = "cases.txt";

struct Entry {
  // Kept so that a fault found after the list is read can still name its line.
  int line = 0;
  std::string name;
  std::string rest;  // after the name and the white space that follows it
};

[[noreturn]] void malformed(const std::filesystem::path& list, int line, const std::string& what) {
  throw std::runtime_error(list.string() + ":" + std::to_string(line) + ": " + what);
}

// Dots and slashes are excluded, so a name plus its extension is a file directly in the directory.
bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The entries of cases.txt; blank lines and lines that start with '#' are skipped.
std::vector<Entry> readList(const std::filesystem::path& list) {
  std::ifstream in(list, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + list.string());
  std::vector<Entry> entries;
  std::set<std::string> names;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::size_t end = 0;
    while (end < line.size() && isNameCharacter(line[end])) ++end;
    // Refuses a line with no name, a name with nothing after it, and a name broken off by another
    // character, as in "a-b valid", which stops at the dash.
    if (end == 0 || end == line.size() || line[end] != ' ') {
      malformed(list, number, "expected a name of a-z, 0-9 and _, then a space and the expectation");
    }
    // Several spaces may follow the name; trailing ones stay in the expectation, which later has
    // to match exactly.
    const std::size_t rest = line.find_first_not_of(' ', end);
    if (rest == std::string::npos) malformed(list, number, "no expectation after " + line.substr(0, end));
    Entry entry{number, line.substr(0, end), line.substr(rest)};
    if (!names.insert(entry.name).second) malformed(list, number, "a second case " + entry.name);
    entries.push_back(entry);
  }
  return entries;
}

// Returns nothing for a file that does not exist, leaving the caller to decide whether that is
// allowed, but throws for one that exists and cannot be read.
std::optional<std::string> caseFile(const std::filesystem::path& dir, const std::string& name,
                                    std::set<std::string>& named) {
  named.insert(name);
  if (!std::filesystem::exists(dir / name)) return std::nullopt;
  auto text = readWholeFile(dir / name);
  if (!text) throw std::runtime_error("cannot read " + (dir / name).string());
  return text;
}

// Every file of the directory belongs to a case, so that none is forgotten.
void requireEveryFileNamed(const std::filesystem::path& dir, const std::set<std::string>& named) {
  // Looks at the directory's direct entries, so a subdirectory also counts as a file without a
  // case.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != listName && named.count(name) == 0) {
      throw std::runtime_error((dir / name).string() + " belongs to no case of " +
                               (dir / listName).string());
    }
  }
}

}  // namespace

std::vector<ValidatorCase> readValidatorCases(const std::filesystem::path& dir) {
  const std::filesystem::path list = dir / listName;
  std::vector<ValidatorCase> cases;
  std::set<std::string> named;
  for (const Entry& entry : readList(list)) {
    ValidatorCase c;
    c.name = entry.name;
    const auto input = caseFile(dir, entry.name + ".dat", named);
    // A validator case needs its input, unlike the checker's files, which may be absent.
    if (!input) malformed(list, entry.line, "no input " + (dir / (entry.name + ".dat")).string());
    c.input = *input;
    // Only the exact word counts: any other text, even "valid" with a trailing space, becomes the
    // expected message.
    c.valid = entry.rest == "valid";
    if (!c.valid) c.message = entry.rest;
    cases.push_back(c);
  }
  requireEveryFileNamed(dir, named);
  return cases;
}

std::vector<CheckerCase> readCheckerCases(const std::filesystem::path& dir) {
  const std::filesystem::path list = dir / listName;
  std::vector<CheckerCase> cases;
  // The shared input belongs to no single case, so it is named from the start.
  std::set<std::string> named{checkerCaseInput};
  for (const Entry& entry : readList(list)) {
    CheckerCase c;
    c.name = entry.name;
    // Without a space, substr takes the whole text as the status, and the missing reason is
    // reported below.
    const std::size_t space = entry.rest.find(' ');
    const std::string status = entry.rest.substr(0, space);
    if (status != "0" && status != "4" && status != "5" && status != "6") {
      malformed(list, entry.line, "expected the status 0, 4, 5 or 6 after the name, not " + status);
    }
    // The check above leaves a single digit, so the conversion cannot fail.
    c.status = std::stoi(status);
    // Catches both "4" and "4 " with nothing behind the space.
    if (space == std::string::npos || space + 1 == entry.rest.size()) {
      malformed(list, entry.line, "no reason after the status");
    }
    c.reason = entry.rest.substr(space + 1);
    c.output = caseFile(dir, entry.name + ".out", named);
    c.answer = caseFile(dir, entry.name + ".ans", named);
    cases.push_back(c);
  }
  requireEveryFileNamed(dir, named);
  return cases;
}

}  // namespace dak::jury
