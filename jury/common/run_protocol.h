// What the judge and a run's init agree on: the descriptors init is handed, the layout of
// the run's root, the descriptor number of the one permitted exec, and init's report.
// Init is a program of its own (jury/run_init), started for every isolated run.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dak::jury::run {

// The descriptors a run's init is handed; every other one is closed.
inline constexpr int reportFd = 3;      // init writes its report here
inline constexpr int outputCopyFd = 4;  // init copies the run's output file here
inline constexpr int errorCopyFd = 5;   // and the first bytes of its standard error here
inline constexpr int inputFd = 6;       // the test, from the run server
inline constexpr int programFd = 7;     // the program, from the run server
inline constexpr int networkFd = 8;     // the network namespace to join, with --join-network

// A request to the run server (dak_run_init --serve): a run's options, each ended by a NUL,
// at most this long, with the descriptors above from the report's on (the network's only
// with --join-network).
inline constexpr int requestFds = 6;
inline constexpr std::size_t maxRequestBytes = 1 << 16;

// How many descriptors a run may hold. The program is started by an execveat of the
// descriptor numbered exactly this, opened close-on-exec: the filter lets that one call
// through, and a program can never hold that number again, so no second program starts.
inline constexpr int openFiles = 16;
inline constexpr int execFd = openFiles;

// The system directories a run sees read-only (where they exist): what compiled programs
// and the interpreters under /usr/bin need, and nothing else of /usr, so that no copy of the
// jury's files under /usr/local, /usr/share or /usr/src is in sight.
inline constexpr std::array<std::string_view, 6> systemDirs{
    "/usr/bin", "/usr/lib", "/usr/lib32", "/usr/lib64", "/usr/libx32", "/usr/libexec"};

// Whether `path` (absolute and canonical) lies in one of the system directories.
bool inSystemDirs(std::string_view path);

// A "#!" script's interpreter and its one optional argument, read from the start of the
// file as the kernel reads them; nothing when the file is no such script.
struct ScriptLine {
  std::string interpreter;
  std::string argument;
};
std::optional<ScriptLine> scriptLine(std::string_view start);

// Where the run's files lie in its root.
inline constexpr char boxDir[] = "/box";
inline constexpr char programDir[] = "/prog";
inline constexpr char programPath[] = "/prog/solution";

// What init reports when the run is over, or why it could not be made.
struct InitReport {
  std::string failure;  // empty when the run was made; otherwise why not, in words
  bool exited = false;
  int exitCode = 0;
  int signal = 0;
  long long userMicros = 0;
  long long systemMicros = 0;
  long long peakKib = 0;
  bool wallKilled = false;     // init stopped it at the wall-clock limit
  bool cpuKilled = false;      // init stopped it at its CPU-time limit
  std::string forbiddenCall;   // the forbidden system call that ended it, or empty
  bool outputLeft = false;     // it left its output file as a regular file, copied out
};

// One "key value" line each, so that a report read by hand says what it holds.
std::string formatReport(const InitReport& report);

// The report, or nothing when `text` is not a whole report.
std::optional<InitReport> parseReport(std::string_view text);

}  // namespace dak::jury::run
