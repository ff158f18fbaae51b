// Runs a package program as its users do: the real executable, in a fresh directory of
// its own, with its standard streams captured byte for byte.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dak::testing {

// Whether this build runs under AddressSanitizer, which reserves more address space than
// any limit a judge sets, so a memory-limited run cannot start there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DAK_ADDRESS_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(DAK_ADDRESS_SANITIZED)
inline constexpr bool addressSanitized = true;
#else
inline constexpr bool addressSanitized = false;
#endif

// A fresh temporary directory, removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& content) const;
  // A test set in tests/ as the judge's tools read it: `count` copies of one test,
  // 001.dat and 001.ans onwards.
  void writeTests(int count, const std::string& input, const std::string& answer) const;
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::string> read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct Outcome {
  std::string out;
  std::string err;
  int exitStatus = -1;  // -1 when the process ended by a signal
  int signal = 0;       // the signal that ended it, or 0
};

// Limits to run a program under, as a judge runs solutions under them.
struct RunLimits {
  // The address space (RLIMIT_AS) in bytes, or none. AddressSanitizer reserves far more
  // than any such limit, so a sanitized program cannot start under one.
  std::optional<std::size_t> addressSpace;
};

// Runs `program` with `args` in `workDir`, feeding `input` to its standard input. Throws
// std::runtime_error, naming the step and its cause, when the program cannot be started or
// its end cannot be awaited; a test that meets one fails with that message.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workDir, const std::string& input = "",
                   const RunLimits& limits = {});

// Reads a whole file; fails the current test when it cannot.
std::string readFile(const std::filesystem::path& file);

}  // namespace dak::testing
