// One test of the problem as the generator builds it, and its text in the strict layout:
// the header "N C K", then one "a b" line per item, single spaces, a final newline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dak::jury {

struct Item {
  int a = 0;
  int b = 0;
};

struct TestInput {
  int budget = 0;  // C
  int target = 0;  // K
  std::vector<Item> items;
};

std::string formatTest(const TestInput& test);

}  // namespace dak::jury
