// A temporary directory for test files and program runs, removed with everything in it.
#pragma once

#include <filesystem>

namespace dak::bench {

class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // A new, empty directory "run-<k>/work" for one run; the run's captured streams go
  // beside "work", so the program sees only the files put there for it.
  std::filesystem::path freshRunDir();

 private:
  std::filesystem::path root_;
  int runs_ = 0;
};

}  // namespace dak::bench
