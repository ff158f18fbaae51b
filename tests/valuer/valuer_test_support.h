// Helpers the valuer's tests share: verdict texts as the contest system writes them, a
// reader over a text, and the capture of standard error.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "check_results.h"

namespace dak::testing {

// The count, then one line "status 0 0" per test; a test for which `passes` is false gets
// status 1.
inline std::string verdictText(int count, const std::function<bool(int)>& passes) {
  std::string text = std::to_string(count) + "\n";
  for (int test = 1; test <= count; ++test) {
    text += passes(test) ? "0 0 0\n" : "1 0 0\n";
  }
  return text;
}

inline std::string allPassed(int count) {
  return verdictText(count, [](int) { return true; });
}

// Every test passed except `failed`.
inline std::string allPassedBut(int count, std::initializer_list<int> failed) {
  return verdictText(count, [failed](int test) {
    return std::find(failed.begin(), failed.end(), test) == failed.end();
  });
}

// Only the tests from `first` to `last` passed.
inline std::string onlyPassed(int count, int first, int last) {
  return verdictText(count, [first, last](int test) { return test >= first && test <= last; });
}

// Names each case of a table by its `name` field.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

// Runs `action` and gives what it wrote to standard error, byte for byte.
template <class Action>
std::string stderrOf(Action&& action) {
  ::testing::internal::CaptureStderr();
  std::forward<Action>(action)();
  return ::testing::internal::GetCapturedStderr();
}

// The reader's outcome on `text` and what it wrote to standard error. When `rest` is
// given, it receives what the reader left unread.
struct ReadOutcome {
  valuer::CheckResults results;
  std::string err;
};

inline ReadOutcome readResults(std::string text, std::string* rest = nullptr) {
  std::FILE* in = fmemopen(text.data(), text.size(), "r");
  if (in == nullptr) {
    throw std::runtime_error("fmemopen failed");
  }
  std::optional<valuer::CheckResults> results;
  std::string err = stderrOf([&] { results.emplace(in); });
  if (rest != nullptr) {
    rest->clear();
    for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
      rest->push_back(static_cast<char>(c));
    }
  }
  std::fclose(in);
  return {std::move(*results), std::move(err)};
}

inline constexpr char invalidCountMessages[] =
    "invalid amount of tests\n! ejudge check result wasn`t read";
inline constexpr char unreadableVerdictMessages[] =
    "can`t read check result\n! ejudge check result wasn`t read";

}  // namespace dak::testing
