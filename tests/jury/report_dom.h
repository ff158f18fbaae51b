// Reading the judge's report page as the browser built it, for the tests of the page.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "browser.h"
#include "dom.h"

namespace dak::testing {

// Skips the current test when the machine has no Chromium to render in.
#define DAK_REQUIRE_CHROMIUM()                                                              \
  do {                                                                                      \
    if (dak::testing::chromium().empty()) {                                                 \
      GTEST_SKIP() << "Chromium is not installed (apt-get install chromium): the page is "  \
                      "not rendered";                                                       \
    }                                                                                       \
  } while (false)

// The page rendered, with its elements; fails the current test when Chromium fails.
struct ReportView {
  RenderedPage rendered;
  std::vector<Element> elements;

  explicit ReportView(const std::filesystem::path& page)
      : rendered(renderPage(page)), elements(parseElements(rendered.dom)) {
    EXPECT_EQ(rendered.exitStatus, 0) << rendered.err;
    EXPECT_FALSE(elements.empty()) << rendered.err;
  }

  std::vector<const Element*> all(const std::string& tag, const std::string& className) const {
    std::vector<const Element*> found;
    for (const std::size_t i : select(elements, tag, className)) found.push_back(&elements[i]);
    return found;
  }

  // The cells of the whole matrix that carry a run, in document order.
  std::vector<const Element*> runCells() const {
    std::vector<const Element*> cells;
    for (const Element* cell : all("td", "run")) {
      if (cell->has("data-verdict")) cells.push_back(cell);
    }
    return cells;
  }

  // The marks of one solution's series in the chart, in document order.
  std::vector<const Element*> seriesPoints(const std::string& solution) const {
    std::vector<const Element*> points;
    for (const std::size_t series : select(elements, "g", "series")) {
      if (elements[series].attribute("data-solution") != solution) continue;
      for (const std::size_t point : select(elements, "", "run-point")) {
        if (inside(elements, point, series)) points.push_back(&elements[point]);
      }
    }
    return points;
  }

  // Everything in the document that would load something from outside it: elements that
  // fetch, attributes that name a resource, and style sheets or styles with url() or
  // @import.
  std::vector<std::string> externalReferences() const {
    static constexpr std::array<const char*, 13> fetching{
        "script", "link", "img", "iframe", "frame", "object", "embed",
        "audio",  "video", "source", "track", "base", "image"};
    static constexpr std::array<const char*, 12> naming{
        "src",    "href", "xlink:href", "srcset", "action", "formaction",
        "poster", "data", "background", "ping",   "manifest", "codebase"};
    std::vector<std::string> found;
    for (const Element& element : elements) {
      if (std::find(fetching.begin(), fetching.end(), element.tag) != fetching.end()) {
        found.push_back("<" + element.tag + ">");
      }
      for (const auto& [name, value] : element.attributes) {
        const bool names = std::find(naming.begin(), naming.end(), name) != naming.end();
        const bool styled = name == "style" && (value.find("url(") != std::string::npos ||
                                                value.find("@import") != std::string::npos);
        if (names || styled) found.push_back(element.tag + " " + name + "=" + value);
        if (element.tag == "meta" && name == "http-equiv" && value == "refresh") {
          found.push_back("meta refresh");
        }
      }
      if (element.tag == "style" && (element.text.find("url(") != std::string::npos ||
                                     element.text.find("@import") != std::string::npos)) {
        found.push_back("a style sheet that loads a resource");
      }
    }
    return found;
  }
};

}  // namespace dak::testing
