#include "solution_run.h"

namespace dak::jury {

void runSolution(const std::string& solution, const std::filesystem::path& input,
                 const RunLimits& limits,
                 const std::function<void(const RunResult&, const std::filesystem::path& dir)>& inspect) {
  // The program's directory holds nothing but the input, and whatever it writes beside it
  // goes with the rest.
  const RunDir dir("dak-run");
  std::filesystem::copy_file(input, dir.work() / problemInputFile);

  RunRequest request;
  request.program = solution;
  request.workDir = dir.work();
  request.limits = limits;
  const RunResult result = runLimited(request);
  inspect(result, dir.work());
}

}  // namespace dak::jury
