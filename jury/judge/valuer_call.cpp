/*
 * Runs the valuer once in a folder of its own, with the verdicts as its input file, and turns what
 * it prints into an int or an exception.
 */
#include "valuer_call.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "files.h"
#include "outcome.h"
#include "sandbox.h"

namespace dak::jury {

int askValuer(const std::string& valuer, const std::vector<TestRun>& runs) {
  const RunDir dir("dak-valuer");
  {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the valuer reads it.
    std::ofstream(dir.beside("verdicts")) << valuerInput(runs);
  }
  RunRequest request;
  request.program = valuer;
  request.workDir = dir.work();
  request.stdinPath = dir.beside("verdicts");
  request.stdoutPath = dir.beside("points");
  request.stderrPath = dir.beside("errors");
  request.limits = {10, 20, 0, 1 << 20};
  const RunResult result = runLimited(request);
  const std::string points = readWholeFile(request.stdoutPath).value_or("");
  const std::string errors = readWholeFile(request.stderrPath).value_or("");
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success.
  errno = 0;
  const long value = std::strtol(points.c_str(), &end, 10);
  // Empty output needs its own test, as strtol would give 0 with nothing left over. Text after the
  // number, even a newline, is refused.
  if (!result.succeeded() || points.empty() || *end != '\0' || errno != 0 || value < -2147483647 - 1 ||
      value > 2147483647) {
    std::string why = "the valuer " + (result.succeeded() ? "answered \"" + points + "\"" : describeEnd(result)) +
                      ", not with its points";
    if (!errors.empty()) why += "; its standard error: " + errors.substr(0, errors.find_last_not_of('\n') + 1);
    throw std::runtime_error(why);
  }
  return static_cast<int>(value);
}

}  // namespace dak::jury
