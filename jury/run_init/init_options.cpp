/*
 * Turns init's command line into InitOptions. The loop reads each option with its value, passing
 * numbers and names inside the run's directory through the two checking helpers, and the demands
 * that concern several options or a default wait until all are read. Every refusal is thrown as an
 * InitFailure that names what was wrong.
 */
#include "init_options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "init_failure.h"

namespace dak::jury::run {
namespace {

// The whole text must be the number: "10s" leaves a rest, an empty text has no digits, and a value
// too large for the type sets an error. from_chars reads "inf" as a double, which is why isfinite
// is asked too.
template <typename Number>
Number parseNumber(std::string_view option, std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Plain numbers only: no infinity, no "not a number".
  if (text.empty() || error != std::errc() || stop != end || value < 0 || !std::isfinite(static_cast<double>(value))) {
    throw InitFailure(std::string(option) + " needs a number that is not negative, not \"" +
                      std::string(text) + "\"");
  }
  return value;
}

// A name inside the run's directory: one plain file name.
std::string fileName(std::string_view option, std::string_view text) {
  // Without a slash and the two dot names, the result cannot point outside its directory.
  if (text.empty() || text == "." || text == ".." || text.find('/') != std::string_view::npos) {
    throw InitFailure(std::string(option) + " needs a plain file name, not \"" + std::string(text) + "\"");
  }
  return std::string(text);
}

}  // namespace

InitOptions parseInitOptions(int argc, char** argv, bool filesHandedOver) {
  InitOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--join-network") {
      options.joinNetwork = true;
      continue;
    }
    // Tested before the option's name is looked at, so an unknown last word ends up here as well.
    // The next argument is taken as the value whatever it looks like, and a repeated option
    // overwrites the earlier one.
    if (i + 1 >= argc) throw InitFailure("unknown option or one without its value: " + std::string(option));
    const std::string_view value = argv[++i];
    if (option == "--input") {
      options.input = value;
    } else if (option == "--program") {
      options.program = value;
    } else if (option == "--user") {
      options.user = parseNumber<uid_t>(option, value);
    } else if (option == "--program-name") {
      options.programName = fileName(option, value);
    } else if (option == "--input-name") {
      options.inputName = fileName(option, value);
    } else if (option == "--output-name") {
      options.outputName = fileName(option, value);
    } else if (option == "--cpu-seconds") {
      options.limits.cpuSeconds = parseNumber<double>(option, value);
    } else if (option == "--wall-seconds") {
      options.limits.wallSeconds = parseNumber<double>(option, value);
    } else if (option == "--memory-bytes") {
      options.limits.memoryBytes = parseNumber<long long>(option, value);
    } else if (option == "--file-bytes") {
      options.limits.fileBytes = parseNumber<long long>(option, value);
    } else if (option == "--error-bytes") {
      options.errorBytes = parseNumber<long long>(option, value);
    } else if (option == "--hide") {
      options.hide = value;
    } else if (option == "--root") {
      options.root = value;
    } else {
      throw InitFailure("unknown option: " + std::string(option));
    }
  }
  if (!filesHandedOver && (options.input.empty() || options.program.empty())) {
    throw InitFailure("--input and --program are needed");
  }
  // "/a/b/sol" gives "sol". Without a slash, npos + 1 is 0 and the whole text is the name.
  if (options.programName.empty()) {
    options.programName = options.program.empty() ? "solution" : options.program.substr(options.program.find_last_of('/') + 1);
  }
  // An empty text passes, as it means that nothing is to be hidden.
  if (options.hide.compare(0, 1, "/") != 0 && !options.hide.empty()) {
    throw InitFailure("--hide needs an absolute directory, not \"" + options.hide + "\"");
  }
  return options;
}

}  // namespace dak::jury::run
