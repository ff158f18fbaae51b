// Opens a page in headless Chromium, as a person opening the file would, and reports the
// document the browser built and every request the page itself made; or prints it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dak::testing {

// The Chromium the build found, or empty when the machine has none.
std::string chromium();

struct RenderedPage {
  int exitStatus = -1;
  std::string dom;                    // the document after loading, as Chromium serialises it
  std::vector<std::string> requests;  // every URL the page asked for, from the browser's log
  std::string err;
};

// `extraFlags` go to Chromium after the package's own, a window size for instance.
RenderedPage renderPage(const std::filesystem::path& page,
                        const std::vector<std::string>& extraFlags = {});

// Prints the page to `pdf` as the build prints the statement; whether Chromium did.
bool printToPdf(const std::filesystem::path& page, const std::filesystem::path& pdf);

}  // namespace dak::testing
