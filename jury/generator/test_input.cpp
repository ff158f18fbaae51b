/*
 * Builds the whole test in one string, each number followed directly by its separator.
 */
#include "test_input.h"

#include <array>
#include <charconv>

namespace dak::jury {
namespace {

void append(std::string& text, long long value, char after) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  text.append(digits.data(), end);
  text.push_back(after);
}

}  // namespace

std::string formatTest(const TestInput& test) {
  std::string text;
  // A non-negative int has at most 10 digits, so an item line fits in 2 * (10 + 1) = 22 bytes.
  text.reserve(32 + test.items.size() * 22);
  append(text, static_cast<long long>(test.items.size()), ' ');
  append(text, test.budget, ' ');
  append(text, test.target, '\n');
  for (const Item& item : test.items) {
    append(text, item.a, ' ');
    append(text, item.b, '\n');
  }
  return text;
}

}  // namespace dak::jury
