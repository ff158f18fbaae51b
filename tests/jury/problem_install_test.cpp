// The problem's directory as `cmake --install` lays it out from the build's generated
// tests, checked against the [problem] section it installs: every pattern names the 54
// tests and answers, nothing else is there, and the commands are where the section says
// and judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

constexpr int testCount = 54;

// The `key = "value"` and `key = value` lines of a serve.cfg section.
std::map<std::string, std::string> sectionValues(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find(" = ");
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    std::string value = line.substr(equals + 3);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    values[line.substr(0, equals)] = value;
  }
  return values;
}

// A test_pat or corr_pat such as "%03d.dat" filled in for one test; empty when the pattern
// is not one number conversion with an optional zero-padded width.
std::string fill(const std::string& pattern, int test) {
  const std::size_t percent = pattern.find('%');
  const std::size_t conversion = pattern.find('d', percent);
  if (percent == std::string::npos || conversion == std::string::npos) return {};
  const std::string width = pattern.substr(percent + 1, conversion - percent - 1);
  if (!std::all_of(width.begin(), width.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  std::string number = std::to_string(test);
  const std::size_t wanted = width.empty() ? 0 : std::stoul(width);
  if (number.size() < wanted) number.insert(0, wanted - number.size(), '0');
  return pattern.substr(0, percent) + number + pattern.substr(conversion + 1);
}

TEST(ProblemInstallTest, LaysOutEverythingTheSectionNames) {
  const ScratchDir dir;
  const std::filesystem::path problem = dir.path() / "dak";
  const auto installed =
      runProgram(CMAKE_COMMAND_PATH, {"--install", BUILD_DIR, "--prefix", problem.string()}, dir.path());
  ASSERT_EQ(installed.exitStatus, 0) << installed.out << installed.err;
  EXPECT_NE(installed.out.find("-- Verified the tests in "), std::string::npos) << installed.out;

  const std::string section = dak::testing::readFile(problem / "problem.cfg");
  EXPECT_EQ(section, dak::testing::readFile(SERVE_CFG));
  auto values = sectionValues(section);
  const std::filesystem::path tests = problem / "tests";
  std::vector<std::string> expected;
  for (int test = 1; test <= testCount; ++test) {
    for (const char* pattern : {"test_pat", "corr_pat"}) {
      const std::string name = fill(values[pattern], test);
      ASSERT_FALSE(name.empty()) << pattern << " = " << values[pattern];
      expected.push_back(name);
    }
  }
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(tests)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);

  // Beside the tests only what the section names, the section itself and the statement.
  const std::vector<std::string> allowed{values["check_cmd"], values["valuer_cmd"], "problem.cfg",
                                         "tests", "statement.html", "statement.pdf"};
  for (const auto& entry : std::filesystem::directory_iterator(problem)) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end()) << name;
  }

  const std::string check = (problem / values["check_cmd"]).string();
  for (int test = 1; test <= testCount; ++test) {
    const std::string input = (tests / fill(values["test_pat"], test)).string();
    const std::string answer = (tests / fill(values["corr_pat"], test)).string();
    const auto checked = runProgram(check, {input, answer, answer}, dir.path());
    EXPECT_EQ(checked.exitStatus, 0) << "test " << test << ": " << checked.err;
  }
  dir.write("wrong.out", "-1\n");
  const auto wrong = runProgram(check,
                                {(tests / fill(values["test_pat"], 1)).string(),
                                 (dir.path() / "wrong.out").string(),
                                 (tests / fill(values["corr_pat"], 1)).string()},
                                dir.path());
  EXPECT_EQ(wrong.exitStatus, 5) << wrong.err;

  std::string verdicts = std::to_string(testCount) + "\n";
  for (int test = 1; test <= testCount; ++test) verdicts += "0 0 0\n";
  const auto valued = runProgram((problem / values["valuer_cmd"]).string(), {}, dir.path(), verdicts);
  EXPECT_EQ(valued.exitStatus, 0);
  EXPECT_EQ(valued.out, "100");
}

}  // namespace
