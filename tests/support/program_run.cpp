/*
 * Runs a program in a child process with its standard streams on files, and returns what it wrote
 * and how it ended. runProgram prepares everything that needs memory, forks, and learns through a
 * pipe whether the child reached the program; only then does it wait and read the files back.
 * ScratchDir supplies a work directory inside a private outer one, and the stream files go in that
 * outer one. Their names are fixed, so runs that share a work directory must follow one another.
 */
#include "program_run.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace dak::testing {
namespace {

void writeFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream stream(file, std::ios::binary);
  stream << content;
  // A failed open leaves the stream in a failed state, so this one check covers it too.
  if (!stream) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

// What the child sends back when a step before the program's start fails.
struct StartFailure {
  int step;
  int error;
};

// In the order startChild takes the steps. The number travels through the pipe and stepName turns
// it into words in the parent.
enum Step : int {
  OpenStdin,
  OpenStdout,
  OpenStderr,
  RedirectStreams,
  EnterDir,
  LimitAddressSpace,
  Exec,
};

const char* stepName(int step) {
  switch (step) {
    case OpenStdin: return "cannot open the file for its standard input";
    case OpenStdout: return "cannot open the file for its standard output";
    case OpenStderr: return "cannot open the file for its standard error";
    case RedirectStreams: return "cannot put its standard streams on their files";
    case EnterDir: return "cannot enter its work directory";
    case LimitAddressSpace: return "cannot limit its address space";
    default: return "cannot execute it";
  }
}

[[noreturn]] void reportFailure(int reportFd, Step step) {
  // errno is read before write() can change it.
  const StartFailure failure{step, errno};
  (void)!write(reportFd, &failure, sizeof failure);
  // _exit, unlike exit, neither runs the handlers nor flushes the stream buffers that the child
  // inherited from the test process.
  _exit(127);
}

// Between fork and exec only async-signal-safe calls.
[[noreturn]] void startChild(const char* program, char* const* argv, const char* workDir,
                             const char* inFile, const char* outFile, const char* errFile,
                             const RunLimits& limits, int reportFd) {
  // The files are opened before chdir, so relative paths to them still count from the test
  // process's directory.
  const int in = open(inFile, O_RDONLY);
  if (in < 0) reportFailure(reportFd, OpenStdin);
  const int out = open(outFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) reportFailure(reportFd, OpenStdout);
  const int err = open(errFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err < 0) reportFailure(reportFd, OpenStderr);
  // Each open takes the lowest free descriptor, so in < out < err. In this order no dup2
  // overwrites a descriptor that is still to be copied.
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
    reportFailure(reportFd, RedirectStreams);
  }
  // The files' own descriptors must not reach the program; one that already is a standard
  // stream (the test process had it closed) stays.
  for (const int fd : {in, out, err}) {
    if (fd > 2) close(fd);
  }
  // Nor anything else the test process holds open (a test runner's log, say): a user
  // starts the program with its three streams only.
  if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) reportFailure(reportFd, RedirectStreams);
  if (chdir(workDir) != 0) reportFailure(reportFd, EnterDir);
  if (limits.addressSpace) {
    // The hard limit is set as well, so that an unprivileged program cannot raise its own limit
    // again.
    const rlimit addressSpace{*limits.addressSpace, *limits.addressSpace};
    if (setrlimit(RLIMIT_AS, &addressSpace) != 0) reportFailure(reportFd, LimitAddressSpace);
  }
  // No search through PATH; a relative path counts from the work directory entered above. Success
  // closes the report pipe, as every descriptor above 2 is marked close-on-exec; execv returns
  // only when it fails.
  execv(program, argv);
  reportFailure(reportFd, Exec);
}

}  // namespace

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dak-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  path_ = pattern;
  std::filesystem::create_directory(path_ / "work");
  path_ /= "work";
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Removes the outer directory, and with it the stream files beside "work". The error code keeps
  // the destructor from throwing.
  std::filesystem::remove_all(path_.parent_path(), ignored);
}

void ScratchDir::write(const std::string& name, const std::string& content) const {
  writeFile(path_ / name, content);
}

void ScratchDir::writeTests(int count, const std::string& input, const std::string& answer) const {
  std::filesystem::create_directory(path_ / "tests");
  for (int test = 1; test <= count; ++test) {
    std::string number = std::to_string(test);
    // Pads to three digits: 7 becomes "007", 1000 stays as it is. The size test keeps the unsigned
    // subtraction from wrapping.
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    write("tests/" + number + ".dat", input);
    write("tests/" + number + ".ans", answer);
  }
}

std::optional<std::string> ScratchDir::read(const std::string& name) const {
  // Only a missing file gives nothing; one that exists but cannot be opened makes readFile throw.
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
  // The parent is taken from the path's text, so workDir must not end in a slash, or these files
  // would land inside it.
  const auto inFile = side / "stdin";
  const auto outFile = side / "stdout";
  const auto errFile = side / "stderr";
  writeFile(inFile, input);

  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  // Points into the strings of argvText, which must not change from here on. Built before the fork
  // because the child must not allocate.
  std::vector<char*> argv;
  for (auto& arg : argvText) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  // The child reports a step that failed through a pipe that closes at exec, so that a
  // program that cannot start is never mistaken for one that exited.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  const pid_t child = fork();
  if (child < 0) {
    // Saved because close() may change errno.
    const int error = errno;
    close(report[0]);
    close(report[1]);
    throw std::runtime_error(std::string("cannot fork: ") + std::strerror(error));
  }
  if (child == 0) {
    close(report[0]);
    startChild(program.c_str(), argv.data(), workDir.c_str(), inFile.c_str(), outFile.c_str(),
               errFile.c_str(), limits, report[1]);
  }
  // While the parent held this writing end, the read below would never see the end of the pipe.
  close(report[1]);
  StartFailure failure{};
  ssize_t got = 0;
  do {
    // Blocks until the child reports a failure or exec closes the pipe, which gives 0 bytes.
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  int status = 0;
  // Waits before a reported failure is thrown, so that a child that never started its program is
  // reaped too.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      throw std::runtime_error("cannot wait for " + program + ": " + std::strerror(errno));
    }
  }
  if (got == static_cast<ssize_t>(sizeof failure)) {
    throw std::runtime_error(program + ": " + stepName(failure.step) + ": " +
                             std::strerror(failure.error));
  }

  Outcome outcome;
  // Read after the wait, when the program has written all it will. Because the streams are files,
  // large output cannot fill a pipe and block it.
  outcome.out = readFile(outFile);
  outcome.err = readFile(errFile);
  // Sets one of the two and leaves the other at its default: exit code 3 gives 3 and 0, a kill by
  // signal 9 gives -1 and 9.
  if (WIFEXITED(status)) {
    outcome.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

}  // namespace dak::testing
