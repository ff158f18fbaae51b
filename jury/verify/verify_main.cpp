// verify_jury_tools: runs the validator and the checker on their own cases, kept as data
// beside their sources, and prints one line per case; a case whose outcome changed is
// named on a line that starts with "CHANGED:".
//   verify_jury_tools VALIDATOR VALIDATOR_CASES CHECKER CHECKER_CASES
// Exit status 0 when every case came out as recorded, 1 when one did not, 2 when the cases
// cannot be read or a tool cannot be run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "sandbox.h"
#include "tool_cases.h"

namespace {

using namespace dak::jury;

struct Ran {
  int status = -1;  // -1: ended by a signal
  std::string out;
  std::string err;
};

// One run of a tool in a fresh directory that holds `files`.
Ran runTool(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& files) {
  const RunDir dir("dak-verify");
  for (const auto& [name, text] : files) writeWholeFile(dir.work() / name, text);
  RunRequest request;
  request.program = program;
  request.args = args;
  request.workDir = dir.work();
  request.stdoutPath = dir.beside("stdout");
  request.stderrPath = dir.beside("stderr");
  request.limits = {30, 60, 0, 1 << 20};
  const RunResult result = runLimited(request);
  return {result.exited ? result.exitCode : -1, readWholeFile(request.stdoutPath).value_or(""),
          readWholeFile(request.stderrPath).value_or("")};
}

// What a run did, as the lines show it: "exit 1, stderr: ..." with the stream as written.
std::string shown(const Ran& ran) {
  std::string text = ran.status < 0 ? "ended by a signal" : "exit " + std::to_string(ran.status);
  if (!ran.out.empty()) text += ", stdout \"" + ran.out + "\"";
  return text + ", stderr \"" + ran.err + "\"";
}

// Prints the case's line; true when it came out as recorded.
bool report(const std::string& tool, const std::string& name, const Ran& ran, const Ran& expected) {
  const bool same = ran.status == expected.status && ran.out == expected.out && ran.err == expected.err;
  std::string line = (same ? "" : "CHANGED: ") + tool + " " + name + ": ";
  line += same ? shown(ran) : "expected " + shown(expected) + "; got " + shown(ran);
  // The streams end in a line break; the line shows it as \n.
  std::string printed;
  for (const char c : line) printed += c == '\n' ? std::string("\\n") : std::string(1, c);
  std::printf("%s\n", printed.c_str());
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: verify_jury_tools VALIDATOR VALIDATOR_CASES CHECKER CHECKER_CASES\n", stderr);
    return 2;
  }
  try {
    const std::string validator = argv[1];
    const std::string checker = argv[3];
    const auto validatorCases = readValidatorCases(argv[2]);
    const auto checkerCases = readCheckerCases(argv[4]);
    const std::string input = readWholeFile(std::filesystem::path(argv[4]) / checkerCaseInput).value_or("");
    std::vector<std::string> changed;
    for (const ValidatorCase& c : validatorCases) {
      const Ran expected{c.valid ? 0 : 1, "", c.valid ? "" : "test.dat:" + c.message + "\n"};
      const Ran ran = runTool(validator, {"test.dat"}, {{"test.dat", c.input}});
      if (!report("validator", c.name, ran, expected)) changed.push_back("validator " + c.name);
    }
    for (const CheckerCase& c : checkerCases) {
      std::vector<std::pair<std::string, std::string>> files{{"input", input}};
      if (c.output) files.emplace_back("output", *c.output);
      if (c.answer) files.emplace_back("answer", *c.answer);
      const Ran ran = runTool(checker, {"input", "output", "answer"}, files);
      if (!report("checker", c.name, ran, {c.status, "", c.reason + "\n"})) {
        changed.push_back("checker " + c.name);
      }
    }
    const std::size_t total = validatorCases.size() + checkerCases.size();
    if (changed.empty()) {
      std::printf("verify-jury-tools: all %zu validator cases and %zu checker cases as recorded\n",
                  validatorCases.size(), checkerCases.size());
      return 0;
    }
    std::string names;
    for (const std::string& name : changed) names += (names.empty() ? "" : ", ") + name;
    std::printf("verify-jury-tools: %zu of %zu cases changed: %s\n", changed.size(), total, names.c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "verify_jury_tools: %s\n", error.what());
    return 2;
  }
}
