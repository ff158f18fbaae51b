// One run of a program in a directory of its own, with its wall time and peak memory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dak::bench {

struct Measurement {
  double wallSeconds = 0;
  long peakRssKiB = 0;  // the largest resident set of the process, in KiB
  int exitStatus = -1;  // -1 when the process ended by a signal
  int signal = 0;       // the signal that ended it, or 0
};

// Starts `program` with `args` in `workDir` (no shell in between) and waits for it. Its
// standard output and error go to the files "stdout" and "stderr" beside `workDir`, so the
// work directory holds only what the program itself makes. The wall time runs on the
// steady clock from just before the process is made until it has been reaped. A run still
// going after `timeoutSeconds` (0: no limit) is ended by SIGALRM.
Measurement runMeasured(const std::string& program, const std::vector<std::string>& args,
                        const std::filesystem::path& workDir, unsigned timeoutSeconds = 0);

}  // namespace dak::bench
