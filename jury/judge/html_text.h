// Text put into a web page: whatever it holds (a solution's name, a checker's reason that
// quotes a contestant's output) shows as text and never becomes markup.
#pragma once

#include <string>

namespace dak::jury {

// `text` escaped for an element's content or a quoted attribute value. Control characters
// other than line breaks and tabs show as U+FFFD.
std::string escapeHtml(const std::string& text);

// `value` with `decimals` digits after the point, as printf's "%.*f" writes it.
std::string fixed(double value, int decimals);

}  // namespace dak::jury
