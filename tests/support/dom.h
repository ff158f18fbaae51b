// Reading a document as Chromium serialises it: every element with its attributes, its
// text and the element it sits in, so that a test can look at what the browser built.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace dak::testing {

struct Element {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attributes;  // values decoded
  std::string text;  // all text inside it, decoded
  std::size_t parent = npos;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  bool has(const std::string& name) const;
  std::string attribute(const std::string& name) const;  // empty when absent
  bool hasClass(const std::string& name) const;
};

// Every element of `html` in document order; an element's parent comes before it.
std::vector<Element> parseElements(const std::string& html);

// The indices of the elements with tag `tag` (any tag when empty) and class `className`
// (any when empty), in document order.
std::vector<std::size_t> select(const std::vector<Element>& elements, const std::string& tag,
                                const std::string& className);

// Whether element `inner` lies inside element `outer`.
bool inside(const std::vector<Element>& elements, std::size_t inner, std::size_t outer);

}  // namespace dak::testing
