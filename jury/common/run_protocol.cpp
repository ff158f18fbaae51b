/*
 * Holds the text form of the report that a run's init sends to the judge, and the tests on paths
 * and #! lines made before a run. formatReport writes one "key value" line per field, or a lone
 * failure line, and parseReport accepts just such a complete set, so a report cut off by a closed
 * pipe or a deadline yields nothing rather than partial results.
 */
#include "run_protocol.h"

#include <charconv>
#include <map>

namespace dak::jury::run {
namespace {

bool wholeNumber(std::string_view text, long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not belong to the number, so "12x" is
  // refused because stop is not end; a value too large for long long sets error.
  return error == std::errc() && stop == end && !text.empty();
}

}  // namespace

bool inSystemDirs(std::string_view path) {
  for (const std::string_view dir : systemDirs) {
    // The prefix must end at a path component: with /usr/bin in the list, /usr/bin/env matches but
    // /usr/binary does not.
    if (path.substr(0, dir.size()) == dir && (path.size() == dir.size() || path[dir.size()] == '/')) {
      return true;
    }
  }
  return false;
}

std::optional<ScriptLine> scriptLine(std::string_view start) {
  if (start.substr(0, 2) != "#!") return std::nullopt;
  std::string_view line = start.substr(2);
  line = line.substr(0, line.find('\n'));
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const auto skipBlanks = [&] {
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  };
  skipBlanks();
  std::size_t end = 0;
  while (end < line.size() && !blank(line[end])) ++end;
  // For "#! /bin/sh -e -u" the interpreter is "/bin/sh" and the argument is the single string "-e
  // -u". A bare "#!" gives an empty interpreter, which the caller has to check for.
  ScriptLine script{std::string(line.substr(0, end)), ""};
  line.remove_prefix(end);
  skipBlanks();
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  script.argument = line;
  return script;
}

std::string formatReport(const InitReport& report) {
  if (!report.failure.empty()) return "failure " + report.failure + "\n";
  const auto line = [](const char* key, long long value) {
    return std::string(key) + " " + std::to_string(value) + "\n";
  };
  return line("exited", report.exited ? 1 : 0) + line("exit-code", report.exitCode) +
         line("signal", report.signal) + line("user-microseconds", report.userMicros) +
         line("system-microseconds", report.systemMicros) + line("peak-kib", report.peakKib) +
         line("wall-killed", report.wallKilled ? 1 : 0) + line("cpu-killed", report.cpuKilled ? 1 : 0) +
         "forbidden-call " + (report.forbiddenCall.empty() ? "-" : report.forbiddenCall) + "\n" +
         line("output-left", report.outputLeft ? 1 : 0);
}

std::optional<InitReport> parseReport(std::string_view text) {
  std::map<std::string, std::string, std::less<>> fields;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // Splitting at the first space lets a failure message hold spaces. A repeated key keeps its
    // first value and does not raise the size checked below.
    fields.emplace(line.substr(0, space), line.substr(space + 1));
  }
  InitReport report;
  if (const auto failure = fields.find("failure"); failure != fields.end()) {
    if (failure->second.empty() || fields.size() != 1) return std::nullopt;
    report.failure = failure->second;
    return report;
  }
  const auto number = [&](const char* key, long long& value) {
    const auto field = fields.find(key);
    return field != fields.end() && wholeNumber(field->second, value);
  };
  long long exited = 0, exitCode = 0, signal = 0, wallKilled = 0, cpuKilled = 0, outputLeft = 0;
  const auto call = fields.find("forbidden-call");
  // Exactly ten fields, with all ten names found, leaves no room for an unknown key. The ranges
  // are checked before the casts to int below.
  if (fields.size() != 10 || call == fields.end() || !number("exited", exited) ||
      !number("exit-code", exitCode) || !number("signal", signal) ||
      !number("user-microseconds", report.userMicros) ||
      !number("system-microseconds", report.systemMicros) || !number("peak-kib", report.peakKib) ||
      !number("wall-killed", wallKilled) || !number("cpu-killed", cpuKilled) || !number("output-left", outputLeft) || exitCode < 0 ||
      exitCode > 255 || signal < 0 || signal > 64) {
    return std::nullopt;
  }
  report.exited = exited != 0;
  report.exitCode = static_cast<int>(exitCode);
  report.signal = static_cast<int>(signal);
  report.wallKilled = wallKilled != 0;
  report.cpuKilled = cpuKilled != 0;
  report.outputLeft = outputLeft != 0;
  report.forbiddenCall = call->second == "-" ? "" : call->second;
  return report;
}

}  // namespace dak::jury::run
