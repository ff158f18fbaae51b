#include "solution_run.h"

namespace dak::jury {

void runSolution(const std::string& solution, const std::filesystem::path& input,
                 const RunLimits& limits,
                 const std::function<void(const RunResult&, const std::filesystem::path& dir)>& inspect) {
  // The work directory sits inside a fresh one, so that the program's directory holds
  // nothing but the input, and whatever it writes beside it goes with the rest.
  const FreshDir scratch("dak-run");
  const std::filesystem::path work = scratch.path() / "work";
  std::filesystem::create_directory(work);
  std::filesystem::copy_file(input, work / problemInputFile);

  RunRequest request;
  request.program = solution;
  request.workDir = work;
  request.limits = limits;
  const RunResult result = runLimited(request);
  inspect(result, work);
}

}  // namespace dak::jury
