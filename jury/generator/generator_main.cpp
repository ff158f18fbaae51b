// generator: writes the problem's tests into a directory, named as the contest system
// expects them. Usage: generator DIR [TEST...] (all tests when none is named).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "test_design.h"
#include "test_plan.h"

namespace {

void writeWhole(const std::filesystem::path& file, const std::string& text) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
      std::fclose(out) != 0) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: generator DIR [TEST...]\n", stderr);
    return 2;
  }
  try {
    const int testCount = dak::jury::testPlan().testCount;
    const std::filesystem::path dir = argv[1];
    std::vector<int> tests;
    for (int i = 2; i < argc; ++i) {
      tests.push_back(dak::jury::parseTestNumber(argv[i]));
    }
    if (tests.empty()) {
      for (int test = 1; test <= testCount; ++test) tests.push_back(test);
    }
    std::filesystem::create_directories(dir);
    for (const int test : tests) {
      writeWhole(dir / dak::jury::inputName(test), dak::jury::formatTest(dak::jury::makeTest(test)));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
