// strength_bench: how fast the tools that measure the tests' strength are.
//
//   strength_bench [--cores N] [--count K] [--no-mutants]
//
// Keeps itself, and so every program it starts, to N cores of the machine (all it may
// use by default), then times stress on K inputs of a right solution (dak_vector, which
// differs nowhere, so that every input is compared) and mutants on the package's tests,
// each with one job per core. Prints the measures with their limits and the mutants'
// summary line. Exit status 0 when every limit is met, 1 when one is missed, 2 when a
// tool could not be run or failed.
#include <sched.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "sandbox.h"
#include "verdicts.h"

namespace {

using dak::bench::Verdicts;
using dak::jury::FreshDir;

// What a jury may expect: a small input compared (two isolated runs) at 100 a second on
// each core, the reference's mutants judged on the 54 tests in 10 minutes on 2 cores.
const double stressInputsPerCoreSecond = 100;
const double mutantsSeconds = 600;

const std::string stressPath = STRESS_PATH;
const std::string mutantsPath = MUTANTS_PATH;

struct Options {
  unsigned cores = 0;  // 0: every core it may use
  std::uint64_t count = 10000;
  bool mutants = true;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  dak::jury::CommandLine commandLine(
      "strength_bench",
      "Times stress on K inputs of a right solution and mutants on the package's tests, "
      "kept to N cores with one job on each, and holds them to their limits. Exit status 0 "
      "when every limit is met, 1 when one is missed, 2 when a tool could not be run.");
  dak::jury::addWholeNumber(commandLine.app, "--cores", options.cores, 1, dak::jury::maxJobs,
                            "how many cores to keep to (by default every one it may use)")
      ->default_str("");
  dak::jury::addWholeNumber(commandLine.app, "--count", options.count, 1, 1000000000,
                            "how many inputs stress compares")
      ->type_name("K");
  commandLine.app.add_flag_callback(
      "--no-mutants", [&options] { options.mutants = false; }, "time stress only");
  commandLine.parse(argc, argv);
  return options;
}

// Keeps the process to the first `wanted` of the cores it may use (all when 0), and
// returns how many it has.
unsigned keepToCores(unsigned wanted) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    throw std::runtime_error("sched_getaffinity failed");
  }
  const auto available = static_cast<unsigned>(CPU_COUNT(&allowed));
  if (wanted == 0 || wanted >= available) return available;
  cpu_set_t kept;
  CPU_ZERO(&kept);
  unsigned taken = 0;
  for (std::size_t cpu = 0; cpu < static_cast<std::size_t>(CPU_SETSIZE) && taken < wanted; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &kept);
      ++taken;
    }
  }
  if (sched_setaffinity(0, sizeof kept, &kept) != 0) {
    throw std::runtime_error("sched_setaffinity failed");
  }
  return wanted;
}

struct ToolRun {
  double seconds = 0;
  std::string out;
};

// Runs a tool to its end as a plain child process; its output is kept, its standard error
// shown. Throws when it fails (exit status 2 or a signal) or ends other than `expected`.
ToolRun runTool(const std::string& program, const std::vector<std::string>& args,
                std::vector<int> expected) {
  const FreshDir dir("dak-strength-bench");
  dak::jury::RunRequest request;
  request.program = program;
  request.args = args;
  request.workDir = dir.path();
  request.stdoutPath = dir.path() / "out";
  request.stderrPath = "/dev/stderr";
  const auto start = std::chrono::steady_clock::now();
  const dak::jury::RunResult result = dak::jury::runLimited(request);
  ToolRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.out = dak::jury::readWholeFile(dir.path() / "out").value_or("");
  bool asExpected = false;
  for (const int code : expected) {
    asExpected = asExpected || (result.exited && result.exitCode == code);
  }
  if (!asExpected) {
    throw std::runtime_error(program + " " + dak::jury::describeEnd(result) + ":\n" + run.out);
  }
  return run;
}

// The last line of a tool's output.
std::string lastLine(std::string out) {
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out.substr(out.rfind('\n') + 1);  // from the start when there is one line
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  try {
    const unsigned cores = keepToCores(options.cores);
    const std::string jobs = std::to_string(cores);
    std::printf("%u cores, one job on each\n", cores);
    Verdicts::print("measure", "measured", "limit", "verdict");
    Verdicts verdicts;

    const std::string count = std::to_string(options.count);
    const ToolRun stress = runTool(stressPath, {"dak_vector", "--count", count, "--jobs", jobs}, {0});
    verdicts.info("stress dak_vector, " + count + " inputs", stress.seconds, " s");
    verdicts.atLeast("stress inputs per second and core",
                     static_cast<double>(options.count) / stress.seconds / cores,
                     stressInputsPerCoreSecond, "");

    if (options.mutants) {
      const ToolRun mutants = runTool(mutantsPath, {"--jobs", jobs}, {0, 1});
      verdicts.atMost("mutants of dak_kq on the package's tests", mutants.seconds, mutantsSeconds,
                      " s");
      std::printf("%s\n", lastLine(mutants.out).c_str());
    }
    return verdicts.allMet() ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "strength_bench: %s\n", error.what());
    return 2;
  }
}
