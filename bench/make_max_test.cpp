// dak_make_max_test: writes a maximal test of the problem to the file FILE.
//
//   dak_make_max_test N FILE
//
// The header is N, then the budget and the target at their upper limit; every item's start
// value and gain are spread evenly over their whole range, so the numbers have as many
// digits as the limits allow. The same N always gives the same file: the engine and its
// seed are fixed, and the mapping of its output onto a range is done here rather than by
// a library distribution whose results may differ between standard libraries.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "command_line.h"
#include "problem.h"

namespace {

// A uniform value from 0 to `bound`, rejecting the engine's top values that would make
// the lower values more likely.
std::int64_t uniformUpTo(std::mt19937_64& engine, int bound) {
  const std::uint64_t span = static_cast<std::uint64_t>(bound) + 1;
  const std::uint64_t usable = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw = engine();
  while (draw >= usable) {
    draw = engine();
  }
  return static_cast<std::int64_t>(draw % span);
}

void append(std::string& text, std::int64_t value, char separator) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
  text.push_back(separator);
}

}  // namespace

int main(int argc, char** argv) {
  dak::jury::CommandLine commandLine(
      "dak_make_max_test",
      "Writes a test of N items into FILE with every number as long as the limits allow; "
      "the same N always gives the same file.");
  long long n = 0;
  std::string path;
  dak::jury::addWholeNumber(commandLine.app, "N", n, 1, nmax, "how many items")
      ->required()
      ->type_name("NUMBER")
      ->default_str("");
  commandLine.app.add_option("FILE", path, "the test file to write")->required();
  commandLine.parse(argc, argv);

  std::mt19937_64 engine(20261222);
  std::string text;
  text.reserve(static_cast<std::size_t>(n) * 22 + 32);
  append(text, n, ' ');
  append(text, inf, ' ');
  append(text, inf, '\n');
  for (long long i = 0; i < n; ++i) {
    append(text, uniformUpTo(engine, inf), ' ');
    append(text, uniformUpTo(engine, inf), '\n');
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
