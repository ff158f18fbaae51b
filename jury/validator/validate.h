// Checks one test's text against the problem's limits and the strict layout: the header
// "N C K" on the first line, then one "a b" line per item, numbers in plain decimal with no
// sign and no leading zero, single spaces, every line ended by a newline, nothing after.
#pragma once

#include <string>

namespace dak::jury {

struct ExtraLimits {
  int maxItems;  // N at most this
  int minGain;   // every b at least this
};

// An empty text when the test is valid; otherwise "LINE: what is wrong".
std::string validateTest(const std::string& text, const ExtraLimits& extra);

}  // namespace dak::jury
