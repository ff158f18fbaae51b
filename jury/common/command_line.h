// The command line of every jury tool: CLI11, with the conventions the tools share.
//
// `--help` prints the usage and the options on standard output, `--version` the package's
// version; both exit 0. A command line that cannot be read (an unknown option, a missing
// value, a malformed number) ends the tool before it does anything, with one line
// "TOOL: what is wrong" on standard error and exit status 2. Numbers are read strictly:
// plain decimal digits and nothing else (no sign, no white space, no exponent), within
// the range the option allows.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace dak::jury {

// The exit status of a command line that cannot be read, or of a refusal after it.
inline constexpr int commandLineError = 2;

// The most parallel jobs (or cores) a tool takes.
inline constexpr std::uint64_t maxJobs = 1024;

// The largest memory limit in MiB that a tool takes (1 TiB).
inline constexpr std::uint64_t maxMemoryMib = 1 << 20;

class CommandLine {
 public:
  // `usage` replaces the generated usage line (after "usage: "), for a tool whose
  // arguments the generated one would not show as they are given.
  CommandLine(std::string tool, const std::string& about, std::string usage = "");

  // Reads the command line, answering --help and --version; refuses it as above.
  void parse(int argc, char** argv);

  // Ends the tool with "TOOL: problem" and the exit status of a wrong command line, for
  // what only the tool can find wrong with it.
  [[noreturn]] void refuse(const std::string& problem) const;

  CLI::App app;

 private:
  std::string tool_;
};

// Ends `tool` with "TOOL: problem" on standard error and the exit status of a wrong
// command line, for what a tool refuses to start with.
[[noreturn]] void refuse(const std::string& tool, const std::string& problem);

// What a rule on a value says about it: nothing when it is fine, else the whole reason.
using ValueRule = std::function<std::string(const std::string& value)>;

// A check of an option's or argument's value (for CLI::Option::check) whose reason
// refuses the command line as the tool's whole message.
CLI::Validator refusing(ValueRule rule, const std::string& description = "");

// `text` as a whole number from `low` to `high`: plain decimal digits only.
std::optional<std::uint64_t> wholeNumber(const std::string& text, std::uint64_t low,
                                         std::uint64_t high);

// An option (or, with a name without dashes, a positional argument) that takes a whole
// number from `low` to `high`; `store` receives it. "NAME needs a whole number from LOW
// to HIGH, not TEXT" refuses anything else.
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name,
                            std::function<void(std::uint64_t)> store, std::uint64_t low,
                            std::uint64_t high, const std::string& help);

template <typename Integer>
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, Integer& value,
                            std::uint64_t low, std::uint64_t high, const std::string& help) {
  static_assert(std::is_integral_v<Integer>);
  if (high > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())) {
    throw std::logic_error(name + ": the range does not fit the value's type");
  }
  return addWholeNumber(
             app, name, [&value](std::uint64_t number) { value = static_cast<Integer>(number); },
             low, high, help)
      ->default_str(std::to_string(value));
}

// An option that takes a number of seconds above 0 and at most `high`, in decimal
// digits with an optional fraction ("2", "0.5").
CLI::Option* addSeconds(CLI::App& app, const std::string& name, double& seconds, double high,
                        const std::string& help);

// The options that several tools take, under one name and with one meaning each.
// --jobs N: how many runs at once, from 1 to maxJobs; by default one per core.
CLI::Option* addJobs(CLI::App& app, unsigned& jobs);
unsigned everyCore();
// --memory-limit MIB: a run's memory limit in MiB, 0 for none.
CLI::Option* addMemoryLimit(CLI::App& app, long long& bytes);
// --tests DIR: the directory that holds the tests and their answers.
CLI::Option* addTestsDir(CLI::App& app, std::filesystem::path& dir, const std::string& help);
// TEST...: the tests named, by number from 1 to `testCount`, in the order given; `tests`
// keeps every test of the plan when none is named.
CLI::Option* addTestNumbers(CLI::App& app, std::vector<int>& tests, int testCount,
                            const std::string& help);

}  // namespace dak::jury
