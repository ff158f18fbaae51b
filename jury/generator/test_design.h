// The problem's tests, one function of the test number: the same number always gives the
// same test.
#pragma once

#include "test_input.h"

namespace dak::jury {

// `number` from 1 to the plan's test count.
TestInput makeTest(int number);

}  // namespace dak::jury
