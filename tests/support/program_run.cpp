#include "program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace dak::testing {
namespace {

void writeFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream stream(file, std::ios::binary);
  stream << content;
  if (!stream) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dak-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  path_ = pattern;
  std::filesystem::create_directory(path_ / "work");
  path_ /= "work";
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_.parent_path(), ignored);
}

void ScratchDir::write(const std::string& name, const std::string& content) const {
  writeFile(path_ / name, content);
}

std::optional<std::string> ScratchDir::read(const std::string& name) const {
  if (!std::filesystem::exists(path_ / name)) {
    return std::nullopt;
  }
  return readFile(path_ / name);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    throw std::runtime_error("cannot read " + file.string());
  }
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workDir, const std::string& input,
                   const RunLimits& limits) {
  // The captured streams live beside the work directory, so the program sees only
  // the files the test put there.
  const std::filesystem::path side = workDir.parent_path();
  const auto inFile = side / "stdin";
  const auto outFile = side / "stdout";
  const auto errFile = side / "stderr";
  writeFile(inFile, input);

  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argvText) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    const int in = open(inFile.c_str(), O_RDONLY);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || chdir(workDir.c_str()) != 0) {
      _exit(127);
    }
    if (limits.addressSpace) {
      const rlimit addressSpace{*limits.addressSpace, *limits.addressSpace};
      if (setrlimit(RLIMIT_AS, &addressSpace) != 0) {
        _exit(127);
      }
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }

  Outcome outcome;
  outcome.out = readFile(outFile);
  outcome.err = readFile(errFile);
  if (WIFEXITED(status)) {
    outcome.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

}  // namespace dak::testing
