#include "browser.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "chromium.h"
#include "program_run.h"

namespace dak::testing {
namespace {

// The value of "key":"..." in one line of the browser's network log, or empty.
std::string jsonValue(const std::string& line, const std::string& key) {
  const std::string start = "\"" + key + "\":\"";
  const std::size_t at = line.find(start);
  if (at == std::string::npos) return {};
  std::string value;
  for (std::size_t i = at + start.size(); i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return value;
}

// The requests of the log that have an initiator: a document asked for them. The
// browser's own (updates, time, accounts) have none: "not an origin".
std::vector<std::string> pageRequests(const std::string& log) {
  std::vector<std::string> requests;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"initiator\":\"") == std::string::npos) continue;
    if (jsonValue(line, "initiator") == "not an origin") continue;
    const std::string url = jsonValue(line, "url");
    if (!url.empty()) requests.push_back(url);
  }
  return requests;
}

// A fresh profile directory for one browser run, removed after it: the browser never
// writes into the home directory, and renderings in parallel never share one.
struct BrowserProfile {
  std::filesystem::path path;

  BrowserProfile() {
    std::filesystem::create_directories(generated::chromiumProfiles);
    std::string pattern =
        (std::filesystem::path(generated::chromiumProfiles) / "profile-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a browser profile in " +
                               std::string(generated::chromiumProfiles));
    }
    path = pattern;
  }
  ~BrowserProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  BrowserProfile(const BrowserProfile&) = delete;
  BrowserProfile& operator=(const BrowserProfile&) = delete;
};

}  // namespace

std::string chromium() {
  const std::string path = generated::chromiumPath;
  return !path.empty() && access(path.c_str(), X_OK) == 0 ? path : std::string();
}

namespace {

// Chromium with the package's flags and a fresh profile on `page`, working in `dir`.
Outcome runChromium(const std::filesystem::path& page, std::vector<std::string> flags,
                    const ScratchDir& dir) {
  const BrowserProfile profile;
  std::vector<std::string> args = generated::chromiumFlags;
  args.push_back("--user-data-dir=" + profile.path.string());
  args.insert(args.end(), flags.begin(), flags.end());
  args.push_back("file://" + std::filesystem::absolute(page).string());
  return runProgram(chromium(), args, dir.path());
}

}  // namespace

RenderedPage renderPage(const std::filesystem::path& page,
                        const std::vector<std::string>& extraFlags) {
  const ScratchDir dir;
  std::vector<std::string> flags = extraFlags;
  flags.push_back("--log-net-log=" + (dir.path() / "requests.json").string());
  flags.push_back("--dump-dom");
  const Outcome outcome = runChromium(page, flags, dir);
  RenderedPage rendered;
  rendered.exitStatus = outcome.exitStatus;
  rendered.dom = outcome.out;
  rendered.err = outcome.err;
  rendered.requests = pageRequests(dir.read("requests.json").value_or(""));
  return rendered;
}

bool printToPdf(const std::filesystem::path& page, const std::filesystem::path& pdf) {
  const ScratchDir dir;
  const Outcome outcome =
      runChromium(page, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()}, dir);
  return outcome.exitStatus == 0 && std::filesystem::exists(pdf);
}

}  // namespace dak::testing
