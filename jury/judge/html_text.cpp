/*
 * Turns text and numbers into strings for a page, escaping the text one byte at a time.
 */
#include "html_text.h"

#include <array>
#include <cstdio>

namespace dak::jury {

std::string escapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      case '\n':
      case '\t': escaped += c; break;
      default:
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; c >= 0 keeps them from
        // being replaced as control characters.
        if ((c >= 0 && c < 0x20) || c == 0x7f) {
          escaped += "\xEF\xBF\xBD";
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

std::string fixed(double value, int decimals) {
  std::array<char, 64> text{};
  // A longer result is cut to 63 characters.
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return text.data();
}

}  // namespace dak::jury
