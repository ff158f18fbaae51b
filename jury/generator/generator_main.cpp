// generator: writes the problem's tests into a directory, named as the contest system
// expects them. Usage: generator DIR [TEST...] (all tests when none is named).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "test_design.h"
#include "test_plan.h"

int main(int argc, char** argv) {
  try {
    dak::jury::CommandLine commandLine(
        "generator", "Writes the problem's tests into DIR, the same bytes on every machine.");
    std::filesystem::path dir;
    std::vector<int> tests;
    commandLine.app.add_option("DIR", dir, "the directory to write the tests into")->required();
    dak::jury::addTestNumbers(commandLine.app, tests, dak::jury::testPlan().testCount,
                              "the tests to write (every test when none is named)");
    commandLine.parse(argc, argv);

    std::filesystem::create_directories(dir);
    for (const int test : tests) {
      dak::jury::writeWholeFile(dir / dak::jury::inputName(test),
                                dak::jury::formatTest(dak::jury::makeTest(test)));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
