#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace dak::jury {

namespace {

// A value that a rule refused: its message is the tool's whole message.
class Refused : public CLI::ParseError {
 public:
  explicit Refused(std::string message)
      : CLI::ParseError("Refused", std::move(message), commandLineError) {}
};

// The help starts with the usage line, which names every option with its value.
class ToolFormatter : public CLI::Formatter {
 public:
  explicit ToolFormatter(std::string usage) : usage_(std::move(usage)) {}

  std::string make_usage(const CLI::App* app, std::string name) const override {
    return "usage: " + (usage_.empty() ? generatedUsage(*app, name) : usage_) + "\n";
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    std::string help = make_usage(app, name);
    if (!app->get_description().empty()) help += "\n" + wrapped(app->get_description()) + "\n";
    help += make_positionals(app);
    help += make_groups(app, mode);
    while (help.ends_with("\n\n")) help.pop_back();
    return help;
  }

 private:
  static std::string generatedUsage(const CLI::App& app, const std::string& name) {
    std::string usage = name;
    const CLI::Option* help = app.get_help_ptr();
    const CLI::Option* version = app.get_option_no_throw("--version");
    for (const CLI::Option* option : app.get_options()) {
      if (option == help || option == version || option->get_group().empty()) continue;
      if (option->get_positional() || option->get_lnames().empty()) continue;
      std::string shown = "--" + option->get_lnames().front();
      // A flag has no type name to show.
      if (!option->get_type_name().empty()) shown += " " + option->get_type_name();
      usage += " [" + shown + "]";
      if (option->get_expected_max() > 1) usage += "...";
    }
    for (const CLI::Option* option : app.get_options()) {
      if (!option->get_positional() || option->get_group().empty()) continue;
      std::string shown = option->get_name(true);
      if (option->get_expected_max() > 1) shown += "...";
      usage += " " + (option->get_required() ? shown : "[" + shown + "]");
    }
    return usage;
  }

  // Each line of `text` broken at spaces to fit a terminal.
  static std::string wrapped(const std::string& text) {
    constexpr std::size_t width = 90;
    std::string out;
    std::size_t lineStart = 0;
    for (const char c : text) {
      out += c;
      if (c == '\n') {
        lineStart = out.size();
      } else if (out.size() - lineStart > width) {
        const std::size_t space = out.rfind(' ');
        if (space != std::string::npos && space > lineStart) {
          out[space] = '\n';
          lineStart = space + 1;
        }
      }
    }
    return out;
  }

  std::string usage_;
};

// What the tool prints on one line: CLI11's messages hold no line break, and no reader
// of the tool's error line should find one.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Refuses a value that is no whole number from `low` to `high`, naming `name`.
CLI::Validator wholeNumberCheck(const std::string& name, std::uint64_t low, std::uint64_t high) {
  const std::string refusal = name + " needs a whole number from " + std::to_string(low) +
                              " to " + std::to_string(high) + ", not ";
  return refusing(
      [=](const std::string& text) {
        return wholeNumber(text, low, high) ? std::string() : refusal + text;
      },
      "");
}

}  // namespace

CommandLine::CommandLine(std::string tool, const std::string& about, std::string usage)
    : app(about, tool), tool_(std::move(tool)) {
  app.formatter(std::make_shared<ToolFormatter>(std::move(usage)));
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", tool_ + " (" DAK_PACKAGE ") " DAK_VERSION,
                       "print the version and exit");
  // A flag is given or not: "--list=no" is refused rather than read as a wish.
  app.option_defaults()->disable_flag_override();
  // An option given again overrides what it said before, as on most command lines.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void CommandLine::parse(int argc, char** argv) {
  // An option's value is never the next option: "--report --help" asks for help.
  for (CLI::Option* option : app.get_options()) {
    if (option->get_positional() || option->get_type_name().empty()) continue;
    option->check(refusing([name = option->get_name()](const std::string& value) {
      return value.size() > 1 && value[0] == '-' ? name + " needs a value, not the option " + value
                                                 : std::string();
    }));
  }
  // CLI11 reads argv[0] and counts from it; a program started without even its name
  // has no arguments either.
  std::vector<std::string> args;
  for (int i = argc - 1; i > 0; --i) args.emplace_back(argv[i]);
  try {
    app.parse(args);  // the last argument first, as CLI11 takes them
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    std::exit(0);
  } catch (const CLI::CallForVersion& version) {
    std::printf("%s\n", version.what());
    std::exit(0);
  } catch (const CLI::ParseError& error) {
    // An argument that is not the tool's explains more than what its absence left missing.
    const std::vector<std::string> unknown = app.remaining();
    refuse(unknown.empty() ? error.what() : CLI::ExtrasError(unknown).what());
  }
}

void CommandLine::refuse(const std::string& problem) const { jury::refuse(tool_, problem); }

void refuse(const std::string& tool, const std::string& problem) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", tool.c_str(), oneLine(problem).c_str());
  std::exit(commandLineError);
}

CLI::Validator refusing(ValueRule rule, const std::string& description) {
  return CLI::Validator(
      [rule = std::move(rule)](std::string& value) {
        const std::string problem = rule(value);
        if (!problem.empty()) throw Refused(problem);
        return std::string();
      },
      description);
}

std::optional<std::uint64_t> wholeNumber(const std::string& text, std::uint64_t low,
                                         std::uint64_t high) {
  // Only digits: no sign, no white space, nothing after.
  if (!allDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

CLI::Option* addWholeNumber(CLI::App& app, const std::string& name,
                            std::function<void(std::uint64_t)> store, std::uint64_t low,
                            std::uint64_t high, const std::string& help) {
  return app
      .add_option_function<std::string>(
          name, [store = std::move(store)](const std::string& text) {
            // The check below has accepted it.
            store(wholeNumber(text, 0, UINT64_MAX).value());
          },
          help)
      ->check(wholeNumberCheck(name, low, high))
      ->type_name("N");
}

CLI::Option* addSeconds(CLI::App& app, const std::string& name, double& seconds, double high,
                        const std::string& help) {
  // Digits with an optional fraction, as a time limit is written.
  const auto read = [high](const std::string& text) -> std::optional<double> {
    const std::size_t point = text.find('.');
    if (!allDigits(text.substr(0, point))) return std::nullopt;
    if (point != std::string::npos && !allDigits(text.substr(point + 1))) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !(value > 0) || value > high) return std::nullopt;
    return value;
  };
  char shownHigh[32];
  std::snprintf(shownHigh, sizeof shownHigh, "%.15g", high);
  char shownDefault[32];
  std::snprintf(shownDefault, sizeof shownDefault, "%.15g", seconds);
  const std::string refusal =
      "needs a number of seconds above 0 and at most " + std::string(shownHigh);
  return app
      .add_option_function<std::string>(
          name, [&seconds, read](const std::string& text) { seconds = read(text).value(); }, help)
      ->check(refusing(
          [=](const std::string& text) {
            return read(text) ? std::string() : name + " " + refusal + ", not " + text;
          },
          ""))
      ->type_name("SECONDS")
      ->default_str(shownDefault);
}

unsigned everyCore() {
  return static_cast<unsigned>(
      std::clamp<std::uint64_t>(std::thread::hardware_concurrency(), 1, maxJobs));
}

CLI::Option* addJobs(CLI::App& app, unsigned& jobs) {
  return addWholeNumber(app, "--jobs", jobs, 1, maxJobs, "how many runs at once (one per core)");
}

CLI::Option* addMemoryLimit(CLI::App& app, long long& bytes) {
  return addWholeNumber(
             app, "--memory-limit",
             [&bytes](std::uint64_t mib) { bytes = static_cast<long long>(mib << 20); }, 0,
             maxMemoryMib, "a run's memory limit in MiB, 0 for none")
      ->type_name("MIB")
      ->default_str(std::to_string(bytes >> 20));
}

CLI::Option* addTestsDir(CLI::App& app, std::filesystem::path& dir, const std::string& help) {
  CLI::Option* option = app.add_option("--tests", dir, help)->type_name("DIR");
  if (!dir.empty()) option->default_str(dir.string());
  return option;
}

CLI::Option* addTestNumbers(CLI::App& app, std::vector<int>& tests, int testCount,
                            const std::string& help) {
  tests.clear();
  for (int test = 1; test <= testCount; ++test) tests.push_back(test);
  return app
      .add_option_function<std::vector<std::string>>(
          "TEST",
          [&tests](const std::vector<std::string>& names) {
            tests.clear();
            for (const std::string& name : names) {
              tests.push_back(static_cast<int>(wholeNumber(name, 0, UINT64_MAX).value()));
            }
          },
          help)
      ->check(wholeNumberCheck("TEST", 1, static_cast<std::uint64_t>(testCount)))
      ->type_name("NUMBER");
}

}  // namespace dak::jury
