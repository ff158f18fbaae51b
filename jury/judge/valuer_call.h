// The contest system's last step for one submission: the valuer, handed every test's
// verdict on its standard input, answers with the points.
#pragma once

#include <string>
#include <vector>

#include "judging.h"

namespace dak::jury {

// The valuer's points for these runs. Throws std::runtime_error, with how the valuer
// ended and what it wrote to its standard error, when it does not answer with a number.
int askValuer(const std::string& valuer, const std::vector<TestRun>& runs);

}  // namespace dak::jury
