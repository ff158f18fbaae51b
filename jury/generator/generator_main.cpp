// generator: writes the problem's tests into a directory, named as the contest system
// expects them. Usage: generator DIR [TEST...] (all tests when none is named).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "test_design.h"
#include "test_plan.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: generator DIR [TEST...]\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    const std::vector<int> tests = dak::jury::namedTests({argv + 2, argv + argc});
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
